#!/usr/bin/env python3
"""Writes assets/stages/Stage_{location}_{stage}.json for every row of the stage table.

Each floor is sized from the sample tables: one menu station per dish of the stage row
(one bench for every level row of the dish that opens one), chairs in use for the row's
def_customer, spare chairs and closed tables for every seat its table upgrades can open,
and as many server and chef slots as its staff upgrades can hire. Stage 6 of a location is
a drive-through: one counter in place of the tables.

Run from the repository root: python3 tools/make_stage_layouts.py
"""

import json
import math
import pathlib
import re
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
XML = ROOT / "assets" / "XmlData"
OUT = ROOT / "assets" / "stages"

CELL = 1.2
# Upgrade kinds (target_num) that grow the floor.
CHEF_COUNT, SERV_COUNT, TABLE_SEATS = 1, 2, 4
SEATS_PER_TABLE = 3
DRIVE_THROUGH_STAGE = 6


def rows(name):
    root = ET.parse(XML / f"{name}.xml").getroot()
    out = []
    for group in root.findall("group"):
        children = list(group)
        out.append({children[i].text: children[i + 1].text for i in range(0, len(children), 2)})
    return out


def r(v):
    return round(v, 4)


def pt(x, y):
    return [r(x), r(y)]


def cell(cx, cy):
    """World centre of a grid cell."""
    return pt(cx * CELL, cy * CELL)


def upgrade_sum(upgrades, stage, kind):
    total = 0.0
    for u in upgrades:
        if int(u["stage_num"]) == stage and int(u["target_num"]) == kind:
            total += float(u["option"] or 0)
    return total


def benches_for(foods, stage, dish):
    # Every level row with a non-zero work_table opens one more bench.
    opened = sum(1 for f in foods
                 if int(f["stage_num"]) == stage and int(f["product_num"]) == dish
                 and int(f["work_table"] or 0) != 0)
    return max(1, opened)


# Table places: two columns either side of the aisle, rows from the top of the dining room.
TABLE_CELLS = [(-2, -3), (2, -3), (-2, -6), (2, -6), (-2, -9), (2, -9)]
# Seats around a table (cells relative to it) and the direction anchor each seat faces.
SEAT_CELLS = [((-1, 0), (-0.5, 0)), ((1, 0), (0.5, 0)), ((0, -1), (0, -0.5))]


def table(cx, cy, active_seats, spare_seats, open_):
    seats = [(i < active_seats) for i in range(active_seats + spare_seats)]
    looks = 1 + (spare_seats if open_ else 0)
    t = {
        "position": cell(cx, cy),
        "imgs": [{"position": pt(0, 0), "size": pt(1.6 + 0.4 * i, 1.0), "shown": i == 0}
                 for i in range(looks)],
        "chairs": [{"position": cell(*SEAT_CELLS[i][0]), "active": a}
                   for i, a in enumerate(seats)],
        "tips": [pt(0, 0.2)],
        "orders": [cell(0, 1)],
        "directions": [cell(*SEAT_CELLS[i][1]) for i in range(len(seats))],
        "blocker": pt(0.8, 0.8),
    }
    if not open_:
        t["active"] = False
    return t


def tables_for(first_seats, extra_seats):
    open_tables = math.ceil(first_seats / 2)
    out = []
    left_active, left_spare = first_seats, extra_seats
    for i in range(open_tables):
        active = min(2, left_active)
        spare = min(SEATS_PER_TABLE - active, left_spare)
        left_active -= active
        left_spare -= spare
        out.append((active, spare, True))
    while left_spare > 0:
        spare = min(SEATS_PER_TABLE, left_spare)
        left_spare -= spare
        out.append((0, spare, False))
    if len(out) > len(TABLE_CELLS):
        raise SystemExit(f"{len(out)} tables do not fit the dining room")
    return [table(*TABLE_CELLS[i], *t) for i, t in enumerate(out)]


def drive_counter():
    return {
        "position": cell(0, -5),
        "imgs": [{"position": pt(0, 0), "size": pt(4.8, 1.0)}],
        "order": cell(-1, 1),
        "dispenseOrder": cell(1, 1),
        # A boat's tip sorts by the anchor's own height (x -1010), not by the counter's: near
        # the counter's front edge it draws on top of the counter's picture.
        "tip": pt(0, -0.4),
        "driveOrder": cell(-2, -1),
        "pickup": cell(2, -1),
    }


def counter_body(position, size):
    """The wall under a counter's picture: as wide, but with its bottom edge raised.

    Floor pieces sort by the height of their bottoms, and a wall with the counter's own
    bottom would sort a hair in front of the counter and hide it. Raised by a third of a
    cell, it still covers the centres of the cells the counter stands on (and no others),
    so the walk grid stays as it was."""
    raise_by = 0.3
    return {"position": pt(position[0], position[1] + raise_by / 2),
            "size": pt(size[0], size[1] - raise_by)}


def kitchen(plates):
    xs = [i - (plates - 1) / 2 for i in range(plates)]
    return {
        "position": cell(0, 1),
        "imgs": [{"position": pt(0, 0), "size": pt(1.2 * plates + 1.2, 1.0)}],
        "pickups": [{"position": cell(x, -1)} for x in xs],
        "plates": [cell(x, 0) for x in xs],
        "expeditions": [cell(x, 1) for x in xs],
    }


def stations(foods, stage, dishes):
    out = []
    for i, dish in enumerate(dishes):
        n = benches_for(foods, stage, dish)
        out.append({
            "foodNum": dish,
            "position": pt((-4 + 2 * i) * CELL, 4 * CELL),
            "benches": [{"position": cell(k, 0), "stand": cell(0, -1)} for k in range(n)],
            "furniture": [{"name": f"Furniture{k}", "position": cell(k, 0)} for k in range(n)],
        })
    return out


def layout(stage_row, foods, upgrades):
    location = int(stage_row["local_num"])
    stage = int(stage_row["stage_num"])
    dishes = [int(d) for d in stage_row["food_num"].split(",")]
    drive = stage == DRIVE_THROUGH_STAGE
    chefs = math.ceil(upgrade_sum(upgrades, stage, CHEF_COUNT))
    servers = math.ceil(upgrade_sum(upgrades, stage, SERV_COUNT))
    seats = int(upgrade_sum(upgrades, stage, TABLE_SEATS))
    first = int(stage_row["def_customer"])

    walls = [
        # The kitchen counter's body; staff pass at either end.
        counter_body(cell(0, 1), pt(4.8, 1.0)),
        # Pillars between the kitchen and the dining room.
        {"position": cell(-5, -1), "size": pt(1.0, 1.0)},
        {"position": cell(5, -1), "size": pt(1.0, 1.0)},
    ]
    out = {
        "location": location,
        "stage": stage,
        "driveThrough": drive,
        "grid": {"min": [-5, -11], "max": [5, 3]},
        "walls": walls,
    }
    if drive:
        # Boats come in along the lane below the window and leave on the other side.
        out["guestStart"] = cell(-5, -6)
        out["guestExit"] = cell(5, -6)
        out["driveCounter"] = drive_counter()
        walls.append(counter_body(cell(0, -5), pt(4.8, 1.0)))
    else:
        out["guestStart"] = cell(-4, -11)
        out["guestExit"] = cell(4, -11)
        out["tables"] = tables_for(first, seats)
    out["kitchens"] = [kitchen(3)]
    out["stations"] = stations(foods, stage, dishes)
    out["serverSlots"] = [cell(-4 + i, -1) for i in range(servers)]
    out["chefSlots"] = [cell(-4 + i * 2 if i < 2 else 2 + (i - 2) * 2, 2) for i in range(chefs)]
    # The main character stands at the right end of the servers' row, clear of every slot.
    out["main"] = cell(3, -1)
    out["camera"] = {"size": 9.6, "y": -4.2, "clampMin": -9.6, "clampMax": 1.2,
                     "fixedPosY": -4.8, "orthoSize": 13}
    return location, stage, out


def dumps(data):
    """Indented JSON with every point or size on one line."""
    text = json.dumps(data, indent=1)
    return re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2]", text)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    cache = {}
    for row in rows("Stage"):
        location = int(row["local_num"])
        if location not in cache:
            cache[location] = (rows(f"Food_Data_{location}"), rows(f"Operation_Upgrade_{location}"))
        loc, stage, data = layout(row, *cache[location])
        path = OUT / f"Stage_{loc}_{stage}.json"
        path.write_text(dumps(data) + "\n", encoding="utf-8")
        print(path.relative_to(ROOT))


if __name__ == "__main__":
    main()
