"""Building recipes: the catalogue-like records of the named buildings a city places.

A recipe holds the cities.json fields of a building (type, name, title, service, label, prices, income,
airport) plus its size in tiles and where it should stand: "at" = (street, x) for a fixed place, "near" =
(x, y) for the free frontage nearest that tile, neither for a seeded pick anywhere in the city.
"""


def recipe(kind, name, title, size, service="", label="", price=0, fee=0, income=0.0, airport=False,
         near=None, at=None):
    record = {"type": kind, "name": name, "title": title, "size": size, "service": service, "label": label,
              "price": price, "fee": fee, "income": income, "airport": airport}
    if near is not None:
        record["near"] = near
    if at is not None:
        record["at"] = at
    return record


def airport(title, size, at):
    return recipe("airport", "Airport", title, size, "airport", "Airport", airport=True, at=at)


def gunsmith(title, near=None, size=(4, 3)):
    return recipe("gun_shop", "Gun Shop", title, size, "weapons", "Gunsmith", price=42000, income=9, near=near)


def clinic(title, near=None, fee=150, size=(5, 3)):
    return recipe("clinic", "Clinic", title, size, "heal", "Clinic", fee=fee, near=near)


def hospital(title, near=None, fee=400):
    return recipe("hospital", "Hospital", title, (8, 6), "hospital", "Hospital", fee=fee, near=near)


def market(kind, title, near=None, size=(6, 4), service="market", label="Market"):
    return recipe(kind, "Market", title, size, service, label, price=56000, income=12, near=near)


def dealer(kind, title, near=None, size=(7, 4)):
    return recipe(kind, "Car Lot", title, size, "car_sale", "Auto Lot", price=88000, income=16, near=near)


def exchange(title, near=None):
    return recipe("fence_house", "The Exchange", title, (4, 3), "exchange", "Exchange", near=near)


def bank(title, near=None, size=(6, 5)):
    return recipe("bank", "Bank", title, size, "bank", "Bank", near=near)


def library(title, near=None, size=(6, 4)):
    return recipe("library", "Library", title, size, "study", "Library", near=near)


def property_(kind, name, title, size, price, income, near=None, label=""):
    """A building for sale that pays its owner."""
    return recipe(kind, name, title, size, "", label, price=price, income=income, near=near)
