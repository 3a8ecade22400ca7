"""What the game reads from the generated assets, checked on the bytes before they are written: every
object path the code asks for exists in its format, the levels hold what the world needs, and the sounds
loop or not as they are played."""

import base64
import json
import re
import struct

from .building_meshes import KIT_BUILDINGS
from .config import CONFIG_FILE
from .creatures import DINOS, SPIRITS
from .gltf import accessor_values, read_glb
from .levels import LEVELS, PLANE, SAND_MAPS, is_coast
from .meshes import object_file
from .people import LOOKS, PLAYER_SIBLINGS, SPARE_LOOKS
from .props import PROPS
from .skeletal import LOOK_CLIP_NAMES
from .sounds import LOOPS, ONE_SHOTS, STATIONS
from .textures import PORTRAITS
from .tiles import CM_PER_UNIT, OUTSIDE, TILE, WATER
from .vehicles import AIRCRAFT, CARS

TINTED = {"brick", "plaster", "siding", "stone", "concrete"}
CITY_PARAMETERS = ("Albedo", "Glow", "BaseColorFactor")
FONTS = ("Anton-Regular.ttf", "BarlowCondensed-Bold.ttf", "BarlowCondensed-SemiBold.ttf",
         "BarlowCondensed-Medium.ttf", "OFL.txt")
MIN_ONE_SHOT_CLIP = 0.3  # s: one-shot clips fade out before their end
MIN_RADIO_SECONDS = 30
PAVEMENT_CM = 36
BOUNDS_SLACK_CM = 12  # how far a building's mesh may stand out of its rectangle (2 map units)
WOODS_MARGIN_TILES = 71
X, Y = 0, 1


def _mesh(files, object_path):
    path = object_file(object_path, "glb")
    assert path in files, f"{object_path}: no file {path}"
    return read_glb(files[path])


def _bounds(gltf, blob):
    """The axis-aligned box of the drawn primitives (collision hulls left out)."""
    points = []
    for node in gltf["nodes"]:
        if "mesh" not in node or node["name"].upper().startswith("UCX"):
            continue
        for primitive in gltf["meshes"][node["mesh"]]["primitives"]:
            values = accessor_values(gltf, blob, primitive["attributes"]["POSITION"])
            points += [values[i:i + 3] for i in range(0, len(values), 3)]
    return [min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)]


def _slot_mean(gltf, blob, slot, axis):
    """The mean coordinate along an axis of the vertices of the primitives of one material slot."""
    values = []
    for mesh in gltf["meshes"]:
        for primitive in mesh["primitives"]:
            if "material" in primitive and gltf["materials"][primitive["material"]]["name"] == slot:
                values += accessor_values(gltf, blob, primitive["attributes"]["POSITION"])[axis::3]
    assert values, f"no slot {slot}"
    return sum(values) / len(values)


def _material(files, object_path):
    """The material's parameters, its parents' merged under its own; the chain of parents."""
    path = object_file(object_path, "mat.json")
    assert path in files, f"no material {object_path}"
    record = json.loads(files[path])
    merged, chain = {}, [object_path]
    if "parent" in record:
        merged, chain = _material(files, record["parent"])
        chain = [object_path] + chain
    for group in ("scalars", "vectors", "textures"):
        for key, value in record.get(group, {}).items():
            merged[key] = value
    return merged, chain


def _slots(files, object_path):
    """A static mesh's slots: (slot name, material path); every material must exist."""
    gltf, blob = _mesh(files, object_path)
    slots = [(m["name"], m.get("extras", {}).get("material")) for m in gltf.get("materials", [])]
    for name, material in slots:
        assert material, f"{object_path}: slot {name} has no material"
        _material(files, material)
    return slots, gltf, blob


def check_meshes(files):
    for name in KIT_BUILDINGS:
        path = f"/Game/Kit/kit_city/StaticMeshes/{name}.{name}"
        slots, gltf, blob = _slots(files, path)
        walls = {material.rsplit(".", 1)[1] for _, material in slots} & TINTED
        assert walls, f"{name}: no tinted wall material"
        lo, hi = _bounds(gltf, blob)
        assert lo[2] == 0 and hi[0] - lo[0] >= 1 and hi[1] - lo[1] >= 1, f"{name}: bounds {lo} {hi}"
        assert _slot_mean(gltf, blob, "door", Y) > 0, f"{name}: the front is not at +Y"
    for name in list(PROPS) + ["yorling_doll", "stunt_ramp"]:
        _slots(files, f"/Game/Props/{name}/StaticMeshes/{name}.{name}")
    check_ramp(files)
    for name in list(CARS) + list(AIRCRAFT):
        slots, gltf, blob = _slots(files, f"/Game/Vehicles/{name}/StaticMeshes/{name}.{name}")
        for _, material in slots:
            params, chain = _material(files, material)
            assert chain[-1] == "/Game/Look/M_YorlCity.M_YorlCity", f"{name}: {material} is not of M_YorlCity"
            assert all(p in params for p in CITY_PARAMETERS), f"{name}: {material} lacks a body parameter"
        lo, hi = _bounds(gltf, blob)
        assert hi[0] - lo[0] >= hi[1] - lo[1], f"{name}: not longest along X"
        nose = "light" if name in CARS else "glass"
        assert _slot_mean(gltf, blob, nose, X) > 0, f"{name}: the front is not at +X"
    for kind in SPIRITS:
        _slots(files, f"/Game/Characters/Creatures/{kind}/StaticMeshes/{kind}.{kind}")
    for path in files:
        if path.endswith(".glb"):
            read_glb(files[path])


def check_ramp(files):
    gltf, blob = _mesh(files, "/Game/Props/stunt_ramp/StaticMeshes/stunt_ramp.stunt_ramp")
    hulls = [n for n in gltf["nodes"] if n["name"] == "UCX_stunt_ramp"]
    assert len(hulls) == 1, "the ramp has no wedge hull"
    primitive = gltf["meshes"][hulls[0]["mesh"]]["primitives"][0]
    values = accessor_values(gltf, blob, primitive["attributes"]["POSITION"])
    points = [values[i:i + 3] for i in range(0, len(values), 3)]
    low_x, high_x = min(p[0] for p in points), max(p[0] for p in points)
    floor, top = min(p[2] for p in points), max(p[2] for p in points)
    assert all(p[2] == floor for p in points if p[0] == low_x), "the ramp's low end is not at Min.X"
    assert any(p[2] == top for p in points if p[0] == high_x), "the ramp does not rise along +X"


def _joints(gltf):
    return {gltf["nodes"][j]["name"] for j in gltf["skins"][0]["joints"]}


def _clip(files, object_path, joints, one_shot):
    gltf, blob = _mesh(files, object_path)
    assert len(gltf.get("animations", [])) == 1, f"{object_path}: not exactly one animation"
    animation = gltf["animations"][0]
    length = max(max(accessor_values(gltf, blob, s["input"])) for s in animation["samplers"])
    assert length > 0 and (not one_shot or length >= MIN_ONE_SHOT_CLIP), f"{object_path}: {length} s"
    for channel in animation["channels"]:
        assert gltf["nodes"][channel["target"]["node"]]["name"] in joints, f"{object_path}: a channel off the joints"


def check_skeletal(files):
    bodies = {f"/Game/Characters/People/{look}/SkeletalMeshes/": look for look in list(LOOKS) + list(SPARE_LOOKS)}
    bodies.update({f"/Game/Characters/Creatures/{kind}/SkeletalMeshes/": kind for kind in list(DINOS) + list(SPIRITS)})
    for folder, name in bodies.items():
        gltf, blob = _mesh(files, f"{folder}{name}.{name}")
        joints = _joints(gltf)
        assert "chest" in joints, f"{name}: no chest bone"
        face = "shoes" if folder.startswith("/Game/Characters/People/") else "eye"
        assert _slot_mean(gltf, blob, face, Y) > 0, f"{name}: the front is not at +Y"
        for anim in LOOK_CLIP_NAMES:
            _clip(files, f"{folder}{name}{anim}.{name}{anim}", joints, anim not in ("idle", "walk", "run"))
    config = files[CONFIG_FILE].decode("utf-8")
    setting = dict(re.findall(r"^(\w+)=(.*)$", config, re.M))
    gltf, _ = _mesh(files, setting["MeshPath"])
    joints = _joints(gltf)
    assert "chest" in joints
    for key in ("IdleAnimPath", "WalkAnimPath"):
        _clip(files, setting[key], joints, False)
    folder, name = setting["IdleAnimPath"].rsplit("/", 1)
    prefix = name[:name.lower().index("idle")]
    for sibling in PLAYER_SIBLINGS:
        _clip(files, f"{folder}/{prefix}{sibling}.{prefix}{sibling}", joints, sibling != "walk")
    assert setting["GameDefaultMap"] == "/Game/Maps/Zaziroradoz"
    assert setting["GlobalDefaultGameMode"] == "/Script/VellicorHD.YorlGameMode"


def _wav_seconds(data):
    riff, _, wave = struct.unpack_from("<4sI4s", data, 0)
    assert riff == b"RIFF" and wave == b"WAVE"
    _, _, _, channels, rate, byte_rate, _, bits = struct.unpack_from("<4sIHHIIHH", data, 12)
    assert channels == 1 and bits == 16 and data[36:40] == b"data"
    return struct.unpack_from("<I", data, 40)[0] / byte_rate


def _looping(files, name):
    sidecar = files.get(f"Content/Audio/{name}.sound.json")
    return sidecar is not None and json.loads(sidecar).get("looping") is True


def check_sounds_and_textures(files):
    for name in list(ONE_SHOTS) + list(LOOPS):
        assert _wav_seconds(files[f"Content/Audio/{name}.wav"]) > 0
        assert _looping(files, name) == (name in LOOPS), f"{name}: looping flag"
    for station in STATIONS:
        for n in (1, 2):
            name = f"Radio/{station}_{n}"
            assert _wav_seconds(files[f"Content/Audio/{name}.wav"]) > MIN_RADIO_SECONDS, f"{name}: too short"
            assert not _looping(files, name)
    for name in PORTRAITS:
        data = files[object_file(f"/Game/UI/portrait_story_{name}.portrait_story_{name}", "png")]
        width, height = struct.unpack_from(">II", data, 16)
        assert data[:8] == b"\x89PNG\r\n\x1a\n" and width == height, f"portrait {name}"
    for base in ("M_YorlCity", "M_YorlTerrain", "MI_Ground_grass", "MI_Ground_sand", "M_Water"):
        _material(files, f"/Game/Look/{base}.{base}")


def check_levels(files, cities):
    for map_id, level in LEVELS:
        check_level(files, map_id, cities[map_id], json.loads(files[f"Content/Maps/{level}.json"])["actors"])


def _of(actors, cls):
    return [a for a in actors if a["class"] == cls]


def check_level(files, map_id, city, actors):
    W, H = city["W"], city["H"]
    tiles = base64.b64decode(city["tiles"])
    names = [a["name"] for a in actors]
    assert len(set(names)) == len(names), f"{map_id}: actor names repeat"
    director = _of(actors, "YorlWorldSync")
    assert len(director) == 1 and director[0]["properties"]["MapId"] == map_id
    assert director[0]["properties"]["Sy"] == 1, f"{map_id}: kit cities need Sy = 1"
    assert _of(actors, "SkyLight") and _of(actors, "DirectionalLight"), f"{map_id}: lights"

    starts = _of(actors, "PlayerStart")
    assert len(starts) == 1, f"{map_id}: player starts"
    x, y, z = starts[0]["location"]
    mx, my = x / CM_PER_UNIT, y / CM_PER_UNIT
    assert 0 <= mx < W * TILE and 0 <= my < H * TILE
    assert tiles[int(my // TILE) * W + int(mx // TILE)] not in (WATER, OUTSIDE), f"{map_id}: start not on land"
    assert z > PAVEMENT_CM
    assert not any(b["x"] <= mx <= b["x"] + b["w"] and b["y"] <= my <= b["y"] + b["h"] for b in city["buildings"])

    meshes = _of(actors, "StaticMeshActor")
    for a in meshes:
        path = a["properties"]["StaticMesh"]
        if not path.startswith("/Engine/BasicShapes/"):
            _slots(files, path)
        for material in a["properties"].get("Materials", []):
            if material:
                _material(files, material)
    check_land(files, map_id, tiles, W, H, [a for a in meshes if a["name"].startswith("Land_")])
    check_planes(map_id, tiles, W, H, [a for a in meshes if a["properties"]["StaticMesh"] == PLANE])
    check_buildings(files, map_id, city, {a["name"]: a for a in meshes})


def _material_zero(files, a):
    override = a["properties"].get("Materials", [None])[0]
    if override:
        return override
    return _slots(files, a["properties"]["StaticMesh"])[0][0][1]


def check_land(files, map_id, tiles, W, H, land):
    """The land actors cover every non-water cell once, top at Z = 0, under /Game/City/, not water."""
    assert land, f"{map_id}: no land mesh"
    covered = [0] * (W * H)
    for a in land:
        assert a["properties"]["StaticMesh"].startswith("/Game/City/")
        assert "M_Water" not in _material_zero(files, a)
        gltf, blob = _mesh(files, a["properties"]["StaticMesh"])
        lo, hi = _bounds(gltf, blob)
        sx, sy, sz = a["scale"]
        x0, y0 = a["location"][0] + lo[0] * sx, a["location"][1] + lo[1] * sy
        assert a["location"][2] + hi[2] * sz == 0, f"{map_id}: land top"
        cells_w, cells_h = round((hi[0] - lo[0]) * sx / 200), round((hi[1] - lo[1]) * sy / 200)
        for cy in range(round(y0 / 200), round(y0 / 200) + cells_h):
            for cx in range(round(x0 / 200), round(x0 / 200) + cells_w):
                covered[cy * W + cx] += 1
    for i, code in enumerate(tiles):
        assert covered[i] == (0 if code == WATER else 1), f"{map_id}: land cover of cell {(i % W, i // W)}"


def check_planes(map_id, tiles, W, H, planes):
    """Ground reaches far beyond the city for the woods; coast cities have a sea plane."""
    assert planes, f"{map_id}: no planes"
    lo = [min(a["location"][i] - a["scale"][i] * 50 for a in planes) for i in (0, 1)]
    hi = [max(a["location"][i] + a["scale"][i] * 50 for a in planes) for i in (0, 1)]
    reach = WOODS_MARGIN_TILES * 200
    assert lo[0] <= -reach and lo[1] <= -reach and hi[0] >= W * 200 + reach and hi[1] >= H * 200 + reach
    materials = [a["properties"]["Materials"][0] for a in planes]
    if is_coast(tiles, W, H):
        assert any("M_Water" in m for m in materials), f"{map_id}: no sea"
    else:
        ground = "MI_Ground_sand" if map_id in SAND_MAPS else "MI_Ground_grass"
        assert all(ground in m for m in materials), f"{map_id}: ground planes want {ground}"


def check_buildings(files, map_id, city, by_name):
    """One mesh per building under /Game/City/, standing on its rectangle and not out of it."""
    for b in city["buildings"]:
        a = by_name.get(f"Building_{b['id']}")
        assert a, f"{map_id}: building {b['id']} is not placed"
        path = a["properties"]["StaticMesh"]
        assert path.startswith("/Game/City/")
        gltf, blob = _mesh(files, path)
        lo, hi = _bounds(gltf, blob)
        x, y, z = a["location"]
        rect = (b["x"] * CM_PER_UNIT, b["y"] * CM_PER_UNIT, (b["x"] + b["w"]) * CM_PER_UNIT,
                (b["y"] + b["h"]) * CM_PER_UNIT)
        assert lo[2] + z == 0, f"{map_id}: building {b['id']} floor"
        assert x + lo[0] >= rect[0] - BOUNDS_SLACK_CM and x + hi[0] <= rect[2] + BOUNDS_SLACK_CM
        assert y + lo[1] >= rect[1] - BOUNDS_SLACK_CM and y + hi[1] <= rect[3] + BOUNDS_SLACK_CM


def check_fonts(root):
    for name in FONTS:
        assert (root / "Content" / "Fonts" / name).is_file(), f"font {name} is missing"


def check_assets(files, cities, root):
    check_meshes(files)
    check_skeletal(files)
    check_sounds_and_textures(files)
    check_levels(files, cities)
    check_fonts(root)
