#!/usr/bin/env python3
"""Writes the built-in sample data set under assets/XmlData.

The game ships these tables as assets; this script is their single source so
that the numbers stay consistent with each other (every stage's dishes exist,
every referenced box, costume and package row exists, prices rise).

Run from anywhere: python3 tools/make_sample_data.py
Standard library only.
"""

import json
import math
import os
import xml.sax.saxutils as sx

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "XmlData")
SUFFIXES = [""] + [chr(c) for c in range(ord("a"), ord("z") + 1)]


class F(float):
    """Marks a column written as a float element."""


def value_element(v):
    if isinstance(v, bool):
        return "integer", "1" if v else "0"
    if isinstance(v, F):
        text = repr(float(v))
        return "float", text
    if isinstance(v, int):
        return "integer", str(v)
    return "string", sx.escape(str(v))


def write_table(name, rows):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Root>"]
    for row in rows:
        lines.append("  <group>")
        for key, v in row.items():
            kind, text = value_element(v)
            lines.append(f"    <key>{key}</key><{kind}>{text}</{kind}>")
        lines.append("  </group>")
    lines.append("</Root>")
    with open(os.path.join(ROOT, name + ".xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def money(value):
    """A value as (mantissa, suffix): mantissa below 1000, three significant decimals kept."""
    k = 0
    while value >= 1000 and k + 1 < len(SUFFIXES):
        value /= 1000.0
        k += 1
    mantissa = float(f"{value:.4g}")
    if mantissa >= 1000:
        mantissa /= 1000.0
        k += 1
    return F(mantissa), SUFFIXES[k]


# --------------------------------------------------------------------------
# Dishes and stages
# --------------------------------------------------------------------------

# Dish number -> (hall dish, English name, French name)
DISHES = {
    1: (False, "Pancakes", "Crêpes"),
    2: (True, "Lemonade", "Citronnade"),
    3: (False, "Toast", "Tartine"),
    4: (False, "Omelette", "Omelette"),
    5: (True, "Iced Tea", "Thé glacé"),
    6: (False, "Burger", "Burger"),
    7: (False, "Fries", "Frites"),
    8: (True, "Milkshake", "Milk-shake"),
    9: (False, "Hot Dog", "Hot-dog"),
    10: (False, "Pizza", "Pizza"),
    11: (False, "Ramen", "Ramen"),
    12: (True, "Green Tea", "Thé vert"),
    13: (False, "Dumplings", "Raviolis"),
    14: (False, "Fried Rice", "Riz sauté"),
    15: (False, "Curry", "Curry"),
    16: (True, "Bubble Tea", "Thé aux perles"),
    17: (False, "Sushi", "Sushi"),
    18: (False, "Noodle Soup", "Soupe de nouilles"),
}

# location -> list of stages; each stage: (dishes, max level, guest count)
LOCATIONS = {
    1: [
        ([1, 2], 20, 4),
        ([1, 2, 3], 25, 5),
        ([3, 4, 5], 25, 6),
        ([4, 5, 6], 30, 6),
        ([6, 7, 8], 30, 7),
        ([7, 9], 30, 5),  # the drive-through
        ([8, 9, 10], 35, 8),
    ],
    2: [
        ([11, 12], 25, 5),
        ([11, 12, 13], 25, 6),
        ([13, 14, 12], 30, 6),
        ([14, 15, 16], 30, 7),
        ([15, 16, 17], 35, 7),
        ([17, 16], 35, 6),  # the drive-through
        ([17, 18, 13], 35, 8),
    ],
}
LOCATION_NAMES = {1: ("Maple Bay", "Baie des Érables"), 2: ("Lantern Street", "Rue des Lanternes")}
STAGE_NAMES = [
    ("Corner Stand", "Kiosque du coin"),
    ("Little Diner", "Petit bistrot"),
    ("Sunny Café", "Café ensoleillé"),
    ("Family Kitchen", "Cuisine familiale"),
    ("Harbour Grill", "Grill du port"),
    ("Drive-Through", "Service au volant"),
    ("Grand Restaurant", "Grand restaurant"),
]


def stage_base(location, stage):
    """Level-1 price of the stage's first dish; each stage is about ten times the last."""
    k = (location - 1) * 7 + (stage - 1)
    return 10.0 * (10.0 ** k)


def food_rows(location):
    rows = []
    for s, (dishes, max_level, _) in enumerate(LOCATIONS[location], start=1):
        base = stage_base(location, s)
        for d_i, dish in enumerate(dishes):
            dish_base = base * (1.6 ** d_i)
            for level in range(1, max_level + 1):
                sell = dish_base * (1.09 ** (level - 1))
                if level == 1:
                    # Learning the stage's first dish is what a new stage starts with.
                    up = dish_base if d_i == 0 else dish_base * 12
                else:
                    up = dish_base * 2.0 * (1.14 ** (level - 2))
                up_m, up_u = money(up)
                sell_m, sell_u = money(sell)
                rows.append({
                    "stage_num": s,
                    "product_num": dish,
                    "need_coin_2": up_m,
                    "unit_1": up_u,
                    "level": level,
                    "price_2": sell_m,
                    "unit_2": sell_u,
                    "time": 2 + d_i + (s - 1) // 2,
                    "a_reward_type": 2 if level % 5 == 0 else 0,
                    "a_quantity": 5 + level // 5 if level % 5 == 0 else 0,
                    "n_reward_type": 2 if (level == 1 and d_i > 0) else 0,
                    "n_quantitiy": 10 if (level == 1 and d_i > 0) else 0,
                    "mag_profit": 2 if level % 10 == 0 else 1,
                    "work_table": 1 if level in (1, 10, 20) else 0,
                })
    return rows


UPGRADE_OPTIONS = {1: 1.0, 2: 1.0, 3: 1.0, 4: 2.0, 5: 0.1, 6: 0.1, 7: 0.9, 8: 1.5, 9: 2.0}


def upgrade_rows(location):
    rows = []
    for s, (dishes, _, _) in enumerate(LOCATIONS[location], start=1):
        base = stage_base(location, s)
        count = 14 + 2 * s
        for i in range(count):
            utype = i % 9 + 1
            if utype in (7, 8):
                product = dishes[(i // 9) % len(dishes)]
            elif utype == 9:
                product = 99999
            else:
                product = 0
            price_m, price_u = money(base * 5 * (1.25 ** i))
            rows.append({
                "stage_num": s,
                "upgrade_name": f"op_upgrade_{utype}",
                "target_num": utype,
                "product_num": product,
                "option": F(UPGRADE_OPTIONS[utype]),
                "price_3": price_m,
                "unit": price_u,
                "gem_price": 10 + 5 * (i // 3),
            })
    return rows


def stage_rows():
    rows = []
    for loc, stages in LOCATIONS.items():
        for s, (dishes, _, guests) in enumerate(stages, start=1):
            if s == 7:
                reward = (3, "2,1")  # two normal bags after the location's last stage
            elif s % 2 == 0:
                reward = (3, "1,1")
            else:
                reward = (2, str(20 + 10 * s + 50 * (loc - 1)))
            rows.append({
                "local_num": loc,
                "stage_num": s,
                "stage_name": f"stage_name_{loc}_{s}",
                "food_num": ",".join(str(d) for d in dishes),
                "def_customer": guests,
                "stage_icon": f"stage_icon_{loc}_{s}",
                "island_icon": f"island_{loc}",
                "pannel_icon": f"pannel_{loc}_{s}",
                "reward_type": reward[0],
                "quantity": reward[1],
            })
    return rows


# --------------------------------------------------------------------------
# Costumes
# --------------------------------------------------------------------------

# The grade ladder: position (grade index) -> (grade, sub-grade)
LADDER = [(1, 0), (2, 0), (2, 1), (3, 0), (3, 1), (3, 2), (4, 0), (4, 1), (4, 2), (5, 0), (5, 1), (6, 0)]
COSTUME_COUNT = 24  # costume numbers 1..24; slot = (n-1) % 3 + 1; set = (n-1) // 3 + 1
SLOT_ABILITIES = {1: [1, 5, 9, 13, 14], 2: [2, 6, 10, 11, 15], 3: [3, 7, 12, 4, 8]}
COSTUME_NAMES = [
    ("Chef Hat", "Toque"), ("Apron", "Tablier"), ("Spatula", "Spatule"),
    ("Beret", "Béret"), ("Striped Shirt", "Marinière"), ("Baguette", "Baguette"),
    ("Cowboy Hat", "Chapeau de cowboy"), ("Vest", "Gilet"), ("Lasso", "Lasso"),
    ("Crown", "Couronne"), ("Royal Cape", "Cape royale"), ("Sceptre", "Sceptre"),
    ("Sailor Cap", "Casquette de marin"), ("Sailor Shirt", "Vareuse"), ("Anchor", "Ancre"),
    ("Witch Hat", "Chapeau de sorcière"), ("Robe", "Robe"), ("Broom", "Balai"),
    ("Bunny Ears", "Oreilles de lapin"), ("Hoodie", "Sweat à capuche"), ("Carrot", "Carotte"),
    ("Space Helmet", "Casque spatial"), ("Space Suit", "Combinaison spatiale"), ("Ray Gun", "Pistolet laser"),
]


def costume_idx(num, grade_idx):
    """Row idx of a costume at a grade index: the grade-1 rows come first, so idx n is costume n."""
    return (grade_idx - 1) * COSTUME_COUNT + num


def costume_rows():
    rows = []
    for gi, (grade, sub) in enumerate(LADDER, start=1):
        for num in range(1, COSTUME_COUNT + 1):
            slot = (num - 1) % 3 + 1
            option, value = 0, 0
            if sub == 0:
                abilities = SLOT_ABILITIES[slot]
                option = abilities[(num // 3 + grade) % len(abilities)]
                value = 2 * grade + (num % 3)
            rows.append({
                "idx": costume_idx(num, gi),
                "costume_num": num,
                "option_num": option,
                "grade": grade,
                "sub_grade": sub,
                "slot": slot,
                "option_value": value,
            })
    return rows


def costume_info_rows():
    rows = []
    for num in range(1, COSTUME_COUNT + 1):
        for change in (1, 4):
            rows.append({
                "costume_num": num,
                "cos_set_num": (num - 1) // 3 + 1,
                "costume_name": f"costume_name_{num}",
                "img_change_grade": change,
                "img": f"costume_{num}_{change}",
            })
    return rows


def costume_grade_rows():
    rows = []
    for gi, (grade, sub) in enumerate(LADDER, start=1):
        rows.append({
            "idx": gi,
            "grade": grade,
            "sub_grade": sub,
            "cos_grade": f"cos_grade_{grade}",
            "max_level": 10 + 5 * (gi - 1),
            "def_profit": 2 * gi,
            "plus_profit": 1 + gi // 4,
            "level_up_gem": 2 + gi,
            "option_unlock": 1 if sub == 0 and grade > 1 else 0,
            "money_type": 2,
            "direct_up_price": 0 if grade == 6 else 50 * grade,
            "dp_bg_img": f"cos_bg_{grade}",
        })
    return rows


def synthesize_rows():
    rows = []
    for gi in range(len(LADDER) - 1):
        grade, sub = LADDER[gi]
        goal, goal_sub = LADDER[gi + 1]
        rows.append({
            "goal_num": goal,
            "sub_num": goal_sub,
            "target_grade": grade,
            "sub_grade": sub,
            "mtrl_1": grade,
            "mtrl_2": 1 if grade >= 4 else 0,
            "mtrl_sub": sub,
            "condition": 0 if grade <= 2 else 1,
        })
    return rows


# --------------------------------------------------------------------------
# Shopping bags and item boxes
# --------------------------------------------------------------------------

def bag_rows():
    rows = []
    for level in range(1, 11):
        rows.append({
            "idx": level, "shopping_bag_name": "shopping_bag_1", "shopping_bag_type": 1,
            "item_box_num": level, "quantity": 1, "levelup_condition": 5 * level, "price": 0,
            "image": "shopping_bag_1", "probability": bag_probability(level),
            "benefit_box_num": 0,
        })
    for idx, btype, box, price, bonus in ((11, 2, 11, 300, 0), (12, 3, 12, 900, 14), (13, 4, 13, 2700, 15)):
        rows.append({
            "idx": idx, "shopping_bag_name": f"shopping_bag_{btype}", "shopping_bag_type": btype,
            "item_box_num": box, "quantity": 1, "levelup_condition": 0, "price": price,
            "image": f"shopping_bag_{btype}", "probability": bag_probability(box),
            "benefit_box_num": bonus,
        })
    return rows


def box_grade_weights(box):
    """Weights of grade indexes 1..6 drawn from a box: better boxes lean to better grades."""
    if box <= 10:
        top = 60 - 4 * box
        return [top, 30, 8 + 2 * box, 2 + box, 0, 0]
    return {11: [50, 35, 12, 3, 0, 0], 12: [0, 50, 35, 12, 3, 0], 13: [0, 0, 50, 35, 12, 3],
            14: [0, 0, 0, 60, 30, 10], 15: [0, 0, 0, 0, 70, 30]}[box]


def bag_probability(box):
    weights = box_grade_weights(box)
    total = sum(weights)
    return ",".join(str(round(100 * w / total)) for w in weights)


def item_box_rows():
    rows = []
    for box in range(1, 16):
        for gi, weight in enumerate(box_grade_weights(box), start=1):
            if weight == 0:
                continue
            for num in range(1, COSTUME_COUNT + 1):
                rows.append({
                    "box_num": box, "reward_type": 4, "reward_value": costume_idx(num, gi),
                    "quantity": 1, "rate_point": weight, "gem_value": 60 * gi,
                })
        rows.append({"box_num": box, "reward_type": 2, "reward_value": 5 + box,
                     "quantity": 1, "rate_point": 40, "gem_value": 0})
    # Box 20 is what the daily special shop sells from.
    for num in (3, 8, 13, 19, 22):
        rows.append({"box_num": 20, "reward_type": 4, "reward_value": costume_idx(num, 2),
                     "quantity": 1, "rate_point": 10, "gem_value": 150})
    rows.append({"box_num": 20, "reward_type": 2, "reward_value": 30,
                 "quantity": 1, "rate_point": 10, "gem_value": 0})
    return rows


def item_rows():
    return [
        {"idx": 1, "item_name": "item_gem", "item_type": 2, "image": "gem"},
        {"idx": 2, "item_name": "item_costume", "item_type": 4, "image": "costume"},
        {"idx": 3, "item_name": "item_shopping_bag", "item_type": 3, "image": "shopping_bag_1"},
    ]


# --------------------------------------------------------------------------
# Toys, boosts, passes, help characters, merchant, packages, languages
# --------------------------------------------------------------------------

TOYS = [
    # idx, max level, value, upgrade value, open price, up def price, up plus price
    (1, 20, 5.0, 1.0, 100, 20, 20),
    (2, 10, 10.0, 2.0, 150, 30, 30),
    (3, 10, 2.0, 0.2, 200, 40, 40),
    (4, 20, 1.0, 0.1, 250, 50, 50),
    (5, 20, 1.0, 0.2, 300, 60, 60),
    (6, 10, 1.0, 0.1, 350, 70, 70),
    (7, 10, 1.0, 0.1, 400, 80, 80),
    (8, 10, 1.0, 0.05, 450, 90, 90),
    (9, 10, 1.0, 0.2, 500, 100, 100),
]


def toy_rows():
    return [{
        "idx": idx, "toy_explain": f"toy_explain_{idx}", "level": 1, "max_level": max_level,
        "preceeding_toy": idx - 1, "value": F(value), "upgrade_value": F(up), "price_type": 2,
        "open_price": open_price, "up_def_price": up_def, "up_plus_price": up_plus,
        "image": f"toy_{idx}",
    } for idx, max_level, value, up, open_price, up_def, up_plus in TOYS]


def efficient_rows():
    items = [
        # idx, ap_time, price, cool_time, tab
        (1, 600, 20, 0, 1),
        (2, 300, 60, 0, 1),
        (3, 0, 30, 0, 1),
        (4, 600, 40, 1800, 2),
        (5, 900, 30, 0, 2),
    ]
    return [{
        "idx": idx, "item_name": f"eff_item_{idx}", "type": 1 if idx <= 3 else 2,
        "special_condition": 0, "special_condition_count": 0, "ap_time": ap,
        "buy_type": 2, "price": price, "cool_time": cool, "tab": tab,
        "efficient_icon": f"eff_icon_{idx}",
    } for idx, ap, price, cool, tab in items]


def pass_rows():
    rows = []
    for loc in LOCATIONS:
        for stage in range(2, 8):
            rows.append({
                "local_num": loc, "target_stage": stage,
                "reward_quantity": 10 * stage + 20 * (loc - 1),
                "pre_reward_quantity": 30 * stage + 40 * (loc - 1),
                "bonus_reward_quantity": 0,
            })
    return rows


HELPERS = [("Marco", "Marco"), ("Lucia", "Lucia"), ("Otto", "Otto"), ("Yuna", "Yuna"), ("Felix", "Félix")]


def help_rows():
    return [{
        "boss_num": n, "boss_name": f"boss_name_{n}",
        "boss_work_in": f"god_work_in_{n}", "boss_work_out": f"god_work_out_{n}",
    } for n in range(1, 6)]


def merchant_rows():
    return [
        {"product_slot": 1, "slot_type": 1, "slot_value": "10", "buy_type": 3,
         "discount": "0", "rate": "1"},
        {"product_slot": 2, "slot_type": 2, "slot_value": "2,3", "buy_type": 1,
         "discount": "10,20", "rate": "50,50"},
        {"product_slot": 3, "slot_type": 3, "slot_value": "300", "buy_type": 2,
         "discount": "0,10,20", "rate": "60,30,10"},
        {"product_slot": 4, "slot_type": 4, "slot_value": "20", "buy_type": 2,
         "discount": "0,15,30", "rate": "50,35,15"},
    ]


# platform_share_num -> (name, price, price_discount, discount, package_type, sub_type,
#   antecedent, max_buy, box, benefit, benefit_count, eps main, eps sub, best group, best sort)
PACKAGES = [
    (1, "package_1", 9900, 4900, "50%", 1, 0, "0", 1, 1, 0, 0, 1, 0, 1, 1),
    (2, "package_2", 4900, 2900, "40%", 1, 0, "0", 1, 2, 0, 0, 1, 0, 1, 2),
    (3, "package_3", 5900, 3900, "30%", 1, 0, "0", 1, 3, 0, 0, 1, 1, 0, 0),
    (4, "package_4", 5900, 3900, "30%", 1, 0, "0", 1, 4, 0, 0, 1, 1, 0, 0),
    (5, "package_5", 12000, 9900, "20%", 1, 0, "3", 1, 5, 0, 0, 1, 1, 0, 0),
    (6, "package_6", 1200, 1200, "0%", 2, 0, "0", 0, 6, 0, 0, 1, 1, 3, 1),
    (7, "package_7", 2900, 1900, "35%", 6, 1, "0", 1, 7, 0, 0, 1, 1, 2, 1),
    (8, "package_8", 7900, 4900, "40%", 6, 1, "7", 1, 8, 0, 0, 1, 1, 2, 2),
    (9, "package_9", 1200, 1200, "0%", 1, 0, "0", 0, 9, 1, 1, 2, 1, 0, 0),
    (10, "package_10", 5900, 5900, "0%", 1, 0, "0", 0, 10, 1, 1, 2, 1, 0, 0),
    (11, "package_11", 12000, 12000, "0%", 1, 0, "0", 0, 11, 1, 1, 2, 1, 0, 0),
]

PACKAGE_LINES = {
    1: [(9, "0")],                      # ad skip
    2: [(10, "0")],                     # doubled base income
    3: [(11, "1"), (2, "100")],         # premium pass, location 1
    4: [(11, "2"), (2, "200")],         # premium pass, location 2
    5: [(2, "500"), (3, "4,1"), (4, "19,1")],
    6: [(2, "60"), (3, "1,3")],
    7: [(2, "150"), (3, "2,2")],
    8: [(2, "400"), (3, "3,2"), (4, f"{costume_idx(22, 2)},1")],
    9: [(2, "120")],
    10: [(2, "650")],
    11: [(2, "1400")],
}


def package_rows():
    rows = []
    for i, (num, name, price, disc_price, disc, ptype, sub, ante, max_buy, box, benefit,
            benefit_count, main, sub_group, best, best_sort) in enumerate(PACKAGES, start=1):
        rows.append({
            "idx": i, "os": 1, "platform_share_num": num, "package_code": f"orvessa_package_{num}",
            "package_name": name, "price": price, "price_discount": disc_price, "discount": disc,
            "start": "2024-01-01 00:00:00", "end": "2099-12-31 23:59:59", "eps_time": 0,
            "package_type": ptype, "sub_type": sub, "condition_type": 0, "sale_limit_time": 0,
            "antecedent_package": ante, "max_buy": max_buy, "package_box": box,
            "benefit": benefit, "benefit_count": benefit_count, "eps_group_main": main,
            "eps_group_sub": sub_group, "eps_sub_sortnum": i, "best_eps_group": best,
            "best_eps_sortnum": best_sort, "version": 1, "page": 1,
            "icon_image": f"package_icon_{num}", "banner_image": f"package_banner_{num}",
            "page_os_share": num, "banner_sale_tag_type": 1 if disc != "0%" else 0,
        })
    return rows


def package_reward_rows():
    rows = []
    n = 1
    for box, lines in PACKAGE_LINES.items():
        for rtype, qty in lines:
            rows.append({"num": n, "box_num": box, "type": rtype, "quantity": qty})
            n += 1
    return rows


LANGUAGES = [("en", "English"), ("fr", "Français")]


def language_rows():
    return [{"language": code, "country": country} for code, country in LANGUAGES]


def star_grade_rows():
    return [{"menu_level": 5 * k, "grade": (k - 1) // 5 + 1, "count": (k - 1) % 5 + 1}
            for k in range(1, 13)]


def food_info_rows():
    return [{"food_num": n, "food_name": f"food_{n}", "kitchen_hall_sortation": hall}
            for n, (hall, _, _) in DISHES.items()]


ETC = {
    "offline": "300,7200,1,2.0",
    "ad_boost": "300",
    "ad_reawrd": "10,1800,600,0",
    "balloon": "6,600",
    "god_of_sales": "300,1800",
    "business_trip": "12",
    "ggacha_shopping_bag": "3,300",
}


def write_etc():
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Root>"]
    for name, text in ETC.items():
        lines.append(f"  <{name}>{text}</{name}>")
    lines.append("</Root>")
    with open(os.path.join(ROOT, "Etc.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


# --------------------------------------------------------------------------
# Language files
# --------------------------------------------------------------------------

from language_texts import english_texts, french_texts  # noqa: E402


def data_texts(lang):
    """Texts of the keys that the tables name (dishes, stages, costumes, ...)."""
    fr = lang == "fr"
    t = {}
    for n, (_, en_name, fr_name) in DISHES.items():
        t[f"food_{n}"] = fr_name if fr else en_name
    for loc, (en_name, fr_name) in LOCATION_NAMES.items():
        t[f"local_name_{loc}"] = fr_name if fr else en_name
        for s in range(1, 8):
            en_stage, fr_stage = STAGE_NAMES[s - 1]
            t[f"stage_name_{loc}_{s}"] = fr_stage if fr else en_stage
    for num in range(1, COSTUME_COUNT + 1):
        en_name, fr_name = COSTUME_NAMES[num - 1]
        t[f"costume_name_{num}"] = fr_name if fr else en_name
    for n, (en_name, fr_name) in enumerate(HELPERS, start=1):
        t[f"boss_name_{n}"] = fr_name if fr else en_name
    return t


def write_language(code, texts):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Root>"]
    for key, text in texts.items():
        lines.append(f"  <{key}>{sx.escape(text)}</{key}>")
    lines.append("</Root>")
    path = os.path.join(ROOT, "Language", f"Local_String_{code}.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


# Costume pictures of the figures: sizes per slot, and which looks have a back or front part.
COSTUME_SPRITE_SIZES = {1: [340, 200], 2: [200, 250], 3: [120, 250]}
HAT_BACK_SIZE = [340, 300]  # a brim or a tail that shows around the hat
TUNIC_FRONT_SIZE = [100, 250]  # an apron or a row of buttons down the middle
TUNIC_BACK_SIZE = [250, 250]  # a cape behind the body
CAPED_TUNICS = {11, 17}  # the royal cape and the robe


def costume_sprites():
    """Every costume look's picture, "Object/Costume/" + its img name; hats of odd sets have a
    "_Back" part (the others fall back to the main picture), every tunic a "_Front" part, and
    the caped tunics a "_Back" part too."""
    sprites = {}
    for row in costume_info_rows():
        num = row["costume_num"]
        slot = (num - 1) % 3 + 1
        base = f"Object/Costume/{row['img']}"
        sprites[base] = COSTUME_SPRITE_SIZES[slot]
        if slot == 1 and row["cos_set_num"] % 2 == 1:
            sprites[base + "_Back"] = HAT_BACK_SIZE
        if slot == 2:
            sprites[base + "_Front"] = TUNIC_FRONT_SIZE
            if num in CAPED_TUNICS:
                sprites[base + "_Back"] = TUNIC_BACK_SIZE
    return sprites


def write_sprites():
    """The sprites the game loads by name, with their pixel sizes (assets/Sprites.json).

    The art is not part of the program: the renderer draws each as a placeholder shape of
    this size, coloured from its path."""
    sprites = {}
    for row in food_info_rows():
        sprites[f"Food/{row['food_name']}"] = [90, 90]
    sprites["Food/Upgrade"] = [120, 120]
    for kind in ("normal", "special"):
        for n in range(1, 5):
            sprites[f"UI/costume/balloon/{kind}_{n}"] = [60, 80]
    for loc, stages in LOCATIONS.items():
        for s in range(1, len(stages) + 1):
            sprites[f"Map/stage_icon_{loc}_{s}"] = [160, 120]
    sprites.update(costume_sprites())
    path = os.path.join(ROOT, "..", "Sprites.json")
    with open(path, "w", encoding="utf-8") as f:
        lines = [f"  {json.dumps(k)}: [{w}, {h}]" for k, (w, h) in sorted(sprites.items())]
        f.write('{"sprites": {\n' + ",\n".join(lines) + "\n}}\n")


def main():
    os.makedirs(os.path.join(ROOT, "Language"), exist_ok=True)
    write_table("Food_Info", food_info_rows())
    write_table("Star_Grade", star_grade_rows())
    write_table("Local_Area", [{"local_num": loc, "local_name": f"local_name_{loc}",
                                "local_icon": f"local_icon_{loc}"} for loc in LOCATIONS])
    write_table("Toy", toy_rows())
    write_table("Stage", stage_rows())
    write_table("ShoppingBag", bag_rows())
    write_table("CostumeData", costume_rows())
    write_table("CostumeInfo", costume_info_rows())
    write_table("CostumeGrade", costume_grade_rows())
    write_table("CostumeSynthesize", synthesize_rows())
    write_table("Item", item_rows())
    write_table("ItemBox", item_box_rows())
    write_table("Merchant", merchant_rows())
    write_table("Package", package_rows())
    write_table("PackageReward", package_reward_rows())
    write_table("HelpData", help_rows())
    write_table("EfficientData", efficient_rows())
    write_table("PassData", pass_rows())
    write_table("Language", language_rows())
    for loc in LOCATIONS:
        write_table(f"Food_Data_{loc}", food_rows(loc))
        write_table(f"Operation_Upgrade_{loc}", upgrade_rows(loc))
    write_etc()
    write_sprites()
    en = {**english_texts(), **data_texts("en")}
    write_language("en", en)
    fr = {**french_texts(), **data_texts("fr")}
    write_language("fr", fr)


if __name__ == "__main__":
    main()
