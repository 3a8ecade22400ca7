"""Low-poly solids for the meshes: boxes, prisms, cones and balls, flat shaded, grouped by material slot.

Every solid is convex; its faces are turned to face away from its centre, so that each triangle winds with
(b - a) x (c - a) pointing out. Coordinates are centimetres, X forward, Y right, Z up.
"""

import math

AXES = {"x": 0, "y": 1, "z": 2}


class Part:
    def __init__(self):
        self.positions, self.normals, self.indices, self.joints = [], [], [], []


class Geometry:
    """Triangles by slot name; each vertex may carry the one joint it is bound to."""

    def __init__(self):
        self.parts = {}

    def polyhedron(self, slot, vertices, faces, joint=None):
        centre = [sum(v[i] for v in vertices) / len(vertices) for i in range(3)]
        part = self.parts.setdefault(slot, Part())
        for face in faces:
            points = [vertices[i] for i in face]
            normal = _normal(points)
            middle = [sum(p[i] for p in points) / len(points) for i in range(3)]
            if _dot(normal, _sub(middle, centre)) < 0:
                points.reverse()
                normal = [-n for n in normal]
            base = len(part.positions)
            for p in points:
                part.positions.append(tuple(round(c, 3) for c in p))
                part.normals.append(tuple(round(n, 5) for n in normal))
                if joint is not None:
                    part.joints.append(joint)
            for k in range(1, len(points) - 1):
                part.indices += [base, base + k, base + k + 1]

    def box(self, slot, centre, size, joint=None):
        """An axis-aligned box by centre and full size."""
        lo = [c - s / 2 for c, s in zip(centre, size)]
        hi = [c + s / 2 for c, s in zip(centre, size)]
        self.block(slot, lo, hi, joint)

    def block(self, slot, lo, hi, joint=None):
        """An axis-aligned box by its two corners."""
        self.prism(slot, [(lo[0], lo[1]), (hi[0], lo[1]), (hi[0], hi[1]), (lo[0], hi[1])], "z", lo[2], hi[2], joint)

    def prism(self, slot, polygon, axis, lo, hi, joint=None):
        """A convex polygon extruded along an axis from lo to hi. The polygon's two coordinates are the other
        two axes in x, y, z order (for axis "y": x and z)."""
        a = AXES[axis]
        n = len(polygon)
        vertices = [_place(p, a, lo) for p in polygon] + [_place(p, a, hi) for p in polygon]
        faces = [list(range(n)), list(range(n, 2 * n))]
        faces += [[i, (i + 1) % n, n + (i + 1) % n, n + i] for i in range(n)]
        self.polyhedron(slot, vertices, faces, joint)

    def cylinder(self, slot, centre, radius, lo, hi, axis="z", sides=8, joint=None):
        """A many-sided prism round an axis; centre is the position on the other two axes."""
        self.prism(slot, regular_polygon(centre, radius, sides), axis, lo, hi, joint)

    def cone(self, slot, base, radius, height, sides=8, joint=None):
        """A pointed cone standing on base (x, y, z), upward along Z."""
        ring = [(x, y, base[2]) for x, y in regular_polygon(base[:2], radius, sides)]
        tip = (base[0], base[1], base[2] + height)
        faces = [list(range(sides))] + [[i, (i + 1) % sides, sides] for i in range(sides)]
        self.polyhedron(slot, ring + [tip], faces, joint)

    def ball(self, slot, centre, radii, joint=None, rings=4, sides=8):
        """A low-poly ellipsoid: a stack of rings between two poles."""
        rx, ry, rz = radii if isinstance(radii, (tuple, list)) else (radii,) * 3
        vertices = [(centre[0], centre[1], centre[2] - rz)]
        for r in range(1, rings):
            phi = math.pi * r / rings - math.pi / 2
            for s in range(sides):
                theta = 2 * math.pi * s / sides
                vertices.append((centre[0] + rx * math.cos(phi) * math.cos(theta),
                                 centre[1] + ry * math.cos(phi) * math.sin(theta), centre[2] + rz * math.sin(phi)))
        vertices.append((centre[0], centre[1], centre[2] + rz))
        top = len(vertices) - 1

        def ring(r, s):
            return 1 + (r - 1) * sides + s % sides

        faces = [[0, ring(1, s), ring(1, s + 1)] for s in range(sides)]
        faces += [[ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r + 1, s)]
                  for r in range(1, rings - 1) for s in range(sides)]
        faces += [[ring(rings - 1, s), ring(rings - 1, s + 1), top] for s in range(sides)]
        self.polyhedron(slot, vertices, faces, joint)


def regular_polygon(centre, radius, sides):
    return [(centre[0] + radius * math.cos(2 * math.pi * (i + 0.5) / sides),
             centre[1] + radius * math.sin(2 * math.pi * (i + 0.5) / sides)) for i in range(sides)]


def _place(point, axis, value):
    coords = list(point)
    coords.insert(axis, value)
    return tuple(coords)


def _sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def _dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def _normal(points):
    """Newell's normal of a planar polygon, unit length."""
    n = [0.0, 0.0, 0.0]
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    length = math.sqrt(_dot(n, n)) or 1.0
    return [c / length for c in n]
