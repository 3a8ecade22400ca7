"""Level files, one per city: the world director, the player start, lights and post-process, the land,
the ground and sea planes, and one placed mesh per named building (each building's own mesh).

World X = map x * 6.25 cm and world Y = map y * 6.25 * Sy cm; every level has Sy = 1, the only sign under
which the lot buildings face their streets.
"""

import base64
import json

from .building_meshes import CITY_PATH, city_building_glb, city_building_path
from .materials import base, look
from .meshes import Model, object_file
from .tiles import CM_PER_UNIT, TILE, WATER

LEVELS = (("zaziroradoz", "Zaziroradoz"), ("florida", "Florida"), ("burbs", "Burbs"), ("theflats", "Theflats"),
          ("route66", "Route66"), ("vegas", "Vegas"), ("oldvegas", "Oldvegas"), ("vegas_outskirts", "VegasOutskirts"),
          ("yorlwood", "Yorlwood"), ("lostvalley", "Lostvalley"), ("wildwood", "Wildwood"), ("oceana", "Oceana"),
          ("cove", "Cove"), ("loophollow", "Loophollow"), ("freeway", "Freeway"), ("highway", "Highway"),
          ("openwater", "Openwater"), ("thedeep", "Thedeep"))
START_LEVEL = "Zaziroradoz"
SY = 1
SAND_MAPS = {"vegas", "oldvegas", "vegas_outskirts", "route66"}
TILE_CM = TILE * CM_PER_UNIT
PLAYER_START_Z = 150  # cm: a standing capsule's centre over pavement (36 cm above the ground)
LAND_MESH = f"{CITY_PATH}/Land.Land"
LAND_DEPTH = 100  # cm of land slab under the ground line
PLANE = "/Engine/BasicShapes/Plane.Plane"
PLANE_CM = 100
MARGIN_TILES = 75  # ground beyond every city edge, room for the woods
GROUND_Z, SEA_Z = -4, -12
SUN = {"Intensity": 1.1, "LightColor": [1.0, 0.94, 0.84]}
SKY = {"Intensity": 1.0, "LightColor": [0.55, 0.7, 1.0]}
SUN_ROTATION = [-48, 35, 0]
POST_PROCESS = {"AutoExposureBias": 0.4, "ColorSaturation": 1.05, "VignetteIntensity": 0.3, "BloomIntensity": 0.4}


def world(x, y):
    return [x * CM_PER_UNIT, y * CM_PER_UNIT * SY]


def actor(cls, name, location=None, rotation=None, scale=None, **properties):
    record = {"class": cls, "name": name}
    if location is not None:
        record["location"] = [round(v, 3) for v in location]
    if rotation is not None:
        record["rotation"] = rotation
    if scale is not None:
        record["scale"] = [round(v, 5) for v in scale]
    if properties:
        record["properties"] = properties
    return record


def land_rectangles(tiles, W, H):
    """The non-water cells as few rectangles (x, y, w, h in cells): each run of a row, grown down while the
    rows below are land all along it."""
    land = [[tiles[y * W + x] != WATER for x in range(W)] for y in range(H)]
    rects = []
    for y in range(H):
        x = 0
        while x < W:
            if not land[y][x]:
                x += 1
                continue
            end = x
            while end < W and land[y][end]:
                end += 1
            bottom = y + 1
            while bottom < H and all(land[bottom][x:end]):
                bottom += 1
            rects.append((x, y, end - x, bottom - y))
            for row in range(y, bottom):
                for col in range(x, end):
                    land[row][col] = False
            x = end
    return rects


def land_model():
    """A slab 100 cm across, centred, its top at Z = 0: each land actor scales it to its rectangle."""
    model = Model({"land": look("MI_Land")})
    model.block("land", (-PLANE_CM / 2, -PLANE_CM / 2, -LAND_DEPTH), (PLANE_CM / 2, PLANE_CM / 2, 0))
    return model


def _cells_box(x, y, w, h, z):
    """Location and scale of a 100 cm mesh that covers the cells (x, y, w, h)."""
    cx, cy = world((x + w / 2) * TILE, (y + h / 2) * TILE)
    return [cx, cy, z], [w * TILE_CM / PLANE_CM, h * TILE_CM / PLANE_CM]


def _plane(name, cells, z, material):
    location, (sx, sy) = _cells_box(*cells, z)
    return actor("StaticMeshActor", name, location, scale=[sx, sy, 1], StaticMesh=PLANE, Materials=[material])


def border_water(tiles, W, H):
    """Per side (north, south, west, east): is most of that border row or column water?"""
    sides = {"north": [tiles[x] for x in range(W)], "south": [tiles[(H - 1) * W + x] for x in range(W)],
             "west": [tiles[y * W] for y in range(H)], "east": [tiles[y * W + W - 1] for y in range(H)]}
    return {side: 2 * cells.count(WATER) > len(cells) for side, cells in sides.items()}


def is_coast(tiles, W, H):
    border = [tiles[y * W + x] for x in range(W) for y in (0, H - 1)] + \
             [tiles[y * W + x] for y in range(H) for x in (0, W - 1)]
    return 4 * border.count(WATER) > len(border)


def planes(map_id, tiles, W, H):
    """Inland: one ground plane under the city and its margin. Coast: sea under the city, and beyond each
    edge a strip of sea or ground as that edge's border is water or not."""
    ground = look("MI_Ground_sand" if map_id in SAND_MAPS else "MI_Ground_grass")
    m = MARGIN_TILES
    if not is_coast(tiles, W, H):
        return [_plane("Ground", (-m, -m, W + 2 * m, H + 2 * m), GROUND_Z, ground)]
    water = base("M_Water")
    wet = border_water(tiles, W, H)
    strips = {"north": (-m, -m, W + 2 * m, m), "south": (-m, H, W + 2 * m, m), "west": (-m, 0, m, H),
              "east": (W, 0, m, H)}
    result = [_plane("Sea", (0, 0, W, H), SEA_Z, water)]
    for side, cells in strips.items():
        result.append(_plane(f"Margin_{side}", cells, SEA_Z, water if wet[side] else ground))
    return result


def level_actors(map_id, level, city):
    W, H = city["W"], city["H"]
    tiles = base64.b64decode(city["tiles"])
    spawn = city["spawn"]
    actors = [
        actor("YorlWorldSync", "WorldSync", [0, 0, 0], MapId=map_id, Sy=SY),
        actor("PlayerStart", "PlayerStart", world(spawn["x"], spawn["y"]) + [PLAYER_START_Z], [0, 0, 0]),
        actor("DirectionalLight", "Sun", [0, 0, 5000], SUN_ROTATION, **SUN),
        actor("SkyLight", "SkyLight", [0, 0, 5000], **SKY),
        actor("PostProcessVolume", "PostProcess", [0, 0, 0], bUnbound=True, Settings=POST_PROCESS),
    ]
    for i, cells in enumerate(land_rectangles(tiles, W, H)):
        location, scale = _cells_box(*cells, 0)
        actors.append(actor("StaticMeshActor", f"Land_{i}", location, scale=scale + [1],
                            StaticMesh=LAND_MESH))
    actors += planes(map_id, tiles, W, H)
    for b in city["buildings"]:
        cx, cy = world(b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)
        actors.append(actor("StaticMeshActor", f"Building_{b['id']}", [cx, cy, 0],
                            StaticMesh=city_building_path(level, b)))
    return actors


def level_json(actors):
    """One actor per line, so that a change to one building is one line of a diff."""
    return ("{\"actors\": [\n" + ",\n".join(" " + json.dumps(a) for a in actors) + "\n]}\n").encode("utf-8")


def level_files(cities):
    files = {"Content/City/Land.glb": land_model().static_glb("Land")}
    for map_id, level in LEVELS:
        city = cities[map_id]
        files[f"Content/Maps/{level}.json"] = level_json(level_actors(map_id, level, city))
        for b in city["buildings"]:
            path = city_building_path(level, b)
            files[object_file(path, "glb")] = city_building_glb(b)
    return files
