"""Authoring helpers: a city's tile grid with terrain, straight roads, sidewalks, crossings and buildings.

Conventions that every city follows:
- Roads are axis-aligned bands of constant width, one to three tiles wide, at least 20 tiles long, so the
  game's road straightening keeps them exactly as drawn. Two-tile streets cross in 2 x 2 junctions that get
  signals; three-tile avenues carry the drive test and the trailer shots and get no signals.
- Every road has a one-tile sidewalk on each side, crossing (zebra) tiles next to each crossing, and so
  at least 14 tiles of plain road between crossings: a sidewalk over plain road for the curb shots.
- A building's front is its bottom edge (largest map y). Named buildings stand on paved ground (7) with a
  one-tile plaza ring around them; the ring's bottom row lies against the sidewalk of the street in front.
"""

import base64
import math
import random

from .tiles import (CROSSING, PAVED, PAVEMENT, ROAD, SIDEWALK, TILE, WATER, OUTSIDE)


class Road:
    """A straight road band: rows pos .. pos + width - 1 over columns lo .. hi when horizontal."""

    def __init__(self, name, horizontal, pos, width, lo, hi, bridge=False):
        self.name = name
        self.bridge = bridge  # may cross water
        self.horizontal = horizontal
        self.pos = pos
        self.width = width
        self.lo = lo
        self.hi = hi

    def rect(self):
        """(x0, y0, x1, y1), bounds included."""
        if self.horizontal:
            return (self.lo, self.pos, self.hi, self.pos + self.width - 1)
        return (self.pos, self.lo, self.pos + self.width - 1, self.hi)

    def length(self):
        return self.hi - self.lo + 1


class Building:
    """A named building: its catalogue record fields and its cover in tiles."""

    def __init__(self, recipe, x, y, w, h, street):
        self.recipe = recipe
        self.x = x
        self.y = y
        self.w = w
        self.h = h
        self.street = street

    def cover(self):
        return [(cx, cy) for cy in range(self.y, self.y + self.h) for cx in range(self.x, self.x + self.w)]

    def rect(self):
        """(x, y, w, h) in map units."""
        return (self.x * TILE, self.y * TILE, self.w * TILE, self.h * TILE)

    def record(self, building_id):
        """The building as cities.json holds it."""
        recipe = self.recipe
        x, y, w, h = self.rect()
        return {"id": building_id, "type": recipe["type"], "name": recipe["name"], "title": recipe["title"],
                "address": f"{100 + 4 * self.x} {self.street}", "service": recipe.get("service", ""),
                "serviceLabel": recipe.get("label", ""), "x": x, "y": y, "w": w, "h": h,
                "basePrice": recipe.get("price", 0), "servicePrice": recipe.get("fee", 0),
                "income": recipe.get("income", 0), "airport": recipe.get("airport", False)}


class CityPlan:
    """The authored grid of one city before the game's road passes run on it."""

    def __init__(self, map_id, name, width, height, base):
        self.map_id = map_id
        self.name = name
        self.W = width
        self.H = height
        self.tiles = bytearray([base]) * (width * height)
        self.roads = []
        self.buildings = []
        self.reserved = bytearray(width * height)  # 1 under building covers, 2 on their rings and forecourts
        self.spawn = None
        self.rng = random.Random("vellicor-" + map_id)

    # ---- grid access -------------------------------------------------------------------------------

    def inside(self, x, y):
        return 0 <= x < self.W and 0 <= y < self.H

    def get(self, x, y):
        return self.tiles[y * self.W + x]

    def set(self, x, y, code):
        if self.inside(x, y):
            self.tiles[y * self.W + x] = code

    # ---- terrain -----------------------------------------------------------------------------------

    def fill(self, x0, y0, x1, y1, code):
        """Paints a rectangle, bounds included, clipped to the grid."""
        for y in range(max(y0, 0), min(y1, self.H - 1) + 1):
            for x in range(max(x0, 0), min(x1, self.W - 1) + 1):
                self.tiles[y * self.W + x] = code

    def blob(self, cx, cy, rx, ry, code, power=2.0, wobble=0.0, only=None):
        """Paints a superellipse around (cx, cy) whose edge wobbles by the given fraction of its radius.

        With `only` set, paints only over cells holding one of those codes."""
        phase = self.rng.uniform(0, 2 * math.pi)
        lobes = self.rng.choice((3, 4, 5))
        for y in range(max(int(cy - ry * 1.5), 0), min(int(cy + ry * 1.5) + 1, self.H)):
            for x in range(max(int(cx - rx * 1.5), 0), min(int(cx + rx * 1.5) + 1, self.W)):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                angle = math.atan2(dy, dx)
                edge = 1.0 + wobble * math.sin(lobes * angle + phase)
                if abs(dx) ** power + abs(dy) ** power <= edge ** power:
                    if only is None or self.get(x, y) in only:
                        self.set(x, y, code)

    def shore(self, side, depth, code, wobble=2.0, lo=0, hi=None, period=17.0):
        """Paints a band along one edge of the grid ('north', 'south', 'west' or 'east'), `depth` tiles deep
        with a wavy inner edge, over the stretch lo .. hi of that edge."""
        along = self.W if side in ("north", "south") else self.H
        hi = along - 1 if hi is None else hi
        phase = self.rng.uniform(0, 2 * math.pi)
        for a in range(lo, hi + 1):
            reach = int(round(depth + wobble * math.sin(a / period * 2 * math.pi + phase)))
            for d in range(max(reach, 0)):
                if side == "north":
                    self.set(a, d, code)
                elif side == "south":
                    self.set(a, self.H - 1 - d, code)
                elif side == "west":
                    self.set(d, a, code)
                else:
                    self.set(self.W - 1 - d, a, code)

    def scatter(self, count, code, radius, only, avoid_margin=4, power=2.0):
        """Paints `count` small wobbly blobs of one code at seeded places, over the given codes only."""
        for _ in range(count):
            cx = self.rng.uniform(avoid_margin, self.W - avoid_margin)
            cy = self.rng.uniform(avoid_margin, self.H - avoid_margin)
            rx = self.rng.uniform(radius * 0.6, radius * 1.4)
            ry = self.rng.uniform(radius * 0.6, radius * 1.4)
            self.blob(cx, cy, rx, ry, code, power=power, wobble=0.2, only=only)

    # ---- roads -------------------------------------------------------------------------------------

    def hroad(self, name, y, width, x0, x1, bridge=False):
        self.roads.append(Road(name, True, y, width, x0, x1, bridge))

    def vroad(self, name, x, width, y0, y1, bridge=False):
        self.roads.append(Road(name, False, x, width, y0, y1, bridge))

    def road_named(self, name):
        for road in self.roads:
            if road.name == name:
                return road
        raise KeyError(f"{self.map_id}: no road {name!r}")

    def lay_roads(self):
        """Paints sidewalks around every road, then the roads, then the crossing tiles."""
        road_cells = set()
        for road in self.roads:
            x0, y0, x1, y1 = road.rect()
            assert 0 <= x0 <= x1 < self.W and 0 <= y0 <= y1 < self.H, f"{self.map_id}: {road.name} leaves the grid"
            assert road.length() >= 20, f"{self.map_id}: {road.name} is shorter than 20 tiles"
            assert 1 <= road.width <= 3, f"{self.map_id}: {road.name} must be one to three tiles wide"
            cells = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
            wet = [c for c in cells if self.get(*c) in (WATER, OUTSIDE)]
            assert road.bridge or not wet, f"{self.map_id}: {road.name} runs into water at {wet[:3]}"
            road_cells.update(cells)
        for road in self.roads:
            x0, y0, x1, y1 = road.rect()
            for y in range(y0 - 1, y1 + 2):
                for x in range(x0 - 1, x1 + 2):
                    if (x, y) not in road_cells:
                        self.set(x, y, SIDEWALK)
        for x, y in road_cells:
            self.set(x, y, ROAD)
        self._lay_crossings(road_cells)

    def crossings(self):
        """The squares where a horizontal and a vertical road overlap, as (x0, y0, x1, y1)."""
        squares = []
        for h in (r for r in self.roads if r.horizontal):
            for v in (r for r in self.roads if not r.horizontal):
                hx0, hy0, hx1, hy1 = h.rect()
                vx0, vy0, vx1, vy1 = v.rect()
                if vx0 >= hx0 and vx1 <= hx1 and hy0 >= vy0 and hy1 <= vy1:
                    squares.append((vx0, hy0, vx1, hy1))
        return squares

    def _lay_crossings(self, road_cells):
        squares = self.crossings()
        in_square = set()
        for x0, y0, x1, y1 in squares:
            in_square.update((x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))
        for x0, y0, x1, y1 in squares:
            arms = [[(x0 - 1, y) for y in range(y0, y1 + 1)], [(x1 + 1, y) for y in range(y0, y1 + 1)],
                    [(x, y0 - 1) for x in range(x0, x1 + 1)], [(x, y1 + 1) for x in range(x0, x1 + 1)]]
            for arm in arms:
                if all(cell in road_cells and cell not in in_square for cell in arm):
                    for x, y in arm:
                        self.set(x, y, CROSSING)

    # ---- buildings ---------------------------------------------------------------------------------

    def place(self, recipe, street, x, setback=1):
        """Places a building of recipe["size"] tiles facing the horizontal road `street`, its left column at x.

        `setback` rows of plaza lie between the building and the sidewalk (its ring row and the forecourt).
        Returns the building, or None when the place is not free."""
        road = self.road_named(street)
        assert road.horizontal, f"{self.map_id}: buildings face horizontal streets ({street})"
        w, h = recipe["size"]
        bottom = road.pos - 2 - setback
        return self.place_at(recipe, x, bottom - h + 1, street, apron=setback - 1)

    def place_at(self, recipe, x, y, street, apron=0):
        """Places a building with its top-left tile at (x, y) and `apron` plaza rows below its ring."""
        w, h = recipe["size"]
        cover = [(cx, cy) for cy in range(y, y + h) for cx in range(x, x + w)]
        ring = [(cx, cy) for cy in range(y - 1, y + h + 1 + apron) for cx in range(x - 1, x + w + 1)
                if not (x <= cx < x + w and y <= cy < y + h)]
        if not self._free(cover, ring):
            return None
        for cx, cy in ring:
            self.set(cx, cy, PAVEMENT)
            self.reserved[cy * self.W + cx] = max(self.reserved[cy * self.W + cx], 2)
        for cx, cy in cover:
            self.set(cx, cy, PAVED)
            self.reserved[cy * self.W + cx] = 1
        return Building(recipe, x, y, w, h, street)

    def _free(self, cover, ring):
        for cx, cy in cover + ring:
            if not self.inside(cx, cy):
                return False
            if self.get(cx, cy) in (ROAD, CROSSING, SIDEWALK, WATER, OUTSIDE):
                return False
        if any(self.reserved[cy * self.W + cx] for cx, cy in cover):
            return False
        return not any(self.reserved[cy * self.W + cx] == 1 for cx, cy in ring)

    def frontage_slots(self):
        """Every (street, x) where a building may stand behind a sidewalk, in grid order."""
        slots = []
        for road in self.roads:
            if not road.horizontal:
                continue
            row = road.pos - 1
            for x in range(road.lo + 1, road.hi):
                if self.inside(x, row - 1) and self.get(x, row) == SIDEWALK:
                    slots.append((road.name, x))
        return slots

    def add_buildings(self, recipes):
        """Places every building of the city; `recipes` is in file order, which the building ids follow.

        A recipe with "at" = (street, x) stands there; one with "at_xy" = (x, y, street, apron) stands at that
        tile. The others go, largest first, to the free frontage nearest their "near" tile when they have
        one, else to the next fitting slot of a seeded shuffle, so that the buildings spread over the city."""
        assert not self.buildings, f"{self.map_id}: buildings are added once"
        placed = [None] * len(recipes)
        for i, recipe in enumerate(recipes):
            if "at" in recipe:
                street, x = recipe["at"]
                placed[i] = self.place(recipe, street, x, recipe.get("setback", 1))
            elif "at_xy" in recipe:
                x, y, street, apron = recipe["at_xy"]
                placed[i] = self.place_at(recipe, x, y, street, apron)
            else:
                continue
            assert placed[i], f"{self.map_id}: {recipe['type']} {recipe['name']!r} does not fit at its place"
        slots = self.frontage_slots()
        shuffled = slots[:]
        self.rng.shuffle(shuffled)
        cursor = 0
        rest = [i for i in range(len(recipes)) if placed[i] is None]
        for i in sorted(rest, key=lambda i: -recipes[i]["size"][0] * recipes[i]["size"][1]):
            recipe = recipes[i]
            if "near" in recipe:
                nx, ny = recipe["near"]
                candidates = sorted(slots, key=lambda s: (self._slot_distance(s, nx, ny), s))
            else:
                candidates = shuffled[cursor:] + shuffled[:cursor]
            for index, (street, x) in enumerate(candidates):
                placed[i] = self.place(recipe, street, x, recipe.get("setback", 1))
                if placed[i]:
                    if "near" not in recipe:
                        cursor = (cursor + index + 1) % len(shuffled)
                    break
            assert placed[i], f"{self.map_id}: no room for {recipe['type']} {recipe['name']!r}"
        self.buildings = placed

    def _slot_distance(self, slot, nx, ny):
        road = self.road_named(slot[0])
        return abs(slot[1] - nx) + abs(road.pos - ny)

    # ---- output ------------------------------------------------------------------------------------

    def tiles_base64(self):
        return base64.b64encode(bytes(self.tiles)).decode("ascii")

    def set_spawn(self, x, y):
        """The player start: the centre of tile (x, y), which must be a sidewalk."""
        assert self.get(x, y) == SIDEWALK, f"{self.map_id}: spawn tile ({x}, {y}) is not a sidewalk"
        self.spawn = (x * TILE + TILE // 2, y * TILE + TILE // 2)
