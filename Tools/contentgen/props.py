"""Street and nature props, the collectible doll and the stunt ramp, modelled at their real sizes in cm.

Props stand on Z = 0, centred on the origin. Benches, bus stops, mailboxes and newspaper boxes turn their
backs to +X: code points +X away from the road, so their open side faces the street. The stunt ramp rises
along +X from its low end at X = 0 and carries its wedge as a collision hull.
"""

from .materials import look
from .meshes import Model
from .shapes import Geometry

RAMP_SIZE = (600, 375, 162.5)  # cm: run, width, height


def _trunk(m, height, radius):
    m.cylinder("bark", (0, 0), radius, 0, height, sides=6)


def hedge_row(m):
    m.block("leaf_dark", (-100, -35, 0), (100, 35, 110))


def park_oak(m):
    _trunk(m, 380, 35)
    m.ball("leaf", (0, 0, 600), (320, 320, 300))


def lantern_willow(m):
    _trunk(m, 420, 30)
    m.ball("willow", (0, 0, 560), (300, 300, 200))
    m.cylinder("willow", (0, 0), 270, 180, 520, sides=8)


def blossom_cherry(m):
    _trunk(m, 260, 20)
    m.ball("blossom", (0, 0, 380), (260, 260, 140))


def pine_tall(m):
    _trunk(m, 300, 25)
    for z, radius, height in ((250, 260, 380), (520, 200, 340), (760, 140, 340)):
        m.cone("leaf_dark", (0, 0, z), radius, height, sides=8)


def city_maple(m):
    _trunk(m, 300, 22)
    m.ball("leaf", (0, 0, 430), (230, 230, 220))


def plane_tree(m):
    _trunk(m, 400, 30)
    m.ball("leaf", (0, 0, 570), (300, 300, 250))


def cycad_palm(m):
    m.cylinder("bark", (0, 0), 24, 0, 450, sides=6)
    m.ball("palm", (0, 0, 460), (260, 260, 60))
    m.cone("palm", (0, 0, 440), 80, 80, sides=6)


def jungle_fern(m):
    m.cone("palm", (0, 0, 0), 100, 160, sides=7)


def shrub_round(m):
    m.ball("leaf", (0, 0, 60), (75, 75, 60))


def glowcap_cluster(m):
    for x, y, h in ((0, 0, 70), (28, 14, 45), (-22, 20, 35)):
        m.cylinder("driftwood", (x, y), 5, 0, h - 10, sides=5)
        m.ball("glowcap", (x, y, h - 10), (h * 0.35, h * 0.35, 10))


def fire_hydrant(m):
    m.cylinder("hydrant", (0, 0), 15, 0, 65)
    m.ball("hydrant", (0, 0, 65), (15, 15, 15))
    m.block("hydrant", (-28, -6, 35), (28, 6, 47))


def trash_bin(m):
    m.cylinder("paint_green", (0, 0), 30, 0, 95)
    m.cylinder("metal_dark", (0, 0), 33, 95, 105)


def bus_stop(m):
    for y in (-170, 170):
        m.block("metal_dark", (50, y - 5, 0), (60, y + 5, 255))
        m.block("metal_dark", (-60, y - 5, 0), (-50, y + 5, 255))
    m.block("paint_blue", (-80, -190, 255), (80, 190, 270))
    m.block("glass", (55, -170, 40), (60, 170, 240))
    m.block("wood", (5, -140, 45), (50, 140, 52))


def lantern_bench(m):
    m.block("wood", (-25, -90, 42), (25, 90, 48))
    m.block("wood", (20, -90, 48), (26, 90, 95))
    for y in (-80, 80):
        m.block("metal_dark", (-22, y - 4, 0), (22, y + 4, 42))


def vegas_slot_machine(m):
    m.block("gold", (-30, -35, 0), (30, 35, 150))
    m.block("screen", (-32, -25, 85), (-30, 25, 135))
    m.block("lamp", (-15, -15, 150), (15, 15, 180))


def lantern_post(m):
    m.cylinder("metal_dark", (0, 0), 8, 0, 380, sides=6)
    m.block("lamp", (-18, -18, 380), (18, 18, 420))


def mailbox(m):
    m.block("metal_dark", (-5, -5, 0), (5, 5, 75))
    m.block("paint_blue", (-25, -25, 75), (25, 25, 125))


def newspaper_box(m):
    m.block("hydrant", (-25, -25, 0), (25, 25, 110))
    m.block("glass", (-27, -18, 55), (-25, 18, 95))


def cafe_table(m):
    m.cylinder("metal_dark", (0, 0), 4, 0, 75, sides=5)
    m.cylinder("wood", (0, 0), 45, 72, 78)
    for x in (-60, 60):
        m.block("wood", (x - 20, -20, 40), (x + 20, 20, 45))
        m.block("metal_dark", (x - 3, -3, 0), (x + 3, 3, 40))
        back = x + 18 if x > 0 else x - 18
        m.block("wood", (back - 3, -20, 45), (back + 3, 20, 110))


def planter_flowers(m):
    m.block("wood", (-60, -30, 0), (60, 30, 50))
    m.ball("flower", (0, 0, 55), (55, 25, 30))


def beach_lounger(m):
    m.block("wood", (-90, -30, 25), (40, 30, 32))
    m.prism("fabric", [(40, 32), (90, 80), (82, 80), (40, 40)], "y", -30, 30)
    for x in (-80, 30):
        m.block("wood", (x - 4, -28, 0), (x + 4, 28, 25))


def surf_board(m):
    m.ball("fabric", (0, 0, 4), (110, 28, 4))


def rubble_pile(m):
    m.ball("rubble", (0, 0, 0), (120, 90, 70))
    m.block("rubble", (40, -60, 0), (110, 0, 40))
    m.block("concrete_bits", (-100, 10, 0), (-40, 80, 55))


def driftwood(m):
    m.cylinder("driftwood", (0, 18), 18, -125, 125, axis="x", sides=6)


def vegas_showgirl_statue(m):
    m.block("gold", (-60, -60, 0), (60, 60, 120))
    m.cylinder("gold", (0, 0), 25, 120, 330, sides=6)
    m.ball("gold", (0, 0, 355), (22, 22, 26))
    m.ball("lamp", (0, 0, 400), (45, 45, 20))


def street_shrine(m):
    m.block("concrete_bits", (-50, -40, 0), (50, 40, 150))
    m.prism("roof", [(-55, 150), (55, 150), (0, 200)], "x", -60, 60)
    m.block("lamp", (-15, 40, 60), (15, 44, 100))


def _cart(m, height):
    m.block("wood", (-90, -50, 40), (90, 50, 100))
    for x in (-60, 60):
        m.cylinder("metal_dark", (x, 25), 25, -55, 55, axis="y", sides=8)
    for x in (-85, 85):
        m.block("metal_dark", (x - 3, -45, 100), (x + 3, -39, height - 15))
    m.block("fabric", (-100, -60, height - 15), (100, 60, height))


def flower_cart(m):
    _cart(m, 190)
    m.ball("flower", (0, 0, 110), (80, 40, 25))


def noodle_cart(m):
    _cart(m, 230)
    m.block("lamp", (-20, -52, 110), (20, -50, 140))


def parking_meter(m):
    m.cylinder("metal_dark", (0, 0), 5, 0, 110, sides=6)
    m.block("metal_dark", (-12, -10, 110), (12, 10, 140))


def phone_booth(m):
    m.block("hydrant", (-50, -50, 0), (50, 50, 240))
    m.block("glass", (-52, -35, 60), (-50, 35, 210))


def vending_machine(m):
    m.block("hydrant", (-40, -50, 0), (40, 50, 190))
    m.block("screen", (-42, -40, 70), (-40, 40, 170))


def bird_of_paradise(m):
    for x, y, h in ((0, 0, 210), (25, -15, 170), (-20, 20, 150)):
        m.cylinder("palm", (x, y), 4, 0, h - 40, sides=5)
        m.cone("flower", (x, y, h - 40), 25, 40, sides=5)


PROP_MATERIALS = {
    "bark": "MI_Bark", "leaf": "MI_Leaf", "leaf_dark": "MI_Leaf_dark", "blossom": "MI_Blossom",
    "willow": "MI_Willow", "palm": "MI_Palm", "glowcap": "MI_Glowcap", "hydrant": "MI_Hydrant",
    "paint_green": "MI_Paint_green", "paint_blue": "MI_Paint_blue", "metal_dark": "MI_Metal_dark",
    "wood": "MI_Wood", "lamp": "MI_Lamp", "flower": "MI_Flower", "fabric": "MI_Fabric", "rubble": "MI_Rubble",
    "concrete_bits": "MI_Rubble", "gold": "MI_Gold", "screen": "MI_Screen", "driftwood": "MI_Driftwood",
    "glass": "MI_Car_glass", "roof": "MI_Soil", "doll": "MI_Doll", "ramp": "MI_Ramp",
}

# Every prop id the city dressing names, placed or only listed, with its builder.
PROPS = {
    "hedge_row": hedge_row, "park_oak": park_oak, "lantern_willow": lantern_willow,
    "blossom_cherry": blossom_cherry, "pine_tall": pine_tall, "city_maple": city_maple, "plane_tree": plane_tree,
    "cycad_palm": cycad_palm, "jungle_fern": jungle_fern, "shrub_round": shrub_round,
    "glowcap_cluster": glowcap_cluster, "fire_hydrant": fire_hydrant, "trash_bin": trash_bin,
    "bus_stop": bus_stop, "lantern_bench": lantern_bench, "vegas_slot_machine": vegas_slot_machine,
    "lantern_post": lantern_post, "mailbox": mailbox, "newspaper_box": newspaper_box, "cafe_table": cafe_table,
    "planter_flowers": planter_flowers, "beach_lounger": beach_lounger, "surf_board": surf_board,
    "rubble_pile": rubble_pile, "driftwood": driftwood, "vegas_showgirl_statue": vegas_showgirl_statue,
    "street_shrine": street_shrine, "flower_cart": flower_cart, "noodle_cart": noodle_cart,
    "parking_meter": parking_meter, "phone_booth": phone_booth, "vending_machine": vending_machine,
    "bird_of_paradise": bird_of_paradise,
}


def prop_model():
    return Model({slot: look(name) for slot, name in PROP_MATERIALS.items()})


def yorling_doll(m):
    m.ball("doll", (0, 0, 15), (12, 10, 15))
    m.ball("doll", (0, 0, 36), (9, 9, 9))
    for x in (-6, 6):
        m.cone("doll", (x, 0, 42), 3, 6, sides=4)


def stunt_ramp():
    """The ramp and its hull: a wedge rising along +X, centred across Y."""
    run, width, height = RAMP_SIZE
    wedge = [(0, 0), (run, 0), (run, height)]
    model = prop_model()
    model.prism("ramp", wedge, "y", -width / 2, width / 2)
    hull = Geometry()
    hull.prism(None, wedge, "y", -width / 2, width / 2)
    return model.static_glb("stunt_ramp", hull)


def _prop_file(name):
    return f"Content/Props/{name}/StaticMeshes/{name}.glb"


def prop_files():
    files = {}
    for name, build in list(PROPS.items()) + [("yorling_doll", yorling_doll)]:
        model = prop_model()
        build(model)
        files[_prop_file(name)] = model.static_glb(name)
    files[_prop_file("stunt_ramp")] = stunt_ramp()
    return files
