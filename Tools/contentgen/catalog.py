"""catalog.json: weapons, market items, dealer cars, jobs, education steps and the air fares."""

import math

# The weapon ids the game's ballistics know. Fists cost nothing (never sold); melee weapons hold no rounds.
WEAPONS = {
    "fists": {"name": "FISTS", "cost": 0, "ammoMax": 0, "dmg": 9},
    "shank": {"name": "SHANK", "cost": 180, "ammoMax": 0, "dmg": 24},
    "pistol": {"name": "PISTOL", "cost": 900, "ammoMax": 72, "dmg": 18},
    "smg": {"name": "SMG", "cost": 2600, "ammoMax": 240, "dmg": 11},
    "shotgun": {"name": "SHOTGUN", "cost": 3400, "ammoMax": 48, "dmg": 13},
    "rifle": {"name": "RIFLE", "cost": 5800, "ammoMax": 120, "dmg": 34},
    "drum": {"name": "DRUM GUN", "cost": 7900, "ammoMax": 300, "dmg": 14},
    "lmg": {"name": "LMG", "cost": 14500, "ammoMax": 400, "dmg": 21},
    "bazooka": {"name": "BAZOOKA", "cost": 28000, "ammoMax": 10, "dmg": 160},
}

ITEMS = {
    "medkit": {"label": "MEDKIT", "desc": "Gauze, tape and a shot of something strong.", "kind": "heal",
               "price": 250},
    "bandage": {"label": "BANDAGE ROLL", "desc": "Cheap, quick, better than nothing.", "kind": "heal",
                "price": 60},
    "energy_drink": {"label": "VOLT CAN", "desc": "Tastes like a battery. Works like one too.", "kind": "food",
                     "price": 25},
    "sandwich": {"label": "DELI SANDWICH", "desc": "Two days old. Still the best in town.", "kind": "food",
                 "price": 15},
    "lockpick": {"label": "LOCKPICK SET", "desc": "For doors that forgot your name.", "kind": "tool",
                 "price": 400},
    "body_armor": {"label": "BODY ARMOR", "desc": "A vest of plates. Heavy, hot and worth it.", "kind": "armor",
                   "price": 1800},
    "fishing_bait": {"label": "BAIT TIN", "desc": "Worms in a tin. The fish love them.", "kind": "tool",
                     "price": 20},
    "cigarettes": {"label": "CIGARETTES", "desc": "A pack of Harbor Reds.", "kind": "goods", "price": 12},
    "watch": {"label": "GOLD WATCH", "desc": "Stopped at a quarter past three. Still gold.", "kind": "goods",
              "price": 900},
    "phone_card": {"label": "PHONE CARD", "desc": "Twenty minutes to anywhere.", "kind": "goods", "price": 30},
}

# The dealer's models. One model is priced by its resale value alone (price 0: it sells at twice that).
CARS = {
    "car_compact": {"sellValue": 2600, "label": "COMPACT", "price": 5200, "accel": 260, "maxSpeed": 430,
                    "turn": 2.6},
    "car_sedan": {"sellValue": 4200, "label": "SEDAN", "price": 0, "accel": 280, "maxSpeed": 470, "turn": 2.3},
    "car_coupe": {"sellValue": 6500, "label": "COUPE", "price": 13000, "accel": 320, "maxSpeed": 520,
                  "turn": 2.4},
    "car_truck": {"sellValue": 7200, "label": "PICKUP TRUCK", "price": 14400, "accel": 240, "maxSpeed": 440,
                  "turn": 1.9},
    "car_convertible": {"sellValue": 11000, "label": "CONVERTIBLE", "price": 22000, "accel": 340,
                        "maxSpeed": 560, "turn": 2.4},
    "car_luxury": {"sellValue": 19000, "label": "LUXURY SEDAN", "price": 38000, "accel": 330, "maxSpeed": 580,
                   "turn": 2.1},
    "car_sports": {"sellValue": 32000, "label": "SPORTS CAR", "price": 64000, "accel": 420, "maxSpeed": 660,
                   "turn": 2.7},
    "car_supercar": {"sellValue": 90000, "label": "SUPERCAR", "price": 180000, "accel": 520, "maxSpeed": 760,
                     "turn": 2.8},
}

# Jobs name the building types where they are worked; every type exists in some city.
JOBS = {
    "dishwasher": {"prisonOnly": False, "name": "DISHWASHER", "minEdu": 0, "payPerSec": 0.8,
                   "buildingTypes": ["diner", "inn", "bakery"]},
    "shelf_stacker": {"prisonOnly": False, "name": "SHELF STACKER", "minEdu": 0, "payPerSec": 1.0,
                      "buildingTypes": ["general_store", "market_hall", "trading_post", "gas_station"]},
    "dock_hand": {"prisonOnly": False, "name": "DOCK HAND", "minEdu": 0, "payPerSec": 1.3,
                  "buildingTypes": ["warehouse", "desert_warehouse"]},
    "bellhop": {"prisonOnly": False, "name": "BELLHOP", "minEdu": 1, "payPerSec": 1.6,
                "buildingTypes": ["hotel_grand", "vegas_motel", "motel"]},
    "ranger": {"prisonOnly": False, "name": "PARK RANGER", "minEdu": 1, "payPerSec": 1.8,
               "buildingTypes": ["ranger_camp"]},
    "mechanic": {"prisonOnly": False, "name": "MECHANIC", "minEdu": 1, "payPerSec": 2.2,
                 "buildingTypes": ["car_shop", "car_dealer"]},
    "librarian": {"prisonOnly": False, "name": "LIBRARIAN", "minEdu": 2, "payPerSec": 2.4,
                  "buildingTypes": ["library", "museum"]},
    "bank_teller": {"prisonOnly": False, "name": "BANK TELLER", "minEdu": 2, "payPerSec": 2.8,
                    "buildingTypes": ["bank"]},
    "croupier": {"prisonOnly": False, "name": "CROUPIER", "minEdu": 2, "payPerSec": 3.2,
                 "buildingTypes": ["casino_palace", "oldvegas_casino"]},
    "nurse": {"prisonOnly": False, "name": "NURSE", "minEdu": 3, "payPerSec": 3.8,
              "buildingTypes": ["clinic", "hospital"]},
    "broker": {"prisonOnly": False, "name": "STOCK BROKER", "minEdu": 3, "payPerSec": 6.0,
               "buildingTypes": ["stock_exchange", "skyscraper_glass", "skyscraper_brick"]},
}

# Step 0 is where everyone starts; it is never studied.
EDU = [
    {"name": "STREET SMARTS", "studyTime": 0, "tuition": 0},
    {"name": "HIGH SCHOOL DIPLOMA", "studyTime": 90, "tuition": 600},
    {"name": "TRADE CERTIFICATE", "studyTime": 180, "tuition": 2500},
    {"name": "COLLEGE DEGREE", "studyTime": 360, "tuition": 9000},
]

# Where each city lies on the map of the country, in hundreds of miles; the fare follows the distance.
PLACES = {
    "zaziroradoz": (0, 0), "florida": (9, 6), "burbs": (1, -1), "theflats": (2, 1), "route66": (-8, 1),
    "vegas": (-12, 0), "oldvegas": (-12, -1), "vegas_outskirts": (-11, 1), "yorlwood": (-15, 2),
    "lostvalley": (-6, -5), "wildwood": (-3, -6), "oceana": (6, 10), "cove": (3, -3), "loophollow": (-2, 2),
    "freeway": (4, 2), "highway": (-5, 3), "openwater": (8, -6), "thedeep": (11, -8),
}


def fare(origin, destination):
    ax, ay = PLACES[origin]
    bx, by = PLACES[destination]
    return 300 + 50 * round(math.hypot(ax - bx, ay - by) * 3.2)


def catalog(map_ids):
    fares = {a: {b: fare(a, b) for b in map_ids if b != a} for a in map_ids}
    return {"weapons": WEAPONS, "items": ITEMS, "cars": CARS, "jobs": JOBS, "edu": EDU, "fares": fares}
