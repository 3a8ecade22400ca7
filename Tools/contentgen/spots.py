"""spots.json: hidden dolls, stunt ramps and rampage spots, placed on the grid the game sees after its passes."""

import math
import random
from collections import deque

from .passes import cover_cells
from .tiles import TILE, WATER, OUTSIDE, is_drive_road, is_walkway

# Per city: dolls, stunt ramps, and the kinds of its rampage spots.
SPOT_COUNTS = {
    "zaziroradoz": (15, 4, ("wreck", "drop", "blitz", "frenzy")), "florida": (5, 2, ("wreck", "drop")),
    "burbs": (5, 2, ("drop", "wreck")), "theflats": (5, 1, ("frenzy", "wreck")),
    "route66": (5, 2, ("blitz", "drop")), "vegas": (5, 2, ("wreck", "frenzy", "drop")),
    "oldvegas": (5, 1, ("drop", "blitz")), "vegas_outskirts": (5, 2, ("blitz", "drop")),
    "yorlwood": (5, 2, ("wreck", "drop")), "lostvalley": (5, 1, ("frenzy",)), "wildwood": (5, 1, ("drop",)),
    "oceana": (5, 1, ("wreck", "drop")), "cove": (5, 1, ("drop", "wreck")), "loophollow": (5, 2, ("wreck", "drop")),
    "freeway": (5, 3, ("blitz", "drop")), "highway": (5, 3, ("wreck", "drop")), "openwater": (5, 1, ("drop",)),
    "thedeep": (5, 1, ("drop",)),
}

DOLL_GROUND = (0, 2, 4, 6, 7, 13, 14)  # walkable cells off the road
RUN_UP = 8  # tiles of straight road before a ramp
RAMP = 3  # tiles under the ramp (96 map units)
LANDING = 30  # tiles of straight road after it
MIN_SPAWN_GAP = 320  # map units between the player start and any doll or rampage spot
MARGIN = 8  # tiles kept free of spots along the edges of a city
RAMPAGE_REACH = 2400  # map units from the player start within which the rampage spots lie
MIN_TARGET_CELLS = 150  # cells around a rampage spot where its targets can appear


def building_cover(city):
    covered = set()
    for b in city["buildings"]:
        covered.update(cover_cells((b["x"], b["y"], b["w"], b["h"]), city["W"], city["H"]))
    return covered


def reachable(city, tiles, covered):
    """Cells a person can walk to from the player start: not water, not outside, not inside a building."""
    W, H = city["W"], city["H"]
    sx, sy = int(city["spawn"]["x"] // TILE), int(city["spawn"]["y"] // TILE)
    seen = bytearray(W * H)
    seen[sy * W + sx] = 1
    queue = deque([(sx, sy)])
    while queue:
        x, y = queue.popleft()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < W and 0 <= ny < H and not seen[ny * W + nx]:
                if tiles[ny * W + nx] not in (WATER, OUTSIDE) and (nx, ny) not in covered:
                    seen[ny * W + nx] = 1
                    queue.append((nx, ny))
    return seen


def spread(candidates, count, avoid, rng):
    """Picks `count` cells far from each other and from the `avoid` points (farthest-point sampling)."""
    chosen = []
    best = [min(math.dist(c, a) for a in avoid) for c in candidates]
    first = rng.randrange(len(candidates))
    for _ in range(count):
        index = first if not chosen else max(range(len(candidates)), key=lambda i: (best[i], -i))
        chosen.append(candidates[index])
        cell = candidates[index]
        best = [min(b, math.dist(c, cell)) for b, c in zip(best, candidates)]
    return chosen


def centre(cell):
    return (cell[0] * TILE + TILE // 2, cell[1] * TILE + TILE // 2)


def place_dolls(map_id, city, tiles, count, rng):
    covered = building_cover(city)
    walk = reachable(city, tiles, covered)
    W, H = city["W"], city["H"]
    spawn = (city["spawn"]["x"], city["spawn"]["y"])
    near_building = set()
    for b in city["buildings"]:
        near_building.update(cover_cells((b["x"], b["y"], b["w"], b["h"]), W, H, grow=1))
    candidates = [(x, y) for y in range(MARGIN, H - MARGIN) for x in range(MARGIN, W - MARGIN)
                  if walk[y * W + x] and tiles[y * W + x] in DOLL_GROUND and (x, y) not in near_building
                  and math.dist(centre((x, y)), spawn) > MIN_SPAWN_GAP]
    cells = spread(candidates, count, [(spawn[0] / TILE, spawn[1] / TILE)], rng)
    return [{"id": f"doll_{map_id}_{n + 1:02d}", "x": centre(c)[0], "y": centre(c)[1]} for n, c in enumerate(cells)]


def ramp_windows(plan, tiles, covered):
    """Every (road, first tile, direction) with a straight run of road for run-up, ramp and landing."""
    W = plan.W
    need = RUN_UP + RAMP + LANDING
    windows = []
    for road in plan.roads:
        if road.width < 2 or road.length() < need + 2:
            continue
        for first in range(road.lo + 1, road.hi - need):
            cells = []
            for a in range(first, first + need):
                for k in range(road.pos, road.pos + road.width):
                    cells.append((a, k) if road.horizontal else (k, a))
            if all(is_drive_road(tiles[y * W + x]) and (x, y) not in covered for x, y in cells):
                windows.append((road, first))
    return windows


def place_stunts(map_id, plan, city, tiles, count, rng):
    covered = building_cover(city)
    windows = ramp_windows(plan, tiles, covered)
    assert len(windows) >= count, f"{map_id}: room for {len(windows)} stunt ramps, {count} wanted"
    rng.shuffle(windows)
    chosen = []
    for road, first in windows:
        if len(chosen) == count:
            break
        if any(r is road and abs(f - first) < RUN_UP + RAMP + LANDING for r, f, _ in chosen):
            continue
        chosen.append((road, first, rng.choice((1, -1))))
    assert len(chosen) == count, f"{map_id}: only {len(chosen)} separate stunt ramps"
    stunts = []
    for n, (road, first, sign) in enumerate(chosen):
        across = (road.pos + road.width / 2) * TILE
        start = (first + RUN_UP) * TILE if sign > 0 else (first + RAMP + LANDING) * TILE
        middle = start + sign * 48
        x, y = (middle, across) if road.horizontal else (across, middle)
        dx, dy = (sign, 0) if road.horizontal else (0, sign)
        stunts.append({"id": f"stunt_{map_id}_{n + 1:02d}", "x": x, "y": y, "dx": dx, "dy": dy})
    return stunts


def place_rampages(map_id, city, tiles, kinds, rng):
    covered = building_cover(city)
    walk = reachable(city, tiles, covered)
    W, H = city["W"], city["H"]
    spawn = (city["spawn"]["x"], city["spawn"]["y"])

    def by_road(x, y):
        return any(is_drive_road(tiles[ny * W + nx]) for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))

    candidates = [(x, y) for y in range(MARGIN, H - MARGIN) for x in range(MARGIN, W - MARGIN)
                  if walk[y * W + x] and is_walkway(tiles[y * W + x]) and (x, y) not in covered
                  and by_road(x, y) and MIN_SPAWN_GAP * 2 < math.dist(centre((x, y)), spawn) < RAMPAGE_REACH]
    rng.shuffle(candidates)
    chosen = []
    for kind in kinds:
        avoid = [(spawn[0] / TILE, spawn[1] / TILE)] + chosen
        ranked = sorted(candidates, key=lambda c: -min(math.dist(c, a) for a in avoid))
        cell = next(c for c in ranked if targets_near(tiles, W, H, centre(c), kind) >= MIN_TARGET_CELLS)
        chosen.append(cell)
    return [{"id": f"rampage_{map_id}_{n + 1:02d}", "kind": kind, "x": centre(c)[0], "y": centre(c)[1]}
            for n, (kind, c) in enumerate(zip(kinds, chosen))]


def targets_near(tiles, W, H, point, kind):
    """Cells where a rampage's targets appear around it: traffic on roads 900 to 1450 map units away for the
    wrecking kinds, walkers on sidewalks and plazas 800 to 1300 away for the others."""
    lo, hi, holds = (900, 1450, is_drive_road) if kind in ("wreck", "blitz") else (800, 1300, is_walkway)
    return sum(1 for j in range(H) for k in range(W) if holds(tiles[j * W + k]) and
               lo <= math.dist(point, (32 * k + 16, 32 * j + 16)) <= hi)


def spots(plans, cities, passed):
    result = {"dolls": {}, "stunts": {}, "rampages": {}}
    for map_id, city in cities.items():
        dolls, ramps, kinds = SPOT_COUNTS[map_id]
        rng = random.Random("spots-" + map_id)
        tiles = passed[map_id].tiles
        result["dolls"][map_id] = place_dolls(map_id, city, tiles, dolls, rng)
        result["stunts"][map_id] = place_stunts(map_id, plans[map_id], city, tiles, ramps, rng)
        result["rampages"][map_id] = place_rampages(map_id, city, tiles, kinds, rng)
    return result
