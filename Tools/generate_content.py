#!/usr/bin/env python3
"""Writes the game's data files (Content/Data/cities.json, catalog.json and spots.json) and, from the
cities, the level files, every asset by object path and the generated sections of Config/DefaultGame.ini.

    python3 Tools/generate_content.py            # regenerate, check and write the files
    python3 Tools/generate_content.py --check    # regenerate and check only; fail if the files differ

The cities are authored in Tools/contentgen/cities.py, the catalogue in catalog.py, the spots are placed by
spots.py. The generator is deterministic (every random choice is seeded by the map id), so the same sources
always give the same bytes. Before writing, it runs a copy of the game's road passes on every city and checks
the invariants of checks.py on the result: the files are written only when every check passes.
Python 3 standard library only.
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from contentgen.asset_checks import check_assets  # noqa: E402
from contentgen.assets import asset_files, out_of_date, write_assets  # noqa: E402
from contentgen.catalog import catalog  # noqa: E402
from contentgen.checks import check_all  # noqa: E402
from contentgen.cities import CITIES  # noqa: E402
from contentgen.passes import run_passes  # noqa: E402
from contentgen.spots import spots  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "Content" / "Data"


def city_record(plan):
    return {"name": plan.name, "spawn": {"x": plan.spawn[0], "y": plan.spawn[1]}, "W": plan.W, "H": plan.H,
            "tiles": plan.tiles_base64(),
            "buildings": [b.record(i + 1) for i, b in enumerate(plan.buildings)]}


def dump_cities(cities):
    """One city per block and one building per line: compact, and still readable in a diff."""
    blocks = []
    for map_id, city in cities.items():
        head = {k: v for k, v in city.items() if k not in ("buildings", "tiles")}
        lines = [f" {json.dumps(map_id)}: {json.dumps(head)[:-1]},",
                 '  "buildings": [']
        lines.append(",\n".join("   " + json.dumps(b) for b in city["buildings"]))
        lines.append("  ],")
        lines.append(f'  "tiles": {json.dumps(city["tiles"])}}}')
        blocks.append("\n".join(lines))
    return "{\n" + ",\n".join(blocks) + "\n}\n"


def dump_spots(spots_data):
    blocks = []
    for kind, groups in spots_data.items():
        inner = ",\n".join(f"  {json.dumps(m)}: [" + ", ".join(json.dumps(s) for s in group) + "]"
                           for m, group in groups.items())
        blocks.append(f" {json.dumps(kind)}: {{\n{inner}\n }}")
    return "{\n" + ",\n".join(blocks) + "\n}\n"


def generate():
    plans = {}
    for make in CITIES:
        plan = make()
        plans[plan.map_id] = plan
    cities = {map_id: city_record(plan) for map_id, plan in plans.items()}
    passed = {map_id: run_passes(map_id, p.W, p.H, p.tiles, [b.rect() for b in p.buildings])
              for map_id, p in plans.items()}
    cat = catalog(list(cities))
    spot_data = spots(plans, cities, passed)
    check_all(plans, cities, passed, cat, spot_data)
    return {"cities.json": dump_cities(cities), "catalog.json": json.dumps(cat, indent=1) + "\n",
            "spots.json": dump_spots(spot_data)}, cities, passed


def main():
    files, cities, passed = generate()
    for name, text in files.items():
        assert json.loads(text) is not None
    assets = asset_files(cities, ROOT)
    check_assets(assets, cities, ROOT)
    if "--check" in sys.argv[1:]:
        stale = [n for n, text in files.items()
                 if not (DATA / n).exists() or (DATA / n).read_text(encoding="utf-8") != text]
        stale += out_of_date(ROOT, assets)
        if stale:
            print("out of date:", ", ".join(stale))
            return 1
        print("content is up to date")
        return 0
    DATA.mkdir(parents=True, exist_ok=True)
    for name, text in files.items():
        (DATA / name).write_text(text, encoding="utf-8")
        print(f"{name}: {len(text.encode('utf-8'))} bytes")
    print(f"assets: {len(assets)} files, {write_assets(ROOT, assets)} written")
    for map_id, city in cities.items():
        p = passed[map_id]
        print(f"  {map_id}: {city['W']} x {city['H']}, {len(city['buildings'])} buildings, "
              f"{len(p.lots)} lots, {len(p.junctions)} junctions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
