"""Vehicles: the traffic and test cars and the hangar's aircraft, front at +X, length along X, on Z = 0.

Every slot's material is an instance of M_YorlCity, so a wreck can darken all of them.
"""

from dataclasses import dataclass

from .materials import look
from .meshes import Model

WHEEL_RADIUS = 34
WHEEL_WIDTH = 26
RIDE = 28  # cm from the ground to the underside of the body


@dataclass(frozen=True)
class Car:
    paint: str
    length: float
    width: float
    height: float
    cabin: tuple = (0.28, 0.72)  # rear and front end of the cabin, as shares of the length from the back
    kind: str = ""  # pickup, open (no roof), taxi (roof sign), police (light bar)


CARS = {
    "car_sedan": Car("MI_Car_blue", 460, 180, 145), "car_compact": Car("MI_Car_green", 380, 170, 150, (0.2, 0.7)),
    "car_coupe": Car("MI_Car_red", 440, 180, 130, (0.3, 0.65)),
    "car_luxury": Car("MI_Car_black", 520, 190, 145, (0.25, 0.7)),
    "taxi_cab": Car("MI_Car_yellow", 470, 180, 150, kind="taxi"),
    "car_truck": Car("MI_Car_white", 530, 200, 185, (0.45, 0.75), "pickup"),
    "car_sports": Car("MI_Car_orange", 430, 185, 120, (0.3, 0.62)),
    "car_convertible": Car("MI_Car_teal", 450, 180, 115, (0.3, 0.62), "open"),
    "police_cruiser": Car("MI_Car_white", 480, 185, 150, kind="police"),
    "car_supercar": Car("MI_Car_red", 450, 195, 112, (0.32, 0.6)),
}

# Aircraft: paint, length (cm), helicopter or aeroplane.
AIRCRAFT = {
    "heli_light": ("MI_Car_orange", 900, "heli"), "heli_cargo": ("MI_Car_olive", 1500, "heli"),
    "plane_light": ("MI_Car_white", 900, "plane"), "plane_cargo": ("MI_Car_grey", 2000, "plane"),
}


def _model(paint):
    slots = {"body": paint, "glass": "MI_Car_glass", "tyre": "MI_Car_tyre", "chrome": "MI_Car_chrome",
             "light": "MI_Car_light", "beacon": "MI_Car_beacon"}
    return Model({slot: look(name) for slot, name in slots.items()})


def car_model(car):
    m = _model(car.paint)
    half_l, half_w = car.length / 2, car.width / 2
    waist = RIDE + (car.height - RIDE) * 0.5
    m.block("body", (-half_l, -half_w, RIDE), (half_l, half_w, waist))
    rear, front = (-half_l + car.length * s for s in car.cabin)
    top = car.height - 6
    if car.kind == "open":
        m.prism("glass", [(front - 10, waist), (front, waist), (front - 35, top - 20), (front - 40, top - 20)], "y",
                -half_w + 10, half_w - 10)
    else:
        m.prism("glass", [(rear, waist), (front, waist), (front - 45, top), (rear + 25, top)], "y",
                -half_w + 8, half_w - 8)
        m.block("body", (rear + 25, -half_w + 12, top), (front - 45, half_w - 12, car.height))
    if car.kind == "pickup":
        m.block("body", (-half_l, -half_w, waist), (rear - 10, -half_w + 8, waist + 35))
        m.block("body", (-half_l, half_w - 8, waist), (rear - 10, half_w, waist + 35))
    if car.kind == "taxi":
        m.block("light", (-25, -30, car.height), (25, 30, car.height + 22))
    if car.kind == "police":
        m.block("beacon", (-15, -60, car.height), (15, 60, car.height + 14))
    for x in (-half_l + 80, half_l - 80):
        for y in (-half_w + WHEEL_WIDTH / 2, half_w - WHEEL_WIDTH / 2):
            m.cylinder("tyre", (x, WHEEL_RADIUS), WHEEL_RADIUS, y - WHEEL_WIDTH / 2, y + WHEEL_WIDTH / 2, "y")
    for y in (-half_w + 30, half_w - 30):
        m.block("light", (half_l - 2, y - 20, waist - 25), (half_l + 3, y + 20, waist - 8))
    m.block("chrome", (half_l - 5, -half_w + 5, RIDE), (half_l + 5, half_w - 5, RIDE + 18))
    m.block("chrome", (-half_l - 5, -half_w + 5, RIDE), (-half_l + 5, half_w - 5, RIDE + 18))
    return m


def heli_model(paint, length):
    m = _model(paint)
    k = length / 900
    m.ball("body", (150 * k, 0, 170 * k), (190 * k, 110 * k, 120 * k))
    m.ball("glass", (260 * k, 0, 185 * k), (100 * k, 85 * k, 80 * k))
    m.cylinder("body", (0, 200 * k), 28 * k, -450 * k, 0, "x", sides=6)
    m.block("body", (-450 * k, -6 * k, 200 * k), (-390 * k, 6 * k, 320 * k))
    m.cylinder("chrome", (150 * k, 0), 12 * k, 290 * k, 320 * k, sides=6)
    m.block("tyre", (150 * k - 420 * k, -14 * k, 320 * k), (150 * k + 420 * k, 14 * k, 328 * k))
    m.block("tyre", (150 * k - 14 * k, -420 * k, 320 * k), (150 * k + 14 * k, 420 * k, 328 * k))
    for y in (-90 * k, 90 * k):
        m.cylinder("chrome", (y, 8 * k), 7 * k, 0, 330 * k, "x", sides=5)
        m.block("chrome", (140 * k, y - 4 * k, 8 * k), (150 * k, y + 4 * k, 60 * k))
    return m


def plane_model(paint, length):
    m = _model(paint)
    k = length / 900
    half = length / 2
    m.cylinder("body", (0, 150 * k), 70 * k, -half, half - 90 * k, "x", sides=8)
    m.ball("glass", (half - 100 * k, 0, 170 * k), (90 * k, 60 * k, 60 * k))
    m.block("body", (-20 * k, -440 * k, 175 * k), (110 * k, 440 * k, 190 * k))
    m.block("body", (-half, -160 * k, 170 * k), (-half + 80 * k, 160 * k, 180 * k))
    m.block("body", (-half, -6 * k, 180 * k), (-half + 90 * k, 6 * k, 330 * k))
    m.block("chrome", (half - 20 * k, -90 * k, 100 * k), (half - 14 * k, 90 * k, 200 * k))
    for x, y in ((half - 200 * k, 0), (0, -90 * k), (0, 90 * k)):
        m.cylinder("tyre", (x, 28 * k), 28 * k, y - 10 * k, y + 10 * k, "y")
        m.block("chrome", (x - 4 * k, y - 4 * k, 28 * k), (x + 4 * k, y + 4 * k, 90 * k))
    return m


def vehicle_files():
    files = {}
    models = {name: car_model(car) for name, car in CARS.items()}
    for name, (paint, length, kind) in AIRCRAFT.items():
        models[name] = (heli_model if kind == "heli" else plane_model)(paint, length)
    for name, model in models.items():
        files[f"Content/Vehicles/{name}/StaticMeshes/{name}.glb"] = model.static_glb(name)
    return files
