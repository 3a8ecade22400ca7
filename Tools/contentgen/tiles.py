"""Tile codes of the city grids and the unit conversions shared by the generator."""

GRASS = 0
ROAD = 1
SIDEWALK = 2
CROSSING = 3
PLAZA = 4
WATER = 5
SAND = 6
PAVED = 7
MEADOW = 13  # grass of the second kind: no lawn props
APRON = 14  # paved ground of the second kind: runways and aprons
OUTSIDE = 255

# Codes the generator may write. Road kinds 8 to 12 are left out because traffic, police and the
# walkers treat them as non-road; 15 to 254 are left out because the terrain draws them as holes.
AUTHORED_CODES = {GRASS, ROAD, SIDEWALK, CROSSING, PLAZA, WATER, SAND, PAVED, MEADOW, APRON}

TILE = 32  # map units per tile
CM_PER_UNIT = 6.25


def is_road(code):
    """Road class of the road passes: plain road, crossing and the further road kinds."""
    return code in (ROAD, CROSSING) or 8 <= code <= 12


def is_drive_road(code):
    """Road as cars, the drive test and the trailer see it: codes 1 and 3 only."""
    return (code & 0xFD) == 1


def is_walkable(code):
    """Ground a person can stand on (water and outside-the-city cells are not)."""
    return code not in (WATER, OUTSIDE)


def cell_centre(x, y):
    return (x * TILE + TILE // 2, y * TILE + TILE // 2)
