#!/usr/bin/python3
"""Writes the sprites of the level menu and the garage screen to content/ui/sprites/ (a PNG and a
Sprite asset each): the level-card thumbnails named by the level catalogue, the thumbnails of
every paint, rim and tyre of the customisation catalogue, the selected and police level-card
backgrounds, the nation flags, the durability icons and the instructors' portraits. The shared sprites (panels, buttons,
stars, lock, coin) come from make_sprites.py. Run again to regenerate; the output is committed."""
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_sprites import BLUE, GOLD, GREEN, NAVY, ORANGE, RED, SS, WHITE, s  # noqa: E402  the shared scheme

CONTENT = os.path.join(HERE, "..", "content")
SPRITES = os.path.join(CONTENT, "ui", "sprites")
ASPHALT = (72, 76, 84)
GRASS = (78, 132, 74)


def canvas(w, h, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * SS, h * SS), fill)
    return img, ImageDraw.Draw(img)


def save(name, img, w, h, border=None):
    img = img.resize((w, h), Image.LANCZOS)
    path = os.path.join(SPRITES, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path + ".png")
    fields = {"width": w, "height": h}
    if border:
        fields["border"] = [border] * 4
    with open(path + ".json", "w") as out:
        json.dump({"type": "Sprite", "fields": fields}, out)
        out.write("\n")


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# ---- level thumbnails: a parking ground seen from above, its target bay lit ----

MODE_LOOK = {  # ground, line colour, kind of picture
    1: (ASPHALT, WHITE, "bays"), 3: ((88, 84, 92), GOLD, "bays"), 2: (ASPHALT, WHITE, "road"),
    4: (ASPHALT, WHITE, "road"), 5: (ASPHALT, GOLD, "road"), 6: (ASPHALT, WHITE, "road"),
    7: (ASPHALT, GOLD, "road"), 10: (ASPHALT, WHITE, "road"), 9: (GRASS, WHITE, "city"),
    11: ((40, 44, 60), (90, 160, 255), "chase"),
}


def level_thumb(name, mode, level):
    w, h = 160, 128
    ground, line, kind = MODE_LOOK.get(mode, (ASPHALT, WHITE, "road"))
    rnd = random.Random(mode * 100 + level)
    img, d = canvas(w, h, ground + (255,))
    if kind == "bays":
        bays = 4 + level % 3
        bw = w / bays
        target = rnd.randrange(bays)
        for i in range(bays + 1):
            d.line(s(i * bw, 8, i * bw, 62), fill=line, width=3 * SS)
        d.line(s(0, 8, w, 8), fill=line, width=3 * SS)
        d.rectangle(s(target * bw + 4, 12, (target + 1) * bw - 4, 58), fill=(59, 178, 115, 150))
        for i in range(bays):
            if i != target and rnd.random() < 0.5:
                d.rounded_rectangle(s(i * bw + 6, 16, (i + 1) * bw - 6, 54), radius=4 * SS, fill=(150, 160, 175))
        d.rounded_rectangle(s(w / 2 - 12, 80, w / 2 + 12, 120), radius=5 * SS, fill=ORANGE)
        for c in range(level % 4 + 1):  # cones
            x = 14 + c * 36
            d.polygon(s(x, 76, x - 6, 90, x + 6, 90), fill=(255, 120, 20))
    elif kind == "road":
        d.rectangle(s(0, 44, w, 84), fill=(58, 60, 66))
        for x in range(0, w, 24):
            d.line(s(x, 64, x + 12, 64), fill=line, width=3 * SS)
        d.rectangle(s(0, 0, w, 40), fill=GRASS)
        d.rectangle(s(0, 88, w, h), fill=GRASS)
        sign_x = 20 + rnd.randrange(110)
        d.line(s(sign_x, 40, sign_x, 20), fill=WHITE, width=2 * SS)
        d.ellipse(s(sign_x - 10, 4, sign_x + 10, 24), fill=RED, outline=WHITE, width=2 * SS)
        d.rounded_rectangle(s(30, 50, 60, 62), radius=3 * SS, fill=ORANGE)
    elif kind == "city":
        for i in range(6):
            x, y = rnd.randrange(0, w - 30), rnd.randrange(0, h - 30)
            d.rectangle(s(x, y, x + 26, y + 26), fill=(120 + rnd.randrange(60), 120, 130))
        d.rectangle(s(0, 56, w, 72), fill=(58, 60, 66))
        d.rectangle(s(72, 0, 88, h), fill=(58, 60, 66))
    else:  # chase
        d.rectangle(s(0, 40, w, 88), fill=(58, 60, 66))
        d.rounded_rectangle(s(30, 52, 62, 76), radius=4 * SS, fill=(30, 30, 30))
        d.rectangle(s(40, 48, 52, 52), fill=(255, 60, 60))
        d.rectangle(s(52, 48, 60, 52), fill=(60, 120, 255))
        d.rounded_rectangle(s(100, 52, 132, 76), radius=4 * SS, fill=ORANGE)
    # the level number as pips along the bottom edge
    for p in range(min(level, 10)):
        d.ellipse(s(6 + p * 12, h - 10, 12 + p * 12, h - 4), fill=WHITE)
    save(name, img, w, h)


# ---- item thumbnails ----

def paint_thumb(name, color):
    img, d = canvas(96, 96)
    d.ellipse(s(8, 8, 88, 88), fill=color + (255,), outline=WHITE, width=4 * SS)
    d.ellipse(s(24, 20, 46, 40), fill=(255, 255, 255, 90))
    save(name, img, 96, 96)


def rim_thumb(name, index):
    img, d = canvas(96, 96)
    d.ellipse(s(4, 4, 92, 92), fill=(25, 25, 28))
    d.ellipse(s(16, 16, 80, 80), fill=(205, 210, 220))
    spokes = [5, 10, 6, 16, 4, 7][index % 6]
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        d.line(s(48, 48, 48 + 30 * math.cos(a), 48 + 30 * math.sin(a)), fill=(120, 125, 135), width=(3 + index % 3) * SS)
    d.ellipse(s(40, 40, 56, 56), fill=(90, 95, 105))
    save(name, img, 96, 96)


def tyre_thumb(name, index, color):
    img, d = canvas(96, 96)
    d.ellipse(s(4, 4, 92, 92), fill=(28, 28, 30))
    for k in range(16):
        a = 2 * math.pi * k / 16
        x, y = 48 + 40 * math.cos(a), 48 + 40 * math.sin(a)
        d.ellipse(s(x - 3, y - 3, x + 3, y + 3), fill=(55, 55, 60))
    d.ellipse(s(26, 26, 70, 70), outline=color + (255,), width=(3 + index % 4) * SS)
    d.ellipse(s(34, 34, 62, 62), fill=(180, 185, 195))
    save(name, img, 96, 96)


# ---- card backgrounds, flags, durability ----

def card(name, fill, edge):
    img, d = canvas(64, 64)
    d.rounded_rectangle(s(1, 1, 63, 63), radius=14 * SS, fill=fill + (255,), outline=edge + (255,), width=4 * SS)
    save(name, img, 64, 64, border=20)


def flag(name, draw):
    img, d = canvas(150, 100)
    draw(d)
    d.rectangle(s(0, 0, 150, 100), outline=WHITE, width=3 * SS)
    save(name, img, 150, 100)


def flag_us(d):
    for i in range(7):
        d.rectangle(s(0, i * 100 / 7, 150, i * 100 / 7 + 100 / 14), fill=RED)
    d.rectangle(s(0, 100 / 14, 150, 100), fill=None)
    for i in range(7):
        d.rectangle(s(0, i * 100 / 7 + 100 / 14, 150, (i + 1) * 100 / 7), fill=WHITE)
    d.rectangle(s(0, 0, 64, 54), fill=(40, 60, 140))


def flag_bz(d):
    d.rectangle(s(0, 0, 150, 100), fill=(0, 150, 60))
    d.polygon(s(75, 10, 140, 50, 75, 90, 10, 50), fill=(250, 210, 0))
    d.ellipse(s(52, 28, 98, 72), fill=(30, 50, 140))


def flag_id(d):
    d.rectangle(s(0, 0, 150, 50), fill=(220, 30, 40))
    d.rectangle(s(0, 50, 150, 100), fill=WHITE)


def flag_in(d):
    d.rectangle(s(0, 0, 150, 33), fill=(255, 150, 50))
    d.rectangle(s(0, 33, 150, 67), fill=WHITE)
    d.rectangle(s(0, 67, 150, 100), fill=(20, 130, 50))
    d.ellipse(s(62, 37, 88, 63), outline=(20, 40, 130), width=3 * SS)


def durability(name, color, fill_share):
    img, d = canvas(64, 64)
    d.polygon(s(32, 4, 58, 14, 54, 44, 32, 60, 10, 44, 6, 14), fill=NAVY + (255,), outline=WHITE, width=3 * SS)
    top = 56 - 46 * fill_share
    mask, md = canvas(64, 64)
    md.polygon(s(32, 8, 54, 16, 50, 42, 32, 56, 14, 42, 10, 16), fill=(255, 255, 255, 255))
    bar, bd = canvas(64, 64)
    bd.rectangle(s(0, top, 64, 64), fill=color + (255,))
    img.paste(bar, (0, 0), Image.composite(bar, Image.new("RGBA", bar.size), mask))
    save(name, img, 64, 64)


def car_thumb(name, body):
    """A side view of a car in its base paint, for prizes and offers."""
    w, h = 320, 160
    img, d = canvas(w, h)
    dark = tuple(int(c * 0.7) for c in body) + (255,)
    d.rounded_rectangle(s(14, 64, 306, 122), s(22)[0], fill=body + (255,))
    d.polygon(s(82, 66, 118, 24, 214, 24, 252, 66), fill=dark)
    d.polygon(s(96, 62, 124, 32, 162, 32, 162, 62), fill=(170, 210, 235, 255))
    d.polygon(s(172, 62, 172, 32, 208, 32, 236, 62), fill=(170, 210, 235, 255))
    for x in (84, 236):
        d.ellipse(s(x - 28, 96, x + 28, 152), fill=(28, 28, 32, 255))
        d.ellipse(s(x - 13, 111, x + 13, 137), fill=(190, 190, 196, 255))
    d.rectangle(s(290, 78, 306, 92), fill=(255, 230, 150, 255))
    save(name, img, w, h)


# Instructors in catalogue order: (backdrop, skin, hair, jacket, hair style).
INSTRUCTORS = [
    ((70, 120, 190), (236, 196, 164), (140, 84, 40), (40, 60, 110), "long"),
    ((60, 150, 110), (198, 150, 112), (40, 32, 28), (110, 40, 40), "short"),
    ((190, 120, 60), (244, 212, 180), (20, 20, 26), (50, 50, 60), "bob"),
]


def instructor_portrait(name, index):
    """Head and shoulders on a round backdrop, each instructor in their own colours and hair."""
    back, skin, hair, jacket, style = INSTRUCTORS[index % len(INSTRUCTORS)]
    img, d = canvas(128, 128)
    d.ellipse(s(2, 2, 125, 125), fill=back + (255,))
    mask, md = canvas(128, 128)
    md.ellipse(s(2, 2, 125, 125), fill=(255, 255, 255, 255))
    fig, fd = canvas(128, 128)
    if style == "long":
        fd.rounded_rectangle(s(36, 28, 92, 96), radius=24 * SS, fill=hair + (255,))
    fd.ellipse(s(20, 92, 108, 170), fill=jacket + (255,))  # shoulders
    fd.polygon(s(52, 94, 64, 112, 76, 94), fill=WHITE + (255,))  # the collar
    fd.rectangle(s(56, 72, 72, 96), fill=skin + (255,))  # neck
    fd.ellipse(s(40, 30, 88, 84), fill=skin + (255,))  # face
    if style == "short":
        fd.chord(s(38, 24, 90, 66), start=180, end=360, fill=hair + (255,))
    elif style == "bob":
        fd.chord(s(36, 24, 92, 80), start=170, end=370, fill=hair + (255,))
        fd.rectangle(s(36, 50, 44, 76), fill=hair + (255,))
        fd.rectangle(s(84, 50, 92, 76), fill=hair + (255,))
    else:
        fd.chord(s(38, 26, 90, 70), start=180, end=360, fill=hair + (255,))
    for eye in (54, 70):
        fd.ellipse(s(eye - 3, 54, eye + 3, 60), fill=(30, 30, 36, 255))
    fd.arc(s(56, 62, 72, 74), start=20, end=160, fill=(150, 60, 60, 255), width=2 * SS)
    img.paste(fig, (0, 0), Image.composite(fig, Image.new("RGBA", fig.size), mask))
    save(name, img, 128, 128)


def main():
    for i, person in enumerate(json.load(open(os.path.join(CONTENT, "data", "Instructors.json")))["fields"]["listInstructor"]):
        instructor_portrait(person["thumb"], i)
    levels = json.load(open(os.path.join(CONTENT, "data", "Levels.json")))["fields"]["listMode"]
    for group in levels:
        for level in group.get("listLevels", []):
            if level.get("thumbnail"):
                level_thumb(level["thumbnail"], group["mode"], level["levelId"])
    for item in json.load(open(os.path.join(CONTENT, "data", "Colors.json")))["fields"]["listItems"]:
        paint_thumb(item["Thumb"], hex_rgb(item.get("ColorCode", "#FFFFFF")))
    for i, item in enumerate(json.load(open(os.path.join(CONTENT, "data", "Wheels.json")))["fields"]["listItems"]):
        rim_thumb(item["Thumb"], i)
    for i, item in enumerate(json.load(open(os.path.join(CONTENT, "data", "Tires.json")))["fields"]["listItems"]):
        tyre_thumb(item["Thumb"], i, [WHITE, RED, WHITE, GOLD, BLUE, RED][i % 6])
    card("menu/card_selected", (58, 68, 88), ORANGE)
    card("menu/card_police", (34, 44, 78), (90, 140, 230))
    card("menu/card_police_selected", (34, 44, 78), ORANGE)
    flag("menu/flag_us", flag_us)
    flag("menu/flag_bz", flag_bz)
    flag("menu/flag_id", flag_id)
    flag("menu/flag_in", flag_in)
    durability("garage/durability_20", RED, 0.2)
    durability("garage/durability_40", ORANGE, 0.4)
    durability("garage/durability_60", GOLD, 0.6)
    durability("garage/durability_100", GREEN, 1.0)
    paints = {p["ID"]: p for p in json.load(open(os.path.join(CONTENT, "data", "Colors.json")))["fields"]["listItems"]}
    for car in json.load(open(os.path.join(CONTENT, "data", "Cars.json")))["fields"]["listCars"]:
        paint = paints.get(car.get("baseColor"), {})
        car_thumb(car["carThumb"], hex_rgb(paint.get("ColorCode", "#D04040")))


if __name__ == "__main__":
    main()
