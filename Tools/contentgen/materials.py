"""Materials: the base materials and every instance the meshes and levels use, written as .mat.json.

Every instance derives from M_YorlCity and sets its three parameters ("Albedo", "Glow", "BaseColorFactor"),
so any material may be darkened by code (burnt vehicles) or tinted (kit walls). Colours are linear RGBA.
"""

import json

LOOK = "/Game/Look"
KIT_MATERIALS = "/Game/Kit/kit_city/Materials"
CITY_BASE = f"{LOOK}/M_YorlCity.M_YorlCity"

# Base materials: (folder, name, colour, glow).
BASES = (
    (LOOK, "M_YorlCity", (1.0, 1.0, 1.0, 1.0), 0),
    (LOOK, "M_YorlTerrain", (1.0, 1.0, 1.0, 1.0), 0),
    (LOOK, "M_Water", (0.05, 0.22, 0.38, 1.0), 0),
)

# Kit materials, named by what they are: code tints the walls named brick, plaster, siding, stone, concrete.
KIT = {
    "brick": (0.52, 0.24, 0.17, 1), "plaster": (0.86, 0.80, 0.68, 1), "siding": (0.70, 0.76, 0.80, 1),
    "stone": (0.60, 0.57, 0.52, 1), "concrete": (0.58, 0.58, 0.56, 1), "glass": (0.20, 0.32, 0.44, 1),
    "roof": (0.28, 0.21, 0.19, 1), "trim": (0.92, 0.90, 0.84, 1), "door": (0.34, 0.21, 0.13, 1),
    "metal": (0.45, 0.47, 0.50, 1), "neon": (1.0, 0.32, 0.62, 1), "window_lit": (1.0, 0.86, 0.55, 1),
}
KIT_GLOW = {"neon": 3.0, "window_lit": 1.2}

# Instances under /Game/Look: ground, land, props, vehicles, people and creatures. name: (colour, glow).
LOOKS = {
    "MI_Ground_grass": ((0.16, 0.30, 0.11, 1), 0), "MI_Ground_sand": ((0.62, 0.52, 0.34, 1), 0),
    "MI_Land": ((0.30, 0.33, 0.24, 1), 0),
    # props
    "MI_Bark": ((0.25, 0.16, 0.10, 1), 0), "MI_Leaf": ((0.15, 0.38, 0.12, 1), 0),
    "MI_Leaf_dark": ((0.07, 0.24, 0.10, 1), 0), "MI_Blossom": ((0.95, 0.62, 0.74, 1), 0),
    "MI_Willow": ((0.35, 0.48, 0.18, 1), 0), "MI_Palm": ((0.24, 0.46, 0.16, 1), 0),
    "MI_Glowcap": ((0.40, 0.90, 0.85, 1), 2.0), "MI_Hydrant": ((0.75, 0.10, 0.08, 1), 0),
    "MI_Paint_green": ((0.10, 0.32, 0.18, 1), 0), "MI_Paint_blue": ((0.10, 0.22, 0.55, 1), 0),
    "MI_Metal_dark": ((0.12, 0.12, 0.13, 1), 0), "MI_Wood": ((0.48, 0.32, 0.18, 1), 0),
    "MI_Lamp": ((1.0, 0.85, 0.55, 1), 4.0), "MI_Flower": ((0.90, 0.25, 0.30, 1), 0),
    "MI_Fabric": ((0.15, 0.45, 0.62, 1), 0), "MI_Rubble": ((0.50, 0.46, 0.40, 1), 0),
    "MI_Gold": ((0.85, 0.62, 0.15, 1), 0), "MI_Screen": ((0.30, 0.85, 1.0, 1), 2.5),
    "MI_Driftwood": ((0.62, 0.56, 0.46, 1), 0), "MI_Soil": ((0.28, 0.19, 0.12, 1), 0),
    "MI_Doll": ((0.95, 0.80, 0.90, 1), 1.5), "MI_Ramp": ((0.55, 0.40, 0.22, 1), 0),
    "MI_Ramp_stripe": ((0.95, 0.75, 0.10, 1), 0),
    # vehicles
    "MI_Car_blue": ((0.08, 0.20, 0.55, 1), 0), "MI_Car_green": ((0.12, 0.42, 0.20, 1), 0),
    "MI_Car_red": ((0.62, 0.06, 0.05, 1), 0), "MI_Car_black": ((0.04, 0.04, 0.05, 1), 0),
    "MI_Car_yellow": ((0.92, 0.70, 0.05, 1), 0), "MI_Car_white": ((0.85, 0.85, 0.82, 1), 0),
    "MI_Car_orange": ((0.90, 0.35, 0.04, 1), 0), "MI_Car_teal": ((0.05, 0.50, 0.50, 1), 0),
    "MI_Car_olive": ((0.32, 0.36, 0.18, 1), 0), "MI_Car_grey": ((0.45, 0.47, 0.50, 1), 0),
    "MI_Car_glass": ((0.10, 0.14, 0.18, 1), 0), "MI_Car_tyre": ((0.03, 0.03, 0.03, 1), 0),
    "MI_Car_chrome": ((0.70, 0.72, 0.75, 1), 0), "MI_Car_light": ((1.0, 0.95, 0.80, 1), 2.0),
    "MI_Car_beacon": ((0.15, 0.30, 1.0, 1), 2.0),
    # people
    "MI_Skin_light": ((0.85, 0.64, 0.50, 1), 0), "MI_Skin_mid": ((0.62, 0.42, 0.28, 1), 0),
    "MI_Skin_dark": ((0.30, 0.19, 0.12, 1), 0), "MI_Hair": ((0.08, 0.06, 0.05, 1), 0),
    "MI_Cloth_red": ((0.55, 0.08, 0.08, 1), 0), "MI_Cloth_blue": ((0.10, 0.18, 0.45, 1), 0),
    "MI_Cloth_green": ((0.12, 0.35, 0.16, 1), 0), "MI_Cloth_yellow": ((0.80, 0.62, 0.12, 1), 0),
    "MI_Cloth_grey": ((0.35, 0.36, 0.38, 1), 0), "MI_Cloth_white": ((0.82, 0.82, 0.80, 1), 0),
    "MI_Cloth_brown": ((0.35, 0.23, 0.14, 1), 0), "MI_Cloth_purple": ((0.32, 0.12, 0.42, 1), 0),
    "MI_Cloth_black": ((0.05, 0.05, 0.06, 1), 0), "MI_Cloth_denim": ((0.14, 0.22, 0.36, 1), 0),
    "MI_Cloth_navy": ((0.04, 0.07, 0.20, 1), 0),
    # creatures
    "MI_Dino_green": ((0.18, 0.36, 0.14, 1), 0), "MI_Dino_brown": ((0.40, 0.28, 0.16, 1), 0),
    "MI_Dino_grey": ((0.38, 0.40, 0.36, 1), 0), "MI_Dino_ochre": ((0.62, 0.45, 0.18, 1), 0),
    "MI_Dino_belly": ((0.75, 0.70, 0.55, 1), 0), "MI_Eye": ((0.95, 0.85, 0.20, 1), 0.5),
    "MI_Spirit_wisp": ((0.55, 0.85, 1.0, 1), 2.5), "MI_Spirit_paper": ((0.95, 0.90, 0.78, 1), 0.6),
    "MI_Spirit_ink": ((0.25, 0.15, 0.45, 1), 1.5), "MI_Spirit_smoke": ((0.30, 0.30, 0.32, 1), 0.8),
}


def look(name):
    """Object path of a /Game/Look instance."""
    assert name in LOOKS, name
    return f"{LOOK}/{name}.{name}"


def kit(name):
    """Object path of a kit material."""
    assert name in KIT, name
    return f"{KIT_MATERIALS}/{name}.{name}"


def base(name):
    return f"{LOOK}/{name}.{name}"


def _record(colour, glow, parent=None):
    record = {"parent": parent} if parent else {}
    record["scalars"] = {"Albedo": 1, "Glow": glow}
    record["vectors"] = {"BaseColorFactor": list(colour)}
    return record


def _file(folder, name):
    return f"Content{folder[len('/Game'):]}/{name}.mat.json"


def material_files():
    files = {}
    for folder, name, colour, glow in BASES:
        files[_file(folder, name)] = _record(colour, glow)
    for name, colour in KIT.items():
        files[_file(KIT_MATERIALS, name)] = _record(colour, KIT_GLOW.get(name, 0), CITY_BASE)
    for name, (colour, glow) in LOOKS.items():
        files[_file(LOOK, name)] = _record(colour, glow, CITY_BASE)
    return {path: (json.dumps(record, indent=1) + "\n").encode("utf-8") for path, record in files.items()}
