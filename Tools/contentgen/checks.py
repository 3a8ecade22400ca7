"""The invariants the shipped content holds, checked on the grid the game sees after its road passes."""

import base64
import math

from .cities import CITY_TABLE, rules_of
from .passes import cover_cells
from .spots import MIN_TARGET_CELLS, building_cover, reachable, targets_near
from .tiles import (AUTHORED_CODES, OUTSIDE, PAVED, ROAD, SIDEWALK, TILE, WATER, is_drive_road, is_road, is_walkway)

WEAPON_IDS = ("fists", "shank", "pistol", "smg", "shotgun", "rifle", "drum", "lmg", "bazooka")
TOUR = ("weapons", "heal", "market", "car_sale", "airport", "exchange", "stock_exchange", "bank")
STORY_TYPES = {
    "zaziroradoz": (("inn", "bakery", "hotel_grand"), ("market_hall", "bakery", "strap_boutique"),
                    ("theater", "museum", "library"), ("bank", "council_hall", "library"),
                    ("bank", "skyscraper_glass", "skyscraper_brick")),
    "florida": (("desert_warehouse", "car_shop", "inn"),),
    "vegas": (("casino_palace", "oldvegas_casino", "vegas_motel"),),
}
COAST = {"zaziroradoz", "florida", "oceana", "cove", "openwater", "thedeep"}
DRY = {"vegas", "oldvegas", "vegas_outskirts", "route66"}
RESERVED_ITEM_IDS = ("story_chapter", "story_open", "intro_seen")
RESERVED_ITEM_PREFIXES = ("team_", "aircraft_")
SIDE = (-1, 0, 1)


def check_all(plans, cities, passed, catalog, spots):
    assert [c for c, _ in CITY_TABLE] == list(cities), "cities are keyed by the map ids of the city table"
    for map_id, display in CITY_TABLE:
        check_city(map_id, display, plans[map_id], cities[map_id], passed[map_id])
    check_start_city(cities["zaziroradoz"], passed["zaziroradoz"])
    for map_id, chapters in STORY_TYPES.items():
        types = {b["type"] for b in cities[map_id]["buildings"]}
        for chapter in chapters:
            assert all(t in types for t in chapter), f"{map_id}: a story type of {chapter} is missing"
    check_catalog(catalog, cities)
    check_spots(spots, cities, passed)


# ---- cities -------------------------------------------------------------------------------------------


def check_city(map_id, display, plan, city, after):
    W, H = city["W"], city["H"]
    assert city["name"] == display
    assert 96 <= W <= 256 and 96 <= H <= 256, f"{map_id}: {W} x {H} tiles"
    raw = base64.b64decode(city["tiles"], validate=True)
    assert len(raw) == W * H and len(city["tiles"]) % 4 == 0, f"{map_id}: tiles hold W times H bytes, padded"
    assert set(raw) <= AUTHORED_CODES, f"{map_id}: codes {set(raw) - AUTHORED_CODES} are not authored"

    # Straightening keeps every authored road cell and paves nothing new: the roads are straight bands.
    assert after.diagonal_cells == 0, f"{map_id}: {after.diagonal_cells} diagonal road cells"
    for i, (before, now) in enumerate(zip(raw, after.tiles)):
        assert is_road(before) == is_road(now), f"{map_id}: cell {(i % W, i // W)} changes road class"
        if is_road(before):
            assert before == now
    check_roads(map_id, plan, after)
    check_buildings(map_id, city, after)

    # Walkers need sidewalks or plazas; lot cities get lots; a city is coast when its border is mostly sea.
    walk = sum(1 for c in after.tiles if is_walkway(c))
    land = sum(1 for c in after.tiles if c not in (WATER, OUTSIDE))
    assert walk >= land // 20, f"{map_id}: only {walk} sidewalk and plaza cells on {land} land cells"
    if rules_of(map_id).lot_depth:
        assert len(after.lots) >= 40, f"{map_id}: only {len(after.lots)} lots"
    else:
        assert not after.lots
    border = [after.tiles[y * W + x] for x in range(W) for y in (0, H - 1)] + \
             [after.tiles[y * W + x] for y in range(H) for x in (0, W - 1)]
    coast = 4 * sum(1 for c in border if c == WATER) > len(border)
    assert coast == (map_id in COAST), f"{map_id}: coast is {coast}"
    if map_id not in COAST and map_id not in DRY:
        assert WATER not in raw, f"{map_id}: inland water would show as ground"

    spawn = (int(city["spawn"]["x"] // TILE), int(city["spawn"]["y"] // TILE))
    assert after.tiles[spawn[1] * W + spawn[0]] == SIDEWALK, f"{map_id}: the player start is not on a sidewalk"
    assert spawn not in building_cover(city)
    if rules_of(map_id).beasts:
        ring = [c for y in range(H) for x in range(W)
                if 700 <= math.dist((x * TILE, y * TILE), (city["spawn"]["x"], city["spawn"]["y"])) <= 1300
                for c in (after.tiles[y * W + x],)]
        wild = sum(1 for c in ring if c not in (ROAD, WATER, OUTSIDE) and not is_drive_road(c))
        assert wild >= len(ring) * 3 // 4, f"{map_id}: too little open ground for beasts"


def check_roads(map_id, plan, after):
    W, H = after.W, after.H
    for road in plan.roads:
        assert road.length() >= 16
    # Two-tile crossings are signalled junctions with sidewalk or plaza on their four diagonal corners.
    full = [j for j in after.junctions if j[2] - j[0] == 1 and j[3] - j[1] == 1]
    for x0, y0, x1, y1 in full:
        for cx, cy in ((x0 - 1, y0 - 1), (x1 + 1, y0 - 1), (x0 - 1, y1 + 1), (x1 + 1, y1 + 1)):
            assert is_walkway(after.tiles[cy * W + cx]), f"{map_id}: junction corner {(cx, cy)}"
    # Every four-way crossing of two roads one or two tiles wide, off the border, is such a junction.
    boxes = set(full) | {j for j in after.junctions if j[0] == j[2] and j[1] == j[3]}
    four_way = 0
    for h in (r for r in plan.roads if r.horizontal and r.width <= 2):
        for v in (r for r in plan.roads if not r.horizontal and r.width <= 2):
            box = (v.pos, h.pos, v.pos + v.width - 1, h.pos + h.width - 1)
            if h.lo < box[0] and box[2] < h.hi and v.lo < box[1] and box[3] < v.hi and h.width == v.width:
                if 0 < box[0] and box[2] < W - 1 and 0 < box[1] and box[3] < H - 1:
                    four_way += 1
                    wide = [r for r in plan.roads if r.width == 3]
                    if not any(touches(r, box) for r in wide):
                        assert box in boxes, f"{map_id}: crossing {box} is no junction"
    after.four_way = four_way


def touches(road, box):
    """Whether a road's band comes within one tile of a box of cells."""
    x0, y0, x1, y1 = road.rect()
    return x0 - 1 <= box[2] and box[0] <= x1 + 1 and y0 - 1 <= box[3] and box[1] <= y1 + 1


def door_row(b):
    """The cells just in front of a building's bottom edge, where its door is."""
    x0, x1 = b["x"] // TILE, (b["x"] + b["w"]) // TILE - 1
    y = (b["y"] + b["h"]) // TILE
    return [(x, y) for x in range(x0, x1 + 1)]


def check_buildings(map_id, city, after):
    W, H = city["W"], city["H"]
    ids = [b["id"] for b in city["buildings"]]
    assert len(set(ids)) == len(ids) and min(ids) >= 0, f"{map_id}: building ids"
    assert any(b["airport"] and b["service"] == "airport" for b in city["buildings"]), f"{map_id}: no airport"
    taken = {}
    for b in city["buildings"]:
        assert all(isinstance(b[k], int) for k in ("x", "y", "w", "h")) and b["w"] > 0 and b["h"] > 0
        cells = cover_cells((b["x"], b["y"], b["w"], b["h"]), W, H)
        assert len(cells) == (b["w"] // TILE) * (b["h"] // TILE), f"{map_id}: {b['title']} leaves the grid"
        for cell in cells:
            assert cell not in taken, f"{map_id}: {b['title']} overlaps {taken[cell]}"
            taken[cell] = b["title"]
            assert after.tiles[cell[1] * W + cell[0]] == PAVED, f"{map_id}: {b['title']} on code " \
                f"{after.tiles[cell[1] * W + cell[0]]} at {cell}"
    for b in city["buildings"]:
        for x, y in door_row(b):
            assert y < H and (x, y) not in taken, f"{map_id}: {b['title']} has no room at its door"
            assert is_walkway(after.tiles[y * W + x]), f"{map_id}: {b['title']} door on {(x, y)}"
        # The street in front: a sidewalk two cells below the door row, then road.
        x = b["x"] // TILE
        y = (b["y"] + b["h"]) // TILE
        assert after.tiles[(y + 1) * W + x] == SIDEWALK and is_drive_road(after.tiles[(y + 2) * W + x]), \
            f"{map_id}: {b['title']} does not face a street"
    # The phone's city map spans the buildings: they spread over most of the city.
    right = max((b["x"] + b["w"]) for b in city["buildings"]) / TILE
    bottom = max((b["y"] + b["h"]) for b in city["buildings"]) / TILE
    assert right >= W * 0.5 and bottom >= H * 0.4, f"{map_id}: buildings cluster in a corner"


def first_match(city, word):
    for b in city["buildings"]:
        if b["service"] == word or b["type"] == word or (word == "airport" and b["airport"]):
            return b
    return None


def menu_branch(b):
    """The building menu a building opens, by the menu's branch order."""
    if b["service"] == "exchange":
        return "exchange"
    if b["service"] == "casino" or b["type"] in ("casino_palace", "oldvegas_casino"):
        return "casino"
    if b["type"] == "stock_exchange":
        return "stock_exchange"
    if b["airport"] or b["service"] == "airport":
        return "airport"
    if b["service"] in ("weapons", "car_sale", "exchange"):
        return b["service"]
    if b["service"] in ("heal", "hospital"):
        return "heal"
    if b["service"] in ("market", "butcher", "shop"):
        return "market"
    return "bank" if b["type"] == "bank" else "plain"


def check_start_city(city, after):
    W, H = city["W"], city["H"]
    spawn = (city["spawn"]["x"], city["spawn"]["y"])
    for word in TOUR:
        b = first_match(city, word)
        assert b, f"start city: nothing for the tour's {word!r}"
        assert menu_branch(b) == word, f"start city: {word!r} opens the {menu_branch(b)} menu"
    assert first_match(city, "heal")["service"] == "heal"
    assert first_match(city, "bank")["serviceLabel"]
    assert any(b["type"] == "library" for b in city["buildings"])

    # Missions from the bank's door need buildings more than 500 map units away.
    b = first_match(city, "bank")
    door = (b["x"] + b["w"] / 2, b["y"] + b["h"] + 20)
    assert sum(1 for o in city["buildings"] if math.dist(door, (o["x"], o["y"])) > 500) >= 10

    # Look test: sidewalk over twelve tiles of plain road; trailer curb: fourteen columns of it.
    t = after.tiles
    look = [(k, j) for j in range(1, H - 1) for k in range(1, W - 12)
            if t[j * W + k] == SIDEWALK and all(t[(j + 1) * W + k + i] == ROAD for i in range(12))]
    curb = [(x, y) for y in range(1, H - 1) for x in range(1, W - 14)
            if all(t[y * W + x + i] == SIDEWALK and t[(y + 1) * W + x + i] == ROAD for i in range(14))]
    assert look and curb, "start city: no look-test street or trailer curb"

    # Drive test and trailer: a road with road above and below, at least 10 long, within 2500 units.
    def run(k, j, dx, dy):
        n = 0
        while 0 < k < W - 1 and 0 < j < H - 1 and is_drive_road(t[j * W + k]) and \
                is_drive_road(t[(j - dy) * W + k - dx]) and is_drive_road(t[(j + dy) * W + k + dx]):
            n += 1
            k, j = k + (1 - dx), j + (1 - dy)
        return n

    best = max(max(run(k, j, 0, 1), run(k, j, 1, 0)) for j in range(H) for k in range(W)
               if is_drive_road(t[j * W + k]) and math.dist((32 * k, 32 * j), spawn) <= 2500)
    assert best >= 99, f"start city: longest wide straight is {best} tiles"

    # Traffic for the tour's drive: road 900 to 1450 units from the bank's door.
    assert any(is_drive_road(t[j * W + k]) and 900 <= math.dist(door, (32 * k, 32 * j)) <= 1450
               for j in range(H) for k in range(W))


# ---- catalogue ----------------------------------------------------------------------------------------


def check_catalog(catalog, cities):
    weapons = catalog["weapons"]
    assert set(WEAPON_IDS) <= set(weapons), "the nine weapon ids"
    assert weapons["fists"]["cost"] == 0
    for wid, w in weapons.items():
        assert set(w) == {"name", "cost", "ammoMax", "dmg"}
        if wid not in ("fists", "shank"):
            assert w["cost"] > 0 and w["ammoMax"] >= 1, f"{wid} cannot be fired"
    items = catalog["items"]
    assert items["medkit"]["price"] >= 1
    assert weapons["pistol"]["cost"] + items["medkit"]["price"] <= 2500, "a new player affords pistol and medkit"
    for iid, item in items.items():
        assert set(item) == {"label", "desc", "kind", "price"} and item["price"] >= 1
        assert len(item["desc"]) <= 60, f"{iid}: description longer than the market shows"
        assert iid not in RESERVED_ITEM_IDS and not iid.startswith(RESERVED_ITEM_PREFIXES)
    for cid, car in catalog["cars"].items():
        assert cid.startswith("car_") and set(car) == {"sellValue", "label", "price", "accel", "maxSpeed", "turn"}
        assert (car["price"] if car["price"] >= 1 else 2 * car["sellValue"]) > 0
    types = {b["type"] for city in cities.values() for b in city["buildings"]}
    for jid, job in catalog["jobs"].items():
        assert not job["prisonOnly"] and job["payPerSec"] > 0
        assert 0 <= job["minEdu"] < len(catalog["edu"])
        assert set(job["buildingTypes"]) <= types, f"{jid}: {set(job['buildingTypes']) - types} exist nowhere"
    assert len(catalog["edu"]) >= 2 and all(e["studyTime"] > 0 for e in catalog["edu"][1:])
    assert any(b["type"] == "library" for b in cities["zaziroradoz"]["buildings"])
    fares = catalog["fares"]
    for a in cities:
        for b in cities:
            if a != b:
                assert fares[a][b] > 0 and fares[a][b] == fares[b][a], f"fare {a} to {b}"


# ---- spots --------------------------------------------------------------------------------------------


def check_spots(spots, cities, passed):
    ids = [s["id"].lower() for kind in spots.values() for group in kind.values() for s in group]
    assert len(ids) == len(set(ids)), "spot ids are unique over all maps"
    assert sum(len(v) for v in spots["dolls"].values()) >= 10
    for map_id, city in cities.items():
        W, H = city["W"], city["H"]
        tiles = passed[map_id].tiles
        covered = building_cover(city)
        walk = reachable(city, tiles, covered)
        spawn = (city["spawn"]["x"], city["spawn"]["y"])
        for doll in spots["dolls"][map_id]:
            cell = (int(doll["x"] // TILE), int(doll["y"] // TILE))
            assert walk[cell[1] * W + cell[0]], f"{doll['id']} cannot be reached on foot"
            assert math.dist(spawn, (doll["x"], doll["y"])) > 60
        for ramp in spots["stunts"][map_id]:
            check_ramp(map_id, ramp, W, tiles, covered)
        for spot in spots["rampages"][map_id]:
            cell = (int(spot["x"] // TILE), int(spot["y"] // TILE))
            assert walk[cell[1] * W + cell[0]] and math.dist(spawn, (spot["x"], spot["y"])) > 80
            near = targets_near(tiles, W, H, (spot["x"], spot["y"]), spot["kind"])
            assert near >= MIN_TARGET_CELLS, f"{spot['id']}: {near} cells where its {spot['kind']} targets appear"


def check_ramp(map_id, ramp, W, tiles, covered):
    dx, dy = ramp["dx"], ramp["dy"]
    assert (abs(dx), abs(dy)) in ((1, 0), (0, 1)), f"{ramp['id']}: direction along a road axis"
    sx, sy = ramp["x"] - 48 * dx, ramp["y"] - 48 * dy
    # Run-up from 6 tiles before the ramp's low end to 10 tiles past its high end, over its whole width.
    for along in range(-6 * TILE, 96 + 10 * TILE, 8):
        for side in (-28, 0, 28):
            px, py = sx + along * dx + side * dy, sy + along * dy + side * dx
            cell = (int(px // TILE), int(py // TILE))
            assert is_drive_road(tiles[cell[1] * W + cell[0]]) and cell not in covered, \
                f"{map_id}: {ramp['id']} leaves the road at {cell}"
