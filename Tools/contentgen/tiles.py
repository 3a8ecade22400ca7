"""Tile codes of the city grids, their predicates and the unit conversions shared by the generator.

The names and predicates are the game's (Source/VellicorHD/City/YorlTile.h): one name for one code."""

GRASS = 0
ROAD = 1
SIDEWALK = 2
CROSSING = 3
PAVEMENT = 4  # lot or plaza pavement
WATER = 5
SAND = 6
PAVED = 7
FIRST_FURTHER_ROAD = 8  # 8 to 12 are further road kinds
LAST_FURTHER_ROAD = 12
MEADOW = 13  # grass of the second kind
APRON = 14  # paved ground of the second kind
FIRST_OTHER_GROUND = 15  # 15 to 254 are other ground
OUTSIDE = 255  # outside the city

# Codes the generator may write. Road kinds 8 to 12 are left out because traffic, police and the
# walkers treat them as non-road; 15 to 254 are left out because the terrain draws them as holes.
AUTHORED_CODES = {GRASS, ROAD, SIDEWALK, CROSSING, PAVEMENT, WATER, SAND, PAVED, MEADOW, APRON}

TILE = 32  # map units per tile
CM_PER_UNIT = 6.25


def is_road(code):
    """Road class of the road passes: plain road, crossing and the further road kinds."""
    return code in (ROAD, CROSSING) or FIRST_FURTHER_ROAD <= code <= LAST_FURTHER_ROAD


def may_become_road(code):
    """Ground that straightening may pave where a road band runs."""
    return code in (GRASS, SIDEWALK, PAVEMENT, SAND, PAVED, MEADOW, APRON)


def is_blocked(code):
    """Cells that never take a sidewalk, lot or block fill: roads, water and outside."""
    return is_road(code) or code in (WATER, OUTSIDE)


def is_junction_code(code):
    """Codes of which junctions are built."""
    return code in (ROAD, CROSSING)


def is_drive_road(code):
    """Road as cars, the drive test and the trailer see it: codes 1 and 3 only."""
    return (code & 0xFD) == 1


def is_walkway(code):
    """Where walkers spawn and walk: sidewalk and lot or plaza pavement."""
    return code in (SIDEWALK, PAVEMENT)


def cell_centre(x, y):
    return (x * TILE + TILE // 2, y * TILE + TILE // 2)
