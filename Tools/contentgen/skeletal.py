"""Skeletons, skinned meshes and animation clips as glTF files.

A skeleton is a list of bones (name, parent name, head position in the model, cm); the rest pose has no
rotation, so each joint node's translation is its head minus its parent's head. Every vertex is bound to
one bone with weight 1. A clip is written with the same joint nodes and skin, and exactly one
animation whose channels sample the pose linearly; its play length is the last key time.
"""

import math

from .gltf import Document

LOOK_CLIP_NAMES = ("idle", "walk", "run", "hit", "aim_pistol", "shoot_pistol")  # the clips of every look


def _skeleton(doc, skeleton):
    """The joint nodes, in skeleton order (joint i is node i), and a skin over them with its inverse bind
    matrices; returns the node index of each bone name and the skin's index."""
    index = {}
    for name, parent, head in skeleton:
        offset = head if parent is None else [h - p for h, p in zip(head, _head(skeleton, parent))]
        index[name] = doc.node(name, translation=offset, root=parent is None)
        if parent is not None:
            doc.gltf["nodes"][index[parent]].setdefault("children", []).append(index[name])
    inverse_bind = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h[0], -h[1], -h[2], 1) for _, _, h in skeleton]
    return index, doc.skin(list(index.values()), inverse_bind, skeleton=index[skeleton[0][0]])


def _head(skeleton, bone):
    return next(head for name, _, head in skeleton if name == bone)


def skinned_glb(name, skeleton, model):
    """A skinned mesh: the joints, then a mesh node bound to them by the skin."""
    doc = Document()
    _, skin = _skeleton(doc, skeleton)
    doc.node(name, mesh=doc.mesh(name, model, model.slots(), skinned=True), skin=skin, root=True)
    return doc.glb()


def clip_glb(name, skeleton, clip):
    """An animation clip over the skeleton. clip: (length in s, key count, pose(phase) -> {bone: (rx, ry, rz)
    degrees, "lift": cm the first bone below the root rises})."""
    length, keys, pose = clip
    doc = Document()
    joints, _ = _skeleton(doc, skeleton)
    times = [length * k / keys for k in range(keys + 1)]
    poses = [pose(k / keys) for k in range(keys + 1)]
    tracks = []
    for bone, parent, head in skeleton:
        if any(bone in p for p in poses):
            values = [_quaternion(p.get(bone, (0, 0, 0))) for p in poses]
            tracks.append((joints[bone], "rotation", times, values))
    hips, hips_parent, hips_head = skeleton[1]
    if any("lift" in p for p in poses):
        rest = [h - r for h, r in zip(hips_head, _head(skeleton, hips_parent))]
        values = [(rest[0], rest[1], rest[2] + p.get("lift", 0)) for p in poses]
        tracks.append((joints[hips], "translation", times, values))
    doc.animation(name, tracks)
    return doc.glb()


def _quaternion(angles):
    """Rotation about X, then Y, then Z (degrees) as a glTF quaternion (x, y, z, w)."""
    q = (0.0, 0.0, 0.0, 1.0)
    for axis, degrees in enumerate(angles):
        half = math.radians(degrees) / 2
        r = [0.0, 0.0, 0.0, math.cos(half)]
        r[axis] = math.sin(half)
        q = _multiply(r, q)
    return tuple(round(c, 6) for c in q)


def _multiply(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def wave(phase, amplitude, shift=0.0):
    """One full sine cycle over the phase 0..1."""
    return amplitude * math.sin(2 * math.pi * (phase + shift))


def pulse(phase, peak, width):
    """0 at the ends, 1 at the peak phase, falling off linearly over width on either side."""
    return max(0.0, 1.0 - abs(phase - peak) / width)
