#!/usr/bin/python3
"""Writes the shared user-interface sprites to content/ui/sprites/: a PNG and a Sprite asset
(pixel size and, for sliced sprites, the border that keeps its size) for each, plus INDEX.md.

Shapes are drawn at four times their size and scaled down, which smooths their edges. Run
again to regenerate them all; the output is committed with this script.
"""
import json
import math
import os

from PIL import Image, ImageChops, ImageDraw

SS = 4  # supersampling

# The colour scheme of the screens.
NAVY = (30, 37, 51)
NAVY_EDGE = (64, 78, 104)
SLATE = (58, 68, 88)
WHITE = (245, 247, 250)
ORANGE = (255, 138, 31)
GREEN = (59, 178, 115)
RED = (224, 72, 72)
BLUE = (47, 128, 237)
GREY = (140, 148, 160)
GOLD = (245, 197, 24)
GOLD_DARK = (196, 140, 10)
AMBER = (255, 196, 60)

SCHEME = {
    "navy": NAVY, "navy edge": NAVY_EDGE, "slate": SLATE, "white": WHITE, "orange (accent)": ORANGE,
    "green (confirm)": GREEN, "red (danger)": RED, "blue (info)": BLUE, "grey (disabled)": GREY, "gold (coins, stars)": GOLD,
}


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def s(*values):
    return [v * SS for v in values]


def darker(c, f=0.75):
    return tuple(int(x * f) for x in c[:3])


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def panel(fill, edge, w=64, h=64, r=16):
    img, d = canvas(w, h)
    d.rounded_rectangle(s(0, 0, w - 1, h - 1), radius=r * SS, fill=edge)
    d.rounded_rectangle(s(2, 2, w - 3, h - 3), radius=(r - 2) * SS, fill=fill)
    return finish(img, w, h)


def button(color, w=64, h=64, r=14):
    # A raised button: a darker lip along the bottom edge.
    img, d = canvas(w, h)
    d.rounded_rectangle(s(0, 2, w - 1, h - 1), radius=r * SS, fill=darker(color, 0.7))
    d.rounded_rectangle(s(0, 0, w - 1, h - 5), radius=r * SS, fill=color)
    d.rounded_rectangle(s(3, 3, w - 4, h / 2 - 4), radius=(r - 4) * SS, fill=tuple(min(255, int(c * 1.08)) for c in color))
    return finish(img, w, h)


def bar(color, w=64, h=24):
    img, d = canvas(w, h)
    d.rounded_rectangle(s(0, 0, w - 1, h - 1), radius=(h // 2) * SS, fill=color)
    return finish(img, w, h)


def circle(fill, edge=None, w=64, width=4):
    img, d = canvas(w, w)
    d.ellipse(s(1, 1, w - 2, w - 2), fill=fill, outline=edge, width=width * SS if edge else 0)
    return finish(img, w, w)


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(fill, edge):
    img, d = canvas(64, 64)
    pts = [(x * SS, y * SS) for x, y in star_points(32, 34, 30, 13)]
    d.polygon(pts, fill=edge)
    inner = [(x * SS, y * SS) for x, y in star_points(32, 34, 24, 10)]
    d.polygon(inner, fill=fill)
    return finish(img, 64, 64)


def coin():
    img, d = canvas(64, 64)
    d.ellipse(s(2, 2, 61, 61), fill=GOLD_DARK)
    d.ellipse(s(5, 3, 59, 57), fill=GOLD)
    d.ellipse(s(14, 12, 50, 48), outline=GOLD_DARK, width=3 * SS)
    d.rectangle(s(28, 20, 36, 40), fill=GOLD_DARK)
    return finish(img, 64, 64)


def lock():
    img, d = canvas(64, 64)
    d.rounded_rectangle(s(18, 6, 46, 40), radius=14 * SS, outline=WHITE, width=6 * SS)
    d.rounded_rectangle(s(10, 28, 54, 60), radius=6 * SS, fill=WHITE)
    d.ellipse(s(27, 36, 37, 46), fill=NAVY)
    d.rectangle(s(30, 42, 34, 52), fill=NAVY)
    return finish(img, 64, 64)


def engine_icon():
    # The start button: a power symbol.
    img, d = canvas(64, 64)
    d.arc(s(10, 12, 54, 56), start=-60, end=240, fill=WHITE, width=6 * SS)
    d.rounded_rectangle(s(29, 4, 35, 32), radius=3 * SS, fill=WHITE)
    return finish(img, 64, 64)


def lights_icon():
    img, d = canvas(64, 64)
    d.chord(s(24, 14, 58, 50), start=90, end=270, fill=WHITE)
    d.rectangle(s(40, 14, 44, 50), fill=WHITE)
    for i, y in enumerate((16, 28, 40)):
        d.line(s(20, y + 2, 4, y + 2 + (i - 1) * 4), fill=WHITE, width=5 * SS)
    return finish(img, 64, 64)


def horn_icon():
    img, d = canvas(64, 64)
    d.polygon([(x * SS, y * SS) for x, y in ((6, 24), (18, 24), (38, 8), (38, 56), (18, 40), (6, 40))], fill=WHITE)
    d.arc(s(30, 18, 50, 46), start=-50, end=50, fill=WHITE, width=4 * SS)
    d.arc(s(30, 8, 60, 56), start=-50, end=50, fill=WHITE, width=4 * SS)
    return finish(img, 64, 64)


def blinker(direction):
    # White, to tint: the blinker buttons' arrows and the target marker.
    img, d = canvas(64, 64)
    pts = ((4, 32), (30, 8), (30, 22), (60, 22), (60, 42), (30, 42), (30, 56))
    if direction > 0:
        pts = tuple((64 - x, y) for x, y in pts)
    d.polygon([(x * SS, y * SS) for x, y in pts], fill=WHITE)
    return finish(img, 64, 64)


def pause_icon():
    img, d = canvas(64, 64)
    d.rounded_rectangle(s(14, 10, 26, 54), radius=3 * SS, fill=WHITE)
    d.rounded_rectangle(s(38, 10, 50, 54), radius=3 * SS, fill=WHITE)
    return finish(img, 64, 64)


def camera_icon():
    img, d = canvas(64, 64)
    d.rounded_rectangle(s(4, 18, 60, 54), radius=6 * SS, fill=WHITE)
    d.rectangle(s(20, 10, 40, 20), fill=WHITE)
    d.ellipse(s(20, 24, 44, 48), fill=NAVY)
    d.ellipse(s(26, 30, 38, 42), fill=WHITE)
    return finish(img, 64, 64)


def close_icon():
    img, d = canvas(64, 64)
    d.line(s(14, 14, 50, 50), fill=WHITE, width=8 * SS)
    d.line(s(50, 14, 14, 50), fill=WHITE, width=8 * SS)
    return finish(img, 64, 64)


def steering_wheel():
    img, d = canvas(128, 128)
    d.ellipse(s(4, 4, 123, 123), outline=WHITE, width=12 * SS)
    d.ellipse(s(48, 48, 80, 80), fill=WHITE)
    d.line(s(12, 64, 116, 64), fill=WHITE, width=12 * SS)
    d.line(s(64, 64, 64, 118), fill=WHITE, width=12 * SS)
    return finish(img, 128, 128)


def pedal(color):
    img, d = canvas(64, 96)
    d.rounded_rectangle(s(2, 2, 61, 93), radius=10 * SS, fill=darker(color, 0.7))
    d.rounded_rectangle(s(6, 6, 57, 87), radius=8 * SS, fill=color)
    for y in range(18, 80, 14):
        d.line(s(14, y, 49, y), fill=darker(color, 0.8), width=4 * SS)
    return finish(img, 64, 96)


def gear_icon():
    img, d = canvas(64, 64)
    for i in range(8):
        a = i * math.pi / 4
        cx, cy = 32 + 24 * math.cos(a), 32 + 24 * math.sin(a)
        d.ellipse(s(cx - 6, cy - 6, cx + 6, cy + 6), fill=WHITE)
    d.ellipse(s(10, 10, 54, 54), fill=WHITE)
    d.ellipse(s(24, 24, 40, 40), fill=(0, 0, 0, 0))
    return finish(img, 64, 64)


def belt_icon():
    # A seated figure with the belt across its chest.
    img, d = canvas(64, 64)
    d.ellipse(s(24, 4, 40, 20), fill=WHITE)
    d.rounded_rectangle(s(16, 22, 48, 60), radius=10 * SS, fill=WHITE)
    d.line(s(18, 24, 46, 58), fill=(0, 0, 0, 0), width=7 * SS)
    d.line(s(16, 58, 48, 58), fill=(0, 0, 0, 0), width=4 * SS)
    return finish(img, 64, 64)


def handbrake_icon():
    # The brake warning: a round lamp between two arcs, with an exclamation mark.
    img, d = canvas(64, 64)
    d.ellipse(s(14, 12, 50, 48), outline=WHITE, width=5 * SS)
    d.arc(s(2, 6, 30, 54), start=120, end=240, fill=WHITE, width=5 * SS)
    d.arc(s(34, 6, 62, 54), start=-60, end=60, fill=WHITE, width=5 * SS)
    d.rounded_rectangle(s(29, 19, 35, 34), radius=2 * SS, fill=WHITE)
    d.ellipse(s(29, 37, 35, 43), fill=WHITE)
    return finish(img, 64, 64)


HUD_OFF = (34, 41, 56)
HUD_OFF_ICON = (128, 138, 152)


def hud_button(icon, on, lit):
    """A round HUD button in its state: a lit disc with a white icon, or a dark one with a grey icon."""
    size = 128
    img, d = canvas(size, size)
    d.ellipse(s(2, 2, size - 3, size - 3), fill=darker(lit, 0.6) if on else (20, 24, 33))
    d.ellipse(s(7, 7, size - 8, size - 8), fill=lit if on else HUD_OFF)
    img = finish(img, size, size)
    if icon is not None:
        mark = icon().resize((76, 76), Image.LANCZOS)
        # The icon's white parts show; its dark details (a camera's lens) let the disc through.
        mask = ImageChops.multiply(mark.getchannel("A"), mark.convert("L"))
        tint = Image.new("RGBA", mark.size, (255, 255, 255, 255) if on else HUD_OFF_ICON + (255,))
        img.paste(tint, ((size - 76) // 2, (size - 76) // 2), mask)
    return img


# ---- map icons ----

def map_car():
    """The player's car on the map: an arrow pointing up (the way the car faces)."""
    img, d = canvas(64, 64)
    d.polygon([(x * SS, y * SS) for x, y in ((32, 4), (56, 58), (32, 46), (8, 58))], fill=WHITE)
    return finish(img, 64, 64)


def map_pin():
    """A place to drive to: a round-headed pin whose tip marks the spot."""
    img, d = canvas(64, 64)
    d.polygon([(x * SS, y * SS) for x, y in ((14, 28), (50, 28), (32, 62))], fill=WHITE)
    d.ellipse(s(12, 2, 52, 42), fill=WHITE)
    d.ellipse(s(24, 14, 40, 30), fill=NAVY)
    return finish(img, 64, 64)


def map_parking():
    """The place to park on the map: a blue square sign with a white P."""
    img, d = canvas(64, 64)
    d.rounded_rectangle(s(4, 4, 60, 60), radius=10 * SS, fill=BLUE, outline=WHITE, width=3 * SS)
    d.rectangle(s(20, 14, 28, 52), fill=WHITE)
    d.ellipse(s(16, 14, 46, 38), fill=WHITE)
    d.ellipse(s(26, 21, 37, 31), fill=BLUE)
    d.rectangle(s(20, 21, 30, 31), fill=BLUE)
    d.rectangle(s(20, 14, 28, 52), fill=WHITE)
    return finish(img, 64, 64)


def map_icon():
    """The map button: a folded map."""
    img, d = canvas(64, 64)
    d.polygon([(x * SS, y * SS) for x, y in ((6, 14), (22, 8), (42, 14), (58, 8), (58, 52), (42, 58), (22, 52),
                                             (6, 58))], fill=WHITE)
    d.line(s(22, 8, 22, 52), fill=NAVY, width=3 * SS)
    d.line(s(42, 14, 42, 58), fill=NAVY, width=3 * SS)
    return finish(img, 64, 64)


# name: (drawing, slice border in pixels (left, bottom, right, top) or None, what it is for)
SPRITES = {
    "panel": (lambda: panel(NAVY, NAVY_EDGE), 20, "dark panel behind a screen or a popup (sliced)"),
    "panel_light": (lambda: panel(WHITE, (210, 216, 226)), 20, "light panel: cards and list items (sliced)"),
    "panel_slate": (lambda: panel(SLATE, NAVY_EDGE), 20, "inner panel on a dark one (sliced)"),
    "button": (lambda: button((235, 238, 242)), 20, "plain button, to tint (sliced)"),
    "button_orange": (lambda: button(ORANGE), 20, "main action button (sliced)"),
    "button_green": (lambda: button(GREEN), 20, "confirm, claim, play (sliced)"),
    "button_red": (lambda: button(RED), 20, "cancel, quit, danger (sliced)"),
    "button_blue": (lambda: button(BLUE), 20, "secondary action, watch an ad (sliced)"),
    "button_grey": (lambda: button(GREY), 20, "disabled or locked button (sliced)"),
    "bar": (lambda: bar((20, 24, 33)), (12, 11, 12, 11), "progress bar track (sliced)"),
    "bar_fill": (lambda: bar(ORANGE), (12, 11, 12, 11), "progress bar fill (sliced; filled images)"),
    "circle": (lambda: circle(WHITE), None, "round button or badge, to tint"),
    "ring": (lambda: circle((0, 0, 0, 0), WHITE), None, "round outline, to tint"),
    "coin": (coin, None, "coin icon"),
    "star_full": (lambda: star(GOLD, GOLD_DARK), None, "earned star"),
    "star_empty": (lambda: star((70, 78, 96), (40, 46, 60)), None, "star not earned"),
    "lock": (lock, None, "locked item or level"),
    "engine": (engine_icon, None, "engine start and stop"),
    "lights": (lights_icon, None, "head lights"),
    "horn": (horn_icon, None, "horn"),
    "blinker_left": (lambda: blinker(-1), None, "left blinker"),
    "blinker_right": (lambda: blinker(1), None, "right blinker"),
    "pause": (pause_icon, None, "pause"),
    "camera": (camera_icon, None, "switch camera"),
    "close": (close_icon, None, "close a popup"),
    "settings": (gear_icon, None, "settings"),
    "steering_wheel": (steering_wheel, None, "on-screen steering wheel"),
    "pedal_gas": (lambda: pedal(GREEN), None, "accelerator pedal"),
    "pedal_brake": (lambda: pedal(RED), None, "brake pedal"),
    "handbrake": (lambda: hud_button(handbrake_icon, False, RED), None, "handbrake button"),
    "hud_horn": (lambda: hud_button(horn_icon, True, SLATE), None, "HUD horn button"),
    "map_car": (map_car, None, "the player's car on the minimap, pointing the way it faces, to tint"),
    "map_pin": (map_pin, None, "a minimap destination or marked place, to tint"),
    "map_parking": (map_parking, None, "the minimap's place to park"),
    "map": (map_icon, None, "open the map"),
}

# The HUD's function buttons in both states: on (lit) and off (dark).
for _name, _icon, _lit in (("belt", belt_icon, GREEN), ("engine", engine_icon, RED), ("lights", lights_icon, AMBER),
                           ("camera", camera_icon, BLUE), ("blinker", None, AMBER)):
    for _on in (True, False):
        SPRITES[f"hud_{_name}_{'on' if _on else 'off'}"] = (
            (lambda i=_icon, o=_on, c=_lit: hud_button(i, o, c)), None,
            f"HUD {_name} button, {'on' if _on else 'off'}" + (" (the arrow is a child image)" if _icon is None else ""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "content", "ui", "sprites")
    os.makedirs(folder, exist_ok=True)
    rows = []
    for name, (draw, border, purpose) in SPRITES.items():
        img = draw()
        img.save(os.path.join(folder, name + ".png"), optimize=True)
        fields = {"width": img.width, "height": img.height}
        if isinstance(border, int):
            border = (border, border, border, border)
        if border:
            fields["border"] = list(border)
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
            json.dump({"type": "Sprite", "fields": fields}, out)
            out.write("\n")
        rows.append(f"| `{name}` | {img.width}x{img.height} | {' '.join(map(str, border)) if border else '-'} | {purpose} |")
    with open(os.path.join(folder, "INDEX.md"), "w", encoding="utf-8") as out:
        out.write("# User-interface sprites\n\n")
        out.write("Written by `scripts/make_sprites.py` (edit it and run it again; do not edit the PNGs by hand).\n")
        out.write("An image names a sprite by its file name without the extension (`\"sprite\": \"button_green\"`).\n")
        out.write("Sliced sprites keep their border (pixels on each side) at its size and stretch the middle:\n")
        out.write("give them `\"type\": \"Sliced\"`. White sprites are meant to be tinted with the image's colour.\n\n")
        out.write("| name | pixels | slice border (left bottom right top) | use |\n|---|---|---|---|\n")
        out.write("\n".join(rows) + "\n\n## Colour scheme\n\n")
        for label, c in SCHEME.items():
            out.write(f"- {label}: `#{c[0]:02X}{c[1]:02X}{c[2]:02X}`\n")


if __name__ == "__main__":
    main()
