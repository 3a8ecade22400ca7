"""The eighteen cities, in the order of the game's city table.

Each city is authored as terrain first (sea, beaches, sand, meadows), then straight road bands with their
sidewalks and crossings, then the named buildings. Ten cities are lot cities: the game lays sidewalks, lots
and block fill there itself and kit buildings stand on the lots, so their named buildings are the services
and landmarks only. The other eight are authored down to their plazas.
"""

from .buildings import (airport, bank, clinic, dealer, exchange, gunsmith, hospital, library, market,
                        property_, recipe)
from .plan import CityPlan
from .tiles import GRASS, MEADOW, PAVEMENT, SAND, WATER


def grid(plan, horizontal, vertical):
    """Adds roads: horizontal = [(name, y, width, x0, x1)], vertical = [(name, x, width, y0, y1)]."""
    for name, y, width, x0, x1 in horizontal:
        plan.hroad(name, y, width, x0, x1)
    for name, x, width, y0, y1 in vertical:
        plan.vroad(name, x, width, y0, y1)


def build(plan, recipes, spawn):
    plan.lay_roads()
    plan.add_buildings(recipes)
    plan.set_spawn(*spawn)
    return plan


# ---- 0: the start city, a harbour capital ----------------------------------------------------------------


def zaziroradoz():
    p = CityPlan("zaziroradoz", "ZAZIRORADOZ", 192, 160, GRASS)
    p.shore("east", 26, SAND, wobble=1.5)
    p.shore("east", 22, WATER, wobble=1.5)
    xs = [12, 34, 56, 78, 100, 122, 144]
    grid(p,
         [("Ferry Street", 14, 2, 2, 165), ("Mint Street", 36, 2, 2, 165), ("Crown Boulevard", 60, 3, 0, 167),
          ("Lantern Row", 84, 2, 2, 165), ("Tallow Street", 106, 2, 2, 165), ("Quay Road", 130, 2, 2, 165),
          ("Airport Road", 152, 2, 2, 120)],
         [(f"{n} Street", x, 2, 2, 131) for n, x in zip(
             ("Gate", "Candle", "Weaver", "Crown", "Bellow", "Saltpan", "Rope"), xs)]
         + [("Harbor Drive", 163, 2, 2, 157), ("Field Lane", 12 + 1, 1, 132, 157)])
    recipes = [
        gunsmith("Kessler & Daughter Arms", near=(86, 60)),
        clinic("Saint Ottilie Clinic", near=(96, 84)),
        market("market_hall", "Crown Market Hall", near=(66, 84), size=(8, 5)),
        dealer("car_dealer", "Harbor Motors", near=(112, 60)),
        airport("Zaziroradoz Crown Airport", (26, 10), at=("Airport Road", 24)),
        exchange("The Exchange on Tallow", near=(60, 106)),
        recipe("stock_exchange", "Stock Exchange", "Zaziroradoz Bourse", (8, 6), "stocks", "Stock Exchange",
             near=(104, 36)),
        bank("First Crown Bank", near=(116, 84)),
        recipe("inn", "Inn", "The Tarred Gull", (5, 4), "", "Inn", 64000, 0, 14, near=(150, 130)),
        recipe("bakery", "Bakery", "Muder's Oven", (4, 3), "shop", "Bakery", 38000, 0, 8, near=(44, 84)),
        recipe("hotel_grand", "Hotel", "Grand Crown Hotel", (10, 8), "", "Hotel", 420000, 0, 70,
             near=(74, 36)),
        recipe("strap_boutique", "Boutique", "Strap & Buckle", (4, 3), "shop", "Boutique", 52000, 0, 11,
             near=(30, 60)),
        recipe("theater", "Theater", "The Lantern Theater", (8, 5), "", "Theater", near=(130, 106)),
        recipe("museum", "Museum", "Museum of the Harbor", (9, 6), "", "Museum", near=(24, 106)),
        library("Crown Public Library", near=(44, 36)),
        recipe("council_hall", "Council Hall", "Zaziroradoz Council Hall", (9, 7), "", "Council",
             near=(88, 14)),
        recipe("skyscraper_glass", "Tower", "Meridian Glass Tower", (7, 7), "", "Offices", 900000, 0, 150,
             near=(124, 36)),
        recipe("skyscraper_brick", "Tower", "Old Brick Tower", (6, 6), "", "Offices", 650000, 0, 110,
             near=(26, 14)),
        hospital("Harbor General Hospital", near=(140, 84)),
        recipe("butcher", "Butcher", "Ferro the Butcher", (4, 3), "butcher", "Butcher", near=(54, 130)),
        recipe("diner", "Diner", "Quayside Diner", (4, 3), "", "Diner", 30000, 0, 7, near=(120, 130)),
        recipe("warehouse", "Warehouse", "Salt Quay Warehouse", (8, 5), "", "Warehouse", 120000, 0, 20,
             near=(150, 106)),
        property_("apartment_block", "Apartments", "Weaver Street Flats", (6, 5), 180000, 30, near=(60, 14)),
        property_("townhouse", "Townhouse", "Candle Row House", (3, 3), 90000, 15, near=(40, 106)),
        recipe("general_store", "Store", "Bellow Corner Store", (4, 3), "shop", "Store", near=(102, 130)),
    ]
    return build(p, recipes, (90, 59))


# ---- 1-8: the lot cities -----------------------------------------------------------------------------


def florida():
    p = CityPlan("florida", "FLORIDA", 176, 144, GRASS)
    p.shore("south", 38, SAND, wobble=1.0)
    p.shore("east", 24, SAND, wobble=1.0)
    p.shore("south", 30, WATER, wobble=2.0)
    p.shore("east", 18, WATER, wobble=2.0)
    xs = [14, 36, 58, 80, 102, 124, 146]
    grid(p,
         [("Palm Avenue", 16, 2, 0, 152), ("Coral Way", 38, 2, 2, 152), ("Gulf Street", 60, 2, 2, 152),
          ("Mango Street", 80, 2, 2, 152), ("Ocean Drive", 100, 3, 0, 152)],
         [(f"{n} Street", x, 2, 16, 102) for n, x in zip(
             ("Heron", "Egret", "Pelican", "Tarpon", "Marlin", "Snapper", "Grouper"), xs)]
         + [("Causeway Road", 68, 1, 0, 39)])
    recipes = [
        airport("Gulf Coast Airport", (18, 9), at=("Palm Avenue", 86)),
        gunsmith("Tarpon Tackle & Arms", near=(30, 60)),
        clinic("Palm Shore Clinic", near=(96, 80)),
        market("general_store", "Mango Street Grocer", near=(50, 80), service="shop", label="Grocer"),
        dealer("car_shop", "Sunshine Car Shop", near=(120, 60)),
        recipe("desert_warehouse", "Warehouse", "Pelican Freight Warehouse", (9, 6), "", "Warehouse",
             160000, 0, 24, near=(140, 38)),
        recipe("inn", "Inn", "The Salt Heron Inn", (5, 4), "", "Inn", 70000, 0, 15, near=(70, 100)),
        recipe("hotel_grand", "Hotel", "Coral Palms Resort", (10, 7), "", "Hotel", 460000, 0, 75,
             near=(110, 100)),
        library("Florida Beach Library", near=(40, 38)),
        bank("Gulf Savings Bank", near=(74, 60)),
        exchange("The Bait Shop Exchange", near=(24, 100)),
    ]
    return build(p, recipes, (64, 99))


def burbs():
    p = CityPlan("burbs", "THE BURBS", 160, 160, GRASS)
    xs = [12, 44, 76, 108, 140]
    grid(p,
         [("Elm Street", 12, 2, 0, 159), ("Birch Lane", 40, 2, 4, 150), ("Maple Parkway", 68, 3, 0, 159),
          ("Oak Crescent", 98, 2, 4, 150), ("Willow Way", 126, 2, 4, 150), ("Cedar Road", 150, 2, 4, 150)],
         [(f"{n} Drive", x, 2, 4, 155) for n, x in zip(("Aspen", "Poplar", "Linden", "Alder", "Hazel"), xs)])
    recipes = [
        airport("Burbs Municipal Airfield", (16, 8), at=("Cedar Road", 52)),
        gunsmith("Hometown Sporting Goods", near=(60, 68)),
        clinic("Family Care Clinic", near=(92, 98)),
        market("general_store", "Parkway Supermarket", near=(30, 68), size=(8, 5), service="shop",
               label="Supermarket"),
        dealer("car_dealer", "Maple Motors", near=(124, 68)),
        library("Linden Branch Library", near=(60, 40)),
        bank("Burbs Community Bank", near=(92, 40)),
        recipe("diner", "Diner", "Sunny Side Diner", (4, 3), "", "Diner", 34000, 0, 7, near=(28, 98)),
        recipe("school", "School", "Alder Park School", (10, 6), "", "School", near=(124, 126)),
    ]
    return build(p, recipes, (80, 67))


def theflats():
    p = CityPlan("theflats", "THE FLATS", 144, 128, GRASS)
    p.scatter(14, SAND, 7, only={GRASS})
    xs = [16, 40, 64, 88, 112]
    grid(p,
         [("Dust Road", 20, 2, 2, 141), ("Flats Highway", 64, 3, 0, 143), ("Gravel Street", 42, 2, 2, 130),
          ("Tin Street", 88, 2, 2, 130), ("Rail Street", 110, 2, 2, 130)],
         [(f"{n} Avenue", x, 2, 8, 124) for n, x in zip(("First", "Second", "Third", "Fourth", "Fifth"), xs)])
    recipes = [
        airport("Flats Landing Strip", (16, 7), at=("Rail Street", 70)),
        gunsmith("Cheap Iron", near=(30, 64)),
        clinic("Flats Free Clinic", near=(76, 88), fee=0),
        market("general_store", "Dollar Depot", near=(52, 42), service="shop", label="Store"),
        dealer("car_dealer", "Rust Bucket Autos", near=(100, 64)),
        exchange("The Pawn Exchange", near=(28, 88)),
        recipe("desert_warehouse", "Warehouse", "Flats Scrap Warehouse", (8, 5), "", "Warehouse",
             90000, 0, 14, near=(124, 42)),
        recipe("diner", "Diner", "Grease Spot Diner", (4, 3), "", "Diner", 26000, 0, 6, near=(76, 20)),
        library("Flats Reading Room", near=(100, 110), size=(5, 4)),
        bank("Flats Credit Union", near=(52, 110), size=(5, 4)),
    ]
    return build(p, recipes, (56, 63))


def route66():
    p = CityPlan("route66", "ROUTE 66", 224, 96, SAND)
    p.scatter(18, GRASS, 5, only={SAND})
    p.blob(190, 12, 5, 24, WATER, power=2.0, wobble=0.1)  # a dry wash, drivable in this desert
    xs = [72, 96, 120, 146]
    grid(p,
         [("Route 66", 46, 3, 0, 223), ("Mesa Street", 24, 2, 66, 152), ("Depot Street", 70, 2, 66, 152)],
         [(f"{n} Street", x, 2, 10, 86) for n, x in zip(("Cactus", "Coyote", "Sage", "Yucca"), xs)]
         + [("Wash Road", 190, 2, 48, 94)])
    recipes = [
        airport("Route 66 Airstrip", (16, 7), at=("Route 66", 16)),
        recipe("gas_station", "Gas Station", "Last Chance Gas", (6, 3), "shop", "Gas", 60000, 0, 12,
             near=(160, 46)),
        recipe("diner", "Diner", "Mother Road Diner", (5, 3), "", "Diner", 32000, 0, 7, near=(86, 46)),
        recipe("vegas_motel", "Motel", "Starlite Motor Court", (8, 4), "", "Motel", 110000, 0, 18,
             near=(110, 46)),
        dealer("car_shop", "Chrome Ranch Car Shop", near=(132, 70)),
        recipe("desert_warehouse", "Warehouse", "Depot Freight", (8, 5), "", "Warehouse", 80000, 0, 12,
             near=(84, 70)),
        recipe("trading_post", "Trading Post", "Painted Mesa Trading Post", (6, 4), "shop", "Trading Post",
             near=(108, 24)),
        gunsmith("Sidewinder Guns", near=(136, 24)),
        clinic("Route 66 Clinic", near=(80, 24)),
        library("Depot Street Library", near=(108, 70), size=(5, 4)),
    ]
    return build(p, recipes, (100, 45))


def vegas():
    p = CityPlan("vegas", "THE STRIP", 176, 176, SAND)
    p.scatter(8, GRASS, 4, only={SAND})
    xs = [16, 52, 88, 124, 160]
    grid(p,
         [("Desert Inn Road", 20, 2, 0, 175), ("Flamingo Road", 52, 2, 4, 172), ("The Strip", 88, 3, 0, 175),
          ("Tropicana Avenue", 124, 2, 4, 172), ("Sunset Road", 156, 2, 4, 172)],
         [(f"{n} Boulevard", x, 2, 4, 172) for n, x in zip(("Paradise", "Koval", "Audrie", "Duke", "Reno"), xs)])
    recipes = [
        recipe("casino_palace", "Casino", "The Golden Palace Casino", (14, 10), "casino", "Casino", near=(34, 88)),
        recipe("oldvegas_casino", "Casino", "Lucky Horseshoe", (10, 8), "casino", "Casino", near=(106, 88)),
        recipe("vegas_motel", "Motel", "Neon Nights Motel", (8, 4), "", "Motel", 140000, 0, 22, near=(70, 124)),
        recipe("hotel_grand", "Hotel", "The Mirage Grand", (12, 9), "", "Hotel", 780000, 0, 120, near=(142, 88)),
        airport("Vegas International", (22, 9), at=("Sunset Road", 60)),
        gunsmith("Strip Gun Range", near=(34, 52)),
        clinic("Desert Springs Clinic", near=(106, 52)),
        market("general_store", "All-Night Mart", near=(70, 52), service="shop", label="Store"),
        dealer("car_dealer", "High Roller Motors", near=(142, 124)),
        bank("Silver State Bank", near=(34, 124)),
        exchange("The Chip Exchange", near=(106, 124)),
        recipe("theater", "Theater", "The Showroom", (8, 5), "", "Theater", near=(70, 20)),
        recipe("chapel", "Chapel", "Little Neon Chapel", (4, 3), "", "Chapel", 48000, 0, 10, near=(142, 20)),
    ]
    return build(p, recipes, (70, 87))


def oldvegas():
    p = CityPlan("oldvegas", "OLD VEGAS", 144, 128, SAND)
    xs = [12, 32, 52, 72, 92, 112, 132]
    grid(p,
         [("Ogden Avenue", 14, 2, 0, 143), ("Carson Avenue", 34, 2, 2, 141), ("Fremont Street", 54, 3, 0, 143),
          ("Bridger Avenue", 76, 2, 2, 141), ("Clark Avenue", 96, 2, 2, 141), ("Garces Avenue", 116, 2, 2, 141)],
         [(f"{n} Street", x, 2, 2, 97 if x in (52, 72) else 125) for n, x in zip(
             ("Main", "First", "Casino", "Third", "Fourth", "Las Vegas", "Sixth"), xs)])
    recipes = [
        recipe("oldvegas_casino", "Casino", "The Golden Nugget Hall", (10, 8), "casino", "Casino", near=(40, 54)),
        recipe("oldvegas_casino", "Casino", "Four Aces", (8, 6), "casino", "Casino", near=(80, 54)),
        recipe("vegas_motel", "Motel", "El Cortez Motor Inn", (7, 4), "", "Motel", 90000, 0, 15, near=(100, 76)),
        airport("Old Vegas Airfield", (20, 7), at=("Garces Avenue", 44)),
        gunsmith("Fremont Firearms", near=(120, 54)),
        clinic("Downtown Clinic", near=(60, 76)),
        market("general_store", "Fremont Five and Dime", near=(20, 76), service="shop", label="Store"),
        dealer("car_dealer", "Glitter Gulch Autos", near=(100, 34)),
        bank("Pioneer Bank", near=(60, 34), size=(5, 5)),
        exchange("The Pawn Exchange", near=(20, 34)),
        library("Clark County Library", near=(100, 96), size=(5, 4)),
    ]
    return build(p, recipes, (60, 53))


def vegas_outskirts():
    p = CityPlan("vegas_outskirts", "VEGAS OUTSKIRTS", 176, 128, SAND)
    p.scatter(20, GRASS, 5, only={SAND})
    xs = [24, 60, 96, 132]
    grid(p,
         [("Outskirts Highway", 60, 3, 0, 175), ("Dune Road", 30, 2, 20, 150), ("Salt Flat Road", 92, 2, 20, 150)],
         [(f"{n} Road", x, 2, 16, 110) for n, x in zip(("Mesquite", "Creosote", "Joshua", "Gypsum"), xs)]
         + [("Quarry Track", 164, 1, 2, 125)])
    recipes = [
        airport("Outskirts Cargo Strip", (18, 8), at=("Salt Flat Road", 66)),
        recipe("desert_warehouse", "Warehouse", "Dry Lake Storage", (10, 6), "", "Warehouse", 95000, 0, 14,
             near=(112, 60)),
        recipe("trailer_park", "Trailer Park", "Sandy Acres Trailer Park", (9, 5), "", "Trailers",
             70000, 0, 10, near=(40, 30)),
        dealer("car_shop", "Dust Devil Car Shop", near=(76, 60)),
        recipe("vegas_motel", "Motel", "Mirage-Lite Motel", (7, 4), "", "Motel", 60000, 0, 9, near=(40, 60)),
        recipe("trading_post", "Trading Post", "Gypsum Trading Post", (6, 4), "shop", "Trading Post",
             near=(112, 30)),
        gunsmith("Outskirts Ammo Barn", near=(76, 30)),
        clinic("Desert Rescue Clinic", near=(112, 92)),
        recipe("diner", "Diner", "Tumbleweed Diner", (4, 3), "", "Diner", 24000, 0, 5, near=(144, 60)),
    ]
    return build(p, recipes, (90, 59))


def yorlwood():
    p = CityPlan("yorlwood", "YORLWOOD", 176, 160, GRASS)
    p.scatter(6, MEADOW, 8, only={GRASS})
    xs = [14, 38, 62, 86, 110, 134, 158]
    grid(p,
         [("Hollyoak Road", 16, 2, 2, 173), ("Vine Street", 44, 2, 2, 173), ("Sunset Avenue", 72, 3, 0, 175),
          ("Studio Row", 100, 2, 2, 173), ("Canyon Drive", 128, 2, 2, 173), ("Reel Lane", 150, 2, 2, 173)],
         [(f"{n} Street", x, 2, 2, 157) for n, x in zip(
             ("Gower", "Cahuenga", "Highland", "Orange", "La Brea", "Fairfax", "Crescent"), xs)])
    recipes = [
        airport("Yorlwood Burbank Field", (18, 8), at=("Reel Lane", 66)),
        gunsmith("Prop Gun Armory", near=(50, 72)),
        clinic("Canyon Clinic", near=(98, 100)),
        market("market_hall", "Farmers Market Hall", near=(26, 100), size=(8, 5)),
        dealer("car_dealer", "Starlet Motors", near=(122, 72)),
        recipe("film_studio", "Studio", "Yorlwood Pictures Lot", (14, 10), "", "Studio", near=(74, 128)),
        recipe("theater", "Theater", "The Chinese Palace Theater", (8, 5), "", "Theater", near=(74, 72)),
        recipe("hotel_grand", "Hotel", "Hollyoak Roosevelt", (10, 8), "", "Hotel", 520000, 0, 85, near=(122, 44)),
        library("Yorlwood Central Library", near=(26, 44)),
        bank("Studio City Bank", near=(98, 44)),
        exchange("The Casting Exchange", near=(146, 100)),
    ]
    return build(p, recipes, (40, 71))


# ---- 9-10: the wild valleys ----------------------------------------------------------------------------


def lostvalley():
    p = CityPlan("lostvalley", "THE LOST VALLEY", 160, 160, MEADOW)
    p.scatter(26, GRASS, 9, only={MEADOW})
    p.scatter(10, SAND, 5, only={MEADOW, GRASS})
    grid(p,
         [("Valley Road", 80, 2, 0, 159), ("Camp Lane", 62, 2, 52, 110), ("Fossil Lane", 100, 2, 52, 110)],
         [("Ridge Track", 30, 1, 0, 159), ("Ranger Road", 56, 2, 58, 104), ("Spring Road", 106, 2, 58, 104),
          ("Canyon Track", 134, 1, 20, 150)])
    for x0, y0, x1, y1 in ((60, 66, 103, 68), (60, 92, 103, 94)):
        p.fill(x0, y0, x1, y1, PAVEMENT)  # camp squares behind the lanes
    recipes = [
        recipe("ranger_camp", "Ranger Camp", "Lost Valley Ranger Station", (8, 5), "market", "Rangers",
             near=(80, 80)),
        recipe("trading_post", "Trading Post", "Bonepicker Trading Post", (6, 4), "shop", "Trading Post",
             near=(66, 62)),
        airport("Valley Airstrip", (16, 6), at=("Valley Road", 112)),
        clinic("Field Clinic", near=(92, 62), size=(4, 3)),
        gunsmith("Big Game Outfitters", near=(66, 100)),
        recipe("museum", "Museum", "Museum of the Thunder Lizards", (9, 6), "", "Museum", near=(90, 100)),
        recipe("inn", "Lodge", "Fernhollow Lodge", (5, 4), "", "Lodge", 76000, 0, 12, near=(16, 80)),
    ]
    return build(p, recipes, (74, 79))


def wildwood():
    p = CityPlan("wildwood", "THE WILDWOOD", 160, 144, MEADOW)
    p.scatter(30, GRASS, 8, only={MEADOW})
    grid(p,
         [("Timber Road", 30, 2, 0, 159), ("Mill Street", 54, 2, 44, 116), ("Hollow Road", 110, 1, 10, 150)],
         [("Wildwood Way", 50, 2, 0, 143), ("Sawdust Lane", 80, 2, 24, 60), ("Creek Track", 112, 1, 24, 130)])
    p.fill(54, 40, 78, 42, PAVEMENT)
    recipes = [
        recipe("ranger_camp", "Ranger Camp", "Wildwood Ranger Post", (6, 4), "market", "Rangers", near=(64, 54)),
        recipe("trading_post", "Trading Post", "Pinecone Trading Post", (6, 4), "shop", "Trading Post",
             near=(96, 54)),
        recipe("sawmill", "Sawmill", "Old Creek Sawmill", (10, 6), "", "Sawmill", 130000, 0, 18, near=(96, 30)),
        airport("Wildwood Bush Strip", (14, 6), at=("Hollow Road", 60)),
        clinic("Forest Aid Clinic", near=(30, 30), size=(4, 3)),
        gunsmith("Trapper's Guns", near=(64, 30)),
        recipe("inn", "Lodge", "The Mossy Log", (5, 4), "", "Lodge", 68000, 0, 11, near=(130, 30)),
        library("Wildwood Book Cabin", near=(30, 110), size=(4, 3)),
    ]
    return build(p, recipes, (70, 53))


# ---- 11-12: island and bay -----------------------------------------------------------------------------


def oceana():
    p = CityPlan("oceana", "THE ATOLL", 160, 160, WATER)
    p.blob(80, 80, 70, 68, SAND, power=4.0, wobble=0.03)
    p.blob(80, 80, 64, 62, GRASS, power=4.0, wobble=0.03)
    xs = [28, 52, 76, 100, 124]
    grid(p,
         [("Reef Street", 30, 2, 24, 133), ("Shell Street", 54, 2, 24, 133), ("Lagoon Boulevard", 78, 3, 22, 135),
          ("Conch Street", 102, 2, 24, 133), ("Tide Street", 126, 2, 24, 133)],
         [(f"{n} Lane", x, 2, 26, 131) for n, x in zip(("Urchin", "Coral", "Kelp", "Pearl", "Atoll"), xs)])
    recipes = [
        airport("Atoll Island Airport", (16, 7), at=("Tide Street", 56)),
        gunsmith("Spear & Flint", near=(40, 78)),
        clinic("Lagoon Clinic", near=(88, 102)),
        market("market_hall", "Atoll Fish Market", near=(64, 54), size=(8, 5)),
        dealer("car_dealer", "Island Runabouts", near=(112, 78)),
        recipe("hotel_grand", "Hotel", "Atoll Beach Resort", (10, 7), "", "Hotel", 480000, 0, 78, near=(88, 30)),
        recipe("inn", "Inn", "The Drowsy Turtle", (5, 4), "", "Inn", 60000, 0, 12, near=(40, 102)),
        library("Atoll Library", near=(112, 54), size=(5, 4)),
        bank("Reef Bank", near=(40, 54), size=(5, 4)),
    ]
    return build(p, recipes, (70, 77))


def cove():
    p = CityPlan("cove", "THE COVE", 144, 128, GRASS)
    p.shore("north", 40, SAND, wobble=2.0)
    p.shore("north", 34, WATER, wobble=3.0, period=23.0)
    p.shore("west", 6, WATER, wobble=1.0)
    p.scatter(8, MEADOW, 6, only={GRASS})
    xs = [12, 36, 60, 84, 108, 132]
    grid(p,
         [("Harbor Street", 46, 2, 8, 139), ("Cove Road", 70, 2, 8, 139), ("Cliff Road", 94, 3, 8, 143),
          ("Lighthouse Lane", 116, 2, 8, 139)],
         [(f"{n} Street", x, 2, 46, 124) for n, x in zip(("Anchor", "Buoy", "Gull", "Keel", "Mast", "Tern"), xs)])
    p.fill(8, 43, 139, 44, PAVEMENT)  # the harbour promenade between the sidewalk and the beach
    recipes = [
        airport("Cove Seaplane Base", (16, 7), at=("Lighthouse Lane", 64)),
        market("market_hall", "Cove Fish Market", near=(48, 70), size=(8, 5)),
        recipe("inn", "Inn", "The Anchor & Rope", (5, 4), "", "Inn", 58000, 0, 12, near=(24, 70)),
        recipe("lighthouse", "Lighthouse", "Cove Point Lighthouse", (4, 4), "", "Lighthouse", near=(120, 70)),
        gunsmith("Harpoon & Shot", near=(96, 70)),
        clinic("Cove Clinic", near=(72, 94)),
        bank("Fishermen's Bank", near=(24, 94), size=(5, 4)),
        library("Cove Library", near=(96, 94), size=(5, 4)),
        recipe("warehouse", "Boat Yard", "Keel Street Boat Yard", (9, 5), "", "Boat Yard", 85000, 0, 13,
             near=(72, 70)),
        exchange("The Smugglers' Exchange", near=(120, 94)),
    ]
    return build(p, recipes, (50, 69))


# ---- 13-15: the loop and the interstates ---------------------------------------------------------------


def loophollow():
    p = CityPlan("loophollow", "LOOP HOLLOW", 144, 144, GRASS)
    p.scatter(10, MEADOW, 7, only={GRASS})
    grid(p,
         [("North Loop", 20, 2, 20, 123), ("South Loop", 120, 2, 20, 123), ("Hollow Avenue", 70, 3, 0, 143),
          ("Acorn Street", 46, 2, 20, 123), ("Bramble Street", 96, 2, 20, 123)],
         [("West Loop", 20, 2, 20, 121), ("East Loop", 122, 2, 20, 121), ("Chestnut Street", 46, 2, 20, 121),
          ("Hollow Cross", 72, 2, 0, 143), ("Thicket Street", 98, 2, 20, 121)])
    p.fill(52, 50, 66, 66, PAVEMENT)  # the town square
    recipes = [
        airport("Loop Hollow Field", (16, 8), at=("Hollow Avenue", 126)),
        gunsmith("Loop Gun Counter", near=(32, 46)),
        clinic("Hollow Clinic", near=(110, 46)),
        market("general_store", "Hollow Grocers", near=(86, 96), service="shop", label="Grocer"),
        dealer("car_dealer", "Loop Auto Sales", near=(34, 120)),
        library("Loop Hollow Library", near=(86, 46)),
        bank("Hollow Savings", near=(60, 96), size=(5, 4)),
        exchange("The Back Room Exchange", near=(110, 120)),
        recipe("council_hall", "Town Hall", "Loop Hollow Town Hall", (8, 6), "", "Town Hall", near=(58, 70)),
        recipe("diner", "Diner", "The Loop Diner", (4, 3), "", "Diner", 30000, 0, 6, near=(86, 120)),
    ]
    return build(p, recipes, (40, 69))


def freeway():
    p = CityPlan("freeway", "INTERSTATE 1", 256, 96, GRASS)
    p.scatter(24, MEADOW, 8, only={GRASS})
    xs = [100, 124, 148, 172]
    grid(p,
         [("Interstate 1", 40, 3, 0, 255), ("Frontage North", 20, 2, 96, 176), ("Frontage South", 66, 2, 96, 176)],
         [(f"Exit {n} Road", x, 2, 12, 80) for n, x in zip((41, 42, 43, 44), xs)])
    recipes = [
        airport("Interstate Airfield", (20, 8), at=("Interstate 1", 20)),
        recipe("gas_station", "Gas Station", "Mile 41 Truck Stop", (8, 4), "shop", "Gas", 90000, 0, 16,
             near=(110, 40)),
        recipe("diner", "Diner", "Big Rig Diner", (5, 3), "", "Diner", 36000, 0, 8, near=(136, 40)),
        recipe("motel", "Motel", "Overpass Motel", (8, 4), "", "Motel", 80000, 0, 12, near=(160, 66)),
        dealer("car_shop", "Exit 42 Car Shop", near=(136, 66)),
        recipe("warehouse", "Warehouse", "Interstate Freight Depot", (10, 6), "", "Warehouse", 140000, 0, 20,
             near=(220, 40)),
        gunsmith("Highway Patrol Surplus", near=(110, 66)),
        clinic("Roadside Clinic", near=(136, 20)),
    ]
    return build(p, recipes, (130, 39))


def highway():
    p = CityPlan("highway", "INTERSTATE 66", 96, 256, GRASS)
    p.scatter(24, MEADOW, 7, only={GRASS})
    grid(p,
         [("Junction Street", 100, 2, 10, 86), ("Depot Street", 124, 2, 10, 86), ("Water Tower Road", 148, 2, 10, 86),
          ("Airfield Road", 210, 2, 4, 86)],
         [("Interstate 66", 46, 3, 0, 255), ("West Service Road", 14, 2, 96, 152),
          ("East Service Road", 80, 2, 96, 152)])
    recipes = [
        airport("Highway 66 Airfield", (22, 8), at=("Airfield Road", 14)),
        recipe("gas_station", "Gas Station", "Mile 66 Fuel", (7, 4), "shop", "Gas", 70000, 0, 13, near=(60, 124)),
        recipe("diner", "Diner", "Crossroads Diner", (5, 3), "", "Diner", 30000, 0, 7, near=(26, 124)),
        recipe("motel", "Motel", "Water Tower Motel", (8, 4), "", "Motel", 72000, 0, 11, near=(30, 148)),
        dealer("car_shop", "Dusty Wheels", near=(64, 148)),
        gunsmith("Junction Guns", near=(28, 100)),
        clinic("Junction Clinic", near=(64, 100)),
    ]
    return build(p, recipes, (36, 123))


# ---- 16-17: the water maps -----------------------------------------------------------------------------


def openwater():
    p = CityPlan("openwater", "THE OPEN WATER", 160, 160, WATER)
    p.blob(80, 84, 48, 40, SAND, power=3.0, wobble=0.04)
    p.blob(80, 84, 43, 35, GRASS, power=3.0, wobble=0.04)
    grid(p,
         [("Dock Street", 66, 2, 44, 116), ("Main Street", 88, 2, 42, 118), ("Net Street", 106, 2, 44, 116)],
         [("Pier Road", 50, 2, 58, 112), ("Mid Road", 80, 2, 56, 114), ("Reef Road", 110, 2, 58, 112)])
    recipes = [
        airport("Open Water Seaplane Dock", (14, 6), at=("Net Street", 84)),
        recipe("inn", "Inn", "The Last Buoy", (5, 4), "", "Inn", 50000, 0, 10, near=(64, 66)),
        clinic("Island Clinic", near=(96, 88), size=(4, 3)),
        gunsmith("Castaway Arms", near=(64, 88)),
        market("market_hall", "Open Water Fish Hall", near=(96, 66), size=(7, 4)),
        library("Lighthouse Library", near=(64, 106), size=(4, 3)),
    ]
    return build(p, recipes, (72, 87))


def thedeep():
    p = CityPlan("thedeep", "THE DEEP", 144, 144, WATER)
    p.blob(60, 72, 42, 36, SAND, power=3.0, wobble=0.04)
    p.blob(60, 72, 37, 31, GRASS, power=3.0, wobble=0.04)
    p.blob(114, 36, 18, 16, SAND, power=3.0, wobble=0.03)
    p.blob(114, 36, 14, 12, GRASS, power=3.0, wobble=0.03)
    grid(p,
         [("Trench Street", 56, 2, 26, 94), ("Abyss Street", 80, 2, 26, 94)],
         [("Kelp Road", 32, 2, 50, 98), ("Anglerfish Road", 60, 2, 50, 98), ("Causeway", 88, 2, 40, 98)])
    p.hroad("Causeway Bridge", 40, 2, 88, 126, bridge=True)
    recipes = [
        airport("Deep Harbor Seaplane Base", (14, 6), at=("Abyss Street", 38)),
        recipe("lighthouse", "Lighthouse", "Deepwater Light", (4, 4), "", "Lighthouse", near=(114, 40)),
        recipe("inn", "Inn", "The Sunken Bell", (5, 4), "", "Inn", 52000, 0, 10, near=(44, 56)),
        clinic("Deep Harbor Clinic", near=(74, 56), size=(4, 3)),
        gunsmith("Depth Charge Arms", near=(74, 80), size=(3, 3)),
        market("market_hall", "Deep Catch Market", near=(44, 80), size=(6, 4)),
    ]
    return build(p, recipes, (48, 79))


class CityRules:
    """The rules that depend on a map id, as the game's FYorlCityRules table holds them."""

    def __init__(self, lot_depth=0, lot_start=0, front_lawns=False, beasts=False):
        self.lot_depth = lot_depth  # cells from the road to the back of a lot; 0: no lots
        self.lot_start = lot_start  # the road distance of a lot's front row
        self.front_lawns = front_lawns  # the cells between a lot and its road become grass
        self.beasts = beasts  # beasts spawn around the player


CITY_RULES = {
    "zaziroradoz": CityRules(4, 2), "yorlwood": CityRules(4, 2), "florida": CityRules(4, 2),
    "oceana": CityRules(4, 2), "vegas": CityRules(5, 2), "oldvegas": CityRules(5, 2),
    "burbs": CityRules(3, 3, True), "theflats": CityRules(3, 3, True), "route66": CityRules(3, 3, True),
    "vegas_outskirts": CityRules(3, 3, True), "lostvalley": CityRules(beasts=True),
    "wildwood": CityRules(beasts=True),
}
NEUTRAL_RULES = CityRules()


def rules_of(map_id):
    return CITY_RULES.get(map_id.lower(), NEUTRAL_RULES)


CITIES = (zaziroradoz, florida, burbs, theflats, route66, vegas, oldvegas, vegas_outskirts, yorlwood,
          lostvalley, wildwood, oceana, cove, loophollow, freeway, highway, openwater, thedeep)

# Map id: display name, in the order of the game's city table.
CITY_TABLE = (("zaziroradoz", "ZAZIRORADOZ"), ("florida", "FLORIDA"), ("burbs", "THE BURBS"),
              ("theflats", "THE FLATS"), ("route66", "ROUTE 66"), ("vegas", "THE STRIP"),
              ("oldvegas", "OLD VEGAS"), ("vegas_outskirts", "VEGAS OUTSKIRTS"), ("yorlwood", "YORLWOOD"),
              ("lostvalley", "THE LOST VALLEY"), ("wildwood", "THE WILDWOOD"), ("oceana", "THE ATOLL"),
              ("cove", "THE COVE"), ("loophollow", "LOOP HOLLOW"), ("freeway", "INTERSTATE 1"),
              ("highway", "INTERSTATE 66"), ("openwater", "THE OPEN WATER"), ("thedeep", "THE DEEP"))
