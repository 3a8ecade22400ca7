"""Building meshes: the kit buildings placed on lots, and one mesh per named building of a city.

A building stands with its floor at Z = 0, centred on the origin, its width along X and its depth along Y,
its front (door, shop windows, signs) at +Y. Wall slots carry the kit materials brick, plaster, siding,
stone or concrete, which code may tint; glass, roof, trim, door, metal and neon are never tinted.
"""

from dataclasses import dataclass, replace

from .materials import KIT, kit
from .meshes import Model
from .tiles import CM_PER_UNIT, TILE

CITY_PATH = "/Game/City"
STOREY = 320  # cm, floor to floor
WINDOW = (120, 150)  # cm, width and height
BAY = 360  # cm of wall per window
BAND_FLOORS = 5  # buildings taller than this get glass bands instead of single windows
DOOR = (140, 240)
INSET = 30  # cm the walls stand inside the footprint, room for cornices and signs
KIT_FOOTPRINT = (0.9, 0.8)  # share of the least lot width and depth that a kit building covers


@dataclass(frozen=True)
class Style:
    floors: int
    wall: str
    roof: str = "flat"  # flat, gable (ridge along X), stepped (setbacks), spire
    feature: str = ""  # awning, neon, columns, hangar, lighthouse
    storey: int = STOREY


# Styles by building kind: the kit's names and the types of the cities' named buildings.
STYLES = {
    "apartment_block": Style(6, "brick"), "bakery": Style(2, "plaster", feature="awning"),
    "car_shop": Style(1, "concrete", storey=480, feature="awning"),
    "casino_palace": Style(5, "plaster", feature="neon"),
    "desert_warehouse": Style(1, "siding", "gable", storey=560),
    "hotel_grand": Style(10, "stone", feature="columns"), "house": Style(2, "siding", "gable"),
    "house_basic": Style(1, "siding", "gable"), "house_derelict": Style(1, "siding", "gable"),
    "inn": Style(3, "brick", "gable"), "mansion_red": Style(3, "brick", "gable", feature="columns"),
    "mansion_white": Style(3, "plaster", "gable", feature="columns"),
    "oldvegas_casino": Style(3, "plaster", feature="neon"), "skyscraper_brick": Style(20, "brick"),
    "skyscraper_deco": Style(22, "stone", "stepped"), "skyscraper_glass": Style(25, "concrete", "stepped"),
    "skyscraper_spire": Style(24, "concrete", "spire"), "strap_boutique": Style(2, "stone", feature="awning"),
    "theater": Style(3, "stone", feature="neon"), "townhouse": Style(3, "brick"),
    "trailer_home": Style(1, "siding", storey=270), "vegas_motel": Style(2, "plaster", feature="neon"),
    "victorian_house": Style(3, "siding", "gable"),
    # named buildings of the cities
    "gun_shop": Style(2, "brick", feature="awning"), "clinic": Style(3, "plaster", feature="awning"),
    "hospital": Style(5, "plaster"), "airport": Style(1, "concrete", "gable", "hangar", storey=900),
    "library": Style(3, "stone", feature="columns"), "bank": Style(4, "stone", feature="columns"),
    "car_dealer": Style(1, "concrete", storey=480, feature="awning"), "fence_house": Style(2, "siding", "gable"),
    "diner": Style(1, "plaster", storey=420, feature="neon"), "general_store": Style(2, "siding", feature="awning"),
    "market_hall": Style(2, "brick", "gable", storey=450), "trading_post": Style(1, "siding", "gable", storey=400),
    "warehouse": Style(1, "concrete", "gable", storey=600), "gas_station": Style(1, "concrete", feature="neon"),
    "museum": Style(3, "stone", feature="columns"), "council_hall": Style(4, "stone", feature="columns"),
    "ranger_camp": Style(1, "siding", "gable", storey=380), "lighthouse": Style(8, "plaster", feature="lighthouse"),
    "motel": Style(2, "plaster", feature="neon"), "stock_exchange": Style(6, "stone", feature="columns"),
    "butcher": Style(2, "brick", feature="awning"), "school": Style(3, "brick"), "chapel": Style(2, "stone", "gable"),
    "trailer_park": Style(1, "siding", storey=270), "film_studio": Style(2, "concrete", "gable", storey=600),
    "sawmill": Style(1, "siding", "gable", storey=560),
}
DEFAULT_STYLE = Style(2, "plaster")

# The kit: name -> (least lot width, least lot depth in tiles, the style's changes for this variant).
KIT_BUILDINGS = {
    "apartment_block__0": (4, 4, {}), "apartment_block__1": (4, 4, {"floors": 8, "wall": "concrete"}),
    "bakery__0": (3, 3, {}), "car_shop__0": (4, 3, {}), "casino_palace__0": (6, 5, {}),
    "desert_warehouse__0": (4, 4, {}), "desert_warehouse__1": (4, 4, {"wall": "concrete", "roof": "flat"}),
    "hotel_grand__0": (5, 4, {}), "hotel_grand__1": (5, 4, {"floors": 12, "wall": "plaster"}),
    "house__0": (3, 3, {}), "house__1": (3, 3, {"wall": "plaster"}), "house__2": (3, 3, {"wall": "brick"}),
    "house_basic__0": (3, 3, {}), "house_basic__1": (3, 3, {"wall": "plaster"}),
    "house_derelict__0": (3, 3, {}), "house_derelict__1": (3, 3, {"floors": 2, "wall": "brick"}),
    "inn__0": (3, 3, {}), "inn__1": (3, 3, {"wall": "plaster"}), "mansion_red__0": (4, 4, {}),
    "mansion_white__0": (4, 4, {}), "oldvegas_casino__0": (5, 4, {}),
    "oldvegas_casino__1": (5, 4, {"floors": 4, "wall": "stone"}), "skyscraper_brick__0": (5, 5, {}),
    "skyscraper_brick__1": (5, 5, {"floors": 16}), "skyscraper_deco__0": (5, 5, {}),
    "skyscraper_glass__0": (5, 5, {}), "skyscraper_glass__1": (5, 5, {"floors": 18, "roof": "flat"}),
    "skyscraper_spire__0": (5, 5, {}), "strap_boutique__0": (3, 3, {}), "theater__0": (4, 4, {}),
    "townhouse__0": (2, 3, {}), "townhouse__1": (2, 3, {"wall": "plaster", "roof": "gable"}),
    "townhouse__2": (2, 3, {"wall": "stone"}), "trailer_home__0": (2, 3, {}),
    "trailer_home__1": (2, 3, {"wall": "concrete"}), "vegas_motel__0": (4, 3, {}),
    "vegas_motel__1": (4, 3, {"wall": "concrete"}), "victorian_house__0": (3, 3, {}),
    "victorian_house__1": (3, 3, {"wall": "plaster"}),
}


def style_of(kind):
    return STYLES.get(kind, DEFAULT_STYLE)


def building_model(style, width, depth):
    """A building of the style over a footprint of width x depth cm."""
    model = Model({name: kit(name) for name in KIT})
    w, d = width / 2 - INSET, depth / 2 - INSET
    h = style.floors * style.storey
    if style.feature == "lighthouse":
        _lighthouse(model, style, min(w, d), h)
        return model
    model.block(style.wall, (-w, -d, 0), (w, d, h))
    _openings(model, style, w, d)
    _roof(model, style, w, d, h)
    _feature(model, style, w, d, h)
    return model


def _openings(model, style, w, d):
    """The door in the middle of the front, and windows (or glass bands on tall buildings) front and back."""
    model.block("door", (-DOOR[0] / 2, d - 1, 0), (DOOR[0] / 2, d + 6, DOOR[1]))
    if style.floors > BAND_FLOORS:
        for floor in range(1, style.floors):
            z = floor * style.storey + 70
            model.block("glass", (-w - 4, -d - 4, z), (w + 4, d + 4, z + WINDOW[1]))
        return
    bays = max(1, round(2 * w / BAY))
    for floor in range(style.floors):
        z = floor * style.storey + (style.storey - WINDOW[1]) / 2 + 20
        for bay in range(bays):
            x = -w + (bay + 0.5) * (2 * w / bays)
            if floor == 0 and abs(x) < DOOR[0]:
                continue
            slot = "window_lit" if (floor * 7 + bay * 3) % 5 == 0 else "glass"
            for y0, y1 in ((d - 1, d + 5), (-d - 5, -d + 1)):
                model.block(slot, (x - WINDOW[0] / 2, y0, z), (x + WINDOW[0] / 2, y1, z + WINDOW[1]))


def _roof(model, style, w, d, h):
    if style.roof == "gable":
        rise = min(w, d) * 0.6
        model.prism("roof", [(-d - 20, h), (d + 20, h), (0, h + rise)], "x", -w - 20, w + 20)
        return
    model.block("trim", (-w - 15, -d - 15, h - 40), (w + 15, d + 15, h + 20))
    if style.roof == "stepped":
        step = style.storey * 3
        model.block(style.wall, (-w * 0.75, -d * 0.75, h), (w * 0.75, d * 0.75, h + step))
        model.block(style.wall, (-w * 0.5, -d * 0.5, h + step), (w * 0.5, d * 0.5, h + 2 * step))
    elif style.roof == "spire":
        model.block(style.wall, (-w * 0.6, -d * 0.6, h), (w * 0.6, d * 0.6, h + style.storey * 2))
        model.cone("metal", (0, 0, h + style.storey * 2), min(w, d) * 0.4, h * 0.35)
    else:
        model.block("roof", (-w + 10, -d + 10, h + 20), (w - 10, d - 10, h + 30))


def _feature(model, style, w, d, h):
    if style.feature == "awning":
        model.prism("trim", [(d, 300), (d + INSET, 260), (d + INSET, 240), (d, 240)], "x", -w * 0.8, w * 0.8)
    elif style.feature == "neon":
        top = min(h, style.storey) + 40
        model.block("neon", (-w * 0.6, d, top), (w * 0.6, d + INSET - 5, top + 90))
    elif style.feature == "columns":
        count = max(2, int(2 * w // 300))
        for i in range(count):
            x = -w + (i + 0.5) * (2 * w / count)
            if abs(x) > DOOR[0]:
                model.cylinder("trim", (x, d + INSET / 2), INSET / 2 - 2, 0, min(h, 2 * style.storey), sides=6)
    elif style.feature == "hangar":
        model.block("glass", (-w * 0.9, d, 60), (w * 0.9, d + 8, style.storey * 0.7))


def _lighthouse(model, style, radius, h):
    model.cylinder(style.wall, (0, 0), radius * 0.7, 0, h, sides=8)
    model.cylinder("trim", (0, 0), radius * 0.8, h, h + 40, sides=8)
    model.cylinder("window_lit", (0, 0), radius * 0.5, h + 40, h + 260, sides=8)
    model.cone("roof", (0, 0, h + 260), radius * 0.6, 180, sides=8)
    model.block("door", (-DOOR[0] / 2, radius * 0.7 - 20, 0), (DOOR[0] / 2, radius * 0.7 + 6, DOOR[1]))


def kit_style(name):
    kind = name.rsplit("__", 1)[0]
    return replace(style_of(kind), **KIT_BUILDINGS[name][2])


def kit_files():
    files = {}
    for name, (width, depth, _) in KIT_BUILDINGS.items():
        model = building_model(kit_style(name), width * TILE * CM_PER_UNIT * KIT_FOOTPRINT[0],
                               depth * TILE * CM_PER_UNIT * KIT_FOOTPRINT[1])
        files[f"Content/Kit/kit_city/StaticMeshes/{name}.glb"] = model.static_glb(name)
    return files


def _city_building_name(building):
    return f"{building['type']}_{building['id']}"


def city_building_path(level, building):
    name = _city_building_name(building)
    return f"{CITY_PATH}/{level}/{name}.{name}"


def city_building_glb(building):
    """The building's own mesh, filling its rectangle (map units) less the walls' inset."""
    model = building_model(style_of(building["type"]), building["w"] * CM_PER_UNIT, building["h"] * CM_PER_UNIT)
    return model.static_glb(_city_building_name(building))
