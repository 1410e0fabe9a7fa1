#!/usr/bin/python3
"""Writes the layouts of the level menu and the garage screen as template files:
content/ui/screens/SelectLevel.json, Garage.json, the level-card templates (cards/) and the rows
of the paint, rim and tyre lists (rows/). Positions follow a 1920x1080 canvas; the slide numbers
of the screens' code assume the spacings used here (mode cards 584 apart, nation buttons 570,
level cards 202)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "ui", "screens")

# The colour scheme of the shared sprites (content/ui/sprites/INDEX.md).
PANEL = "#1E2533"
PANEL_LIGHT = "#3A4458"
ACCENT = "#FF8A1F"
GREEN = "#3BB273"
BLUE = "#2F80ED"
RED = "#E04848"
GOLD = "#F5C518"
WHITE = "#F5F7FA"
GREY = "#8C94A0"
SHADE = "#000000B0"
# The sliced sprite that draws a panel or a button of each colour.
SKIN = {PANEL: "panel", PANEL_LIGHT: "panel_slate", ACCENT: "button_orange", GREEN: "button_green",
        BLUE: "button_blue", RED: "button_red", GREY: "button_grey"}


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos),
         "sizeOffset": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


FULL = rect((0, 0), (1, 1), (0, 0), (0, 0))


def obj(name, r=None, comps=None, children=None, id=None, active=None):
    o = {}
    if id:
        o["id"] = id
    o["name"] = name
    if active is not None:
        o["active"] = active
    o["rect"] = r if r is not None else {}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def image(color=WHITE, sprite=None, raycast=True):
    """A plain image; a panel or button colour of the scheme draws its sliced sprite."""
    f = {"color": color}
    if sprite is None and color in SKIN:
        f = {"color": "#FFFFFF", "sprite": SKIN[color], "type": 1}
    elif sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(t, size=36, color=WHITE, align=4):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def call(target, component, method, arg=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls, interactable=True):
    f = {"onClick": list(calls)}
    if not interactable:
        f["interactable"] = False
    return {"type": "Button", "fields": f}


def label(name, t, r, size=36, color=WHITE, align=4, id=None, active=None):
    return obj(name, r, [text(t, size, color, align)], id=id, active=active)


def push(name, t, r, color, *calls, id=None, size=40, active=None, extra=None, label_id=None):
    comps = [image(color), button(*calls)] + (extra or [])
    return obj(name, r, comps, [label("Label", t, FULL, size, id=label_id)], id=id, active=active)


def coins(prefix):
    """A coin counter: the icon and the balance."""
    return obj("Coins", rect((1, 1), (1, 1), (-260, -64), (380, 90)), [image(PANEL_LIGHT),
        {"type": "ScoreText", "fields": {"Icon": {"ref": prefix + "CoinIcon"}, "txtValue": {"ref": prefix + "CoinText"},
                                         "ResetValue": False}}],
        [obj("Icon", rect((0, 0.5), (0, 0.5), (50, 0), (64, 64)), [image(ACCENT, "coin", False)], id=prefix + "CoinIcon"),
         label("Value", "0", rect((0, 0), (1, 1), (40, 0), (-100, 0)), 44, WHITE, 5, id=prefix + "CoinText")],
        id=prefix + "Coins")


def overlay(name, id, message, buttons, active=False):
    close = push("Close", "OK", rect((0.5, 0.5), None, (0, -120), (280, 100)), GREEN,
                 call(id, "OverlayPanel", "Close"))
    return obj(name, FULL, [image(SHADE), {"type": "OverlayPanel"}],
               [obj("Panel", rect((0.5, 0.5), None, (0, 0), (900, 480)), [image(PANEL)],
                    [label("Message", message, rect((0, 1), (1, 1), (0, -140), (-80, 200)), 40)] + buttons + [close])],
               id=id, active=active)


def write(name, root):
    path = os.path.join(ROOT, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"object": root}, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- level cards

def level_card(name, police):
    star_row = obj("Stars", rect((0.5, 0), None, (0, 34), (150, 40)), None,
                   [obj("Star%d" % s, rect((0.5, 0.5), None, (-50 + 50 * (s - 1), 0), (40, 40)),
                        [image(WHITE, "star_empty", False)]) for s in (1, 2, 3)], id="stars")
    bg_normal = "menu/card_police" if police else "panel_slate"
    card = obj(name, rect((0, 1), (0, 1), (0, -130), (180, 260)),
               [{"type": "Image", "fields": {"sprite": bg_normal, "type": 1}}, button(), {"type": "LevelItem", "fields": {
                   "txtLevelID": {"ref": "number"}, "bg": {"ref": "card"}, "thumbnail": {"ref": "thumb"},
                   "bgNormal": "panel_slate", "bgSelected": "menu/card_selected",
                   "bgPolice": "menu/card_police", "bgPoliceSelected": "menu/card_police_selected",
                   "goldenStar": "star_full", "whiteStar": "star_empty",
                   "stars": {"ref": "stars"}, "locked": {"ref": "lock"}, "btnSelectLevel": {"ref": "card"},
                   "selected": {"ref": "selected"}}}],
               [  # the mark's picture sits one level down: the card sets the alpha of its direct children
                obj("Selected", FULL, None, [
                    obj("Frame", rect((0, 0), (1, 1), (0, 0), (12, 12)), [image(ACCENT + "60", None, False)])],
                    id="selected", active=False),
                obj("Thumbnail", rect((0.5, 1), None, (0, -78), (150, 120)), [image(WHITE, None, False)], id="thumb"),
                label("Number", "1", rect((0.5, 0), None, (0, 90), (150, 60)), 48, WHITE, 4, id="number"),
                star_row,
                obj("Locked", rect((0.5, 0.5), None, (0, 10), (80, 80)), [image(WHITE, "lock", False)], id="lock")],
               id="card")
    return card


for tmpl, police in (("LevelCardA", False), ("LevelCardB", False), ("PlazaCardA", False), ("PlazaCardB", False)):
    write("cards/" + tmpl, level_card(tmpl, police))
    # Odd positions use the B card; plaza and police lists the plaza cards.

# ---------------------------------------------------------------- level menu

MODES = [  # (card name, mode, title, button call, useScore)
    ("Academy", 1, "ACADEMY", ("OnModeSelect", 1), False),
    ("Plaza", 3, "PLAZA", ("OnModeSelect", 3), False),
    ("DrivingTest", 10, "DRIVING TEST", ("OnExamSelect", None), True),
    ("OpenWorld", 9, "OPEN WORLD", ("OnOpenWorldSelect", None), False),
    ("PoliceChase", 11, "POLICE CHASE", ("OnModeSelect", 11), False),
]


def mode_card(i, name, mode, title, action, use_score):
    p = "mode%d" % i
    fields = {"mode": mode, "useScore": use_score, "levelCount": {"ref": p + "Levels"},
              "StarCount": {"ref": p + "Stars"}, "textConditionUnlock": {"ref": p + "Condition"},
              "lockIcon": {"ref": p + "Lock"}, "cg": {"ref": p}}
    return obj("Mode" + name, rect((0, 1), (0, 1), (377 + 584 * i, -330), (560, 660)),
               [image(PANEL_LIGHT), {"type": "CanvasGroup"},
                button(call("menu", "UILevel", action[0], action[1])), {"type": "ModeItem", "fields": fields}],
               [label("Title", title, rect((0.5, 1), None, (0, -60), (520, 80)), 52, WHITE),
                label("Stars", "0/0", rect((0.5, 0), None, (0, 150), (520, 60)), 40, ACCENT, id=p + "Stars"),
                label("Levels", "LV: 0/0", rect((0.5, 0), None, (0, 80), (520, 60)), 40, WHITE, id=p + "Levels"),
                obj("Lock", rect((0.5, 0.5), None, (0, 20), (140, 140)), [image(WHITE, "lock", False)],
                    id=p + "Lock", active=False),
                label("Condition", "", rect((0.5, 0.5), None, (0, -100), (520, 60)), 34, WHITE,
                      id=p + "Condition", active=False)],
               id=p)


NATIONS = [("US", 4, "USA"), ("BZ", 5, "BRAZIL"), ("ID", 6, "INDONESIA"), ("IN", 7, "INDIA")]


def nation_button(j, code, mode, title):
    p = "nation" + code
    return obj("Nation" + code, rect((0, 1), (0, 1), (250 + 570 * j, -260), (500, 520)),
               [image(PANEL_LIGHT), button(call("menu", "UILevel", "OnNationClick", mode)),
                {"type": "NationButton", "fields": {"mode": mode, "nationIcon": {"ref": p + "Icon"},
                                                    "currentScore": {"ref": p + "Score"},
                                                    "passedIcon": {"ref": p + "Passed"},
                                                    "scoreGO": {"ref": p + "ScoreGroup"}, "fx": {"ref": p + "Fx"}}}],
               [obj("Fx", rect((0, 0), (1, 1), (0, 0), (16, 16)), [image(ACCENT + "70", None, False)], id=p + "Fx",
                    active=False),
                obj("Icon", rect((0.5, 1), None, (0, -170), (300, 200)), [image(WHITE, "menu/flag_" + code.lower(), False)],
                    id=p + "Icon"),
                label("Name", title, rect((0.5, 0), None, (0, 170), (460, 70)), 46),
                obj("Score", rect((0.5, 0), None, (0, 80), (300, 70)), None,
                    [label("Value", "0", FULL, 44, WHITE, id=p + "Score"),
                     obj("Passed", rect((1, 0.5), None, (30, 0), (60, 60)), [image(GREEN, "circle", False)],
                         id=p + "Passed", active=False)],
                    id=p + "ScoreGroup", active=False)],
               id=p)


menu_fields = {
    "animationIn": 3, "animationOut": 4, "positionStart": 0, "positionOut": 0, "timeAnimationIn": 0.25,
    "timeAnimationOut": 0.175,
    "levelPrefab1": "ui/screens/cards/LevelCardA", "levelPrefab2": "ui/screens/cards/LevelCardB",
    "plazaPrefab1": "ui/screens/cards/PlazaCardA", "plazaPrefab2": "ui/screens/cards/PlazaCardB",
    "levelContent": {"ref": "levelContent"}, "playerGold": {"ref": "menuCoins"},
    "Tutorial": {"ref": "tutorial"}, "DrivingTestTut": {"ref": "drivingTestTut"}, "PlazaTut": {"ref": "plazaTut"},
    "OpenWorldTut": {"ref": "openWorldTut"}, "Rules": {"ref": "rules"},
    "scrollViewContentLevel": {"ref": "levelContent"},
    "modeItems": [{"ref": "mode%d" % i} for i in range(len(MODES))],
    "topUI": {"ref": "menuTop"}, "modeGroup": {"ref": "modeContent"}, "groupLevel": {"ref": "levelContent"},
    "groupNational": {"ref": "nationContent"}, "scrollbarLevel": {"ref": "levelScroll"},
    "modeSelection": {"ref": "modeSelection"}, "nationSelection": {"ref": "nationSelection"},
    "levelSelection": {"ref": "levelSelection"}, "Title": {"ref": "title"},
}

row = lambda padding, spacing: {"type": "RowLayout", "fields": {"padding": {"left": padding}, "spacing": spacing}}
fit = {"type": "FitToContent", "fields": {"horizontalFit": 2}}

menu_fields["onShowStart"] = [call("menu", "UILevel", "LoadCurrency")]
menu = obj("SelectLevel", FULL, [image("#141A22"), {"type": "UILevel", "fields": menu_fields}], [
    obj("ModeSelection", FULL, [
        {"type": "ScrollRect", "fields": {"content": {"ref": "modeContent"}, "vertical": False,
                                          "onValueChanged": [call("modeSelection", "ModeSelection", "SelectionDot")]}},
        {"type": "ModeSelection", "fields": {"enableColor": WHITE, "disableColor": GREY,
                                             "selectionDots": [{"ref": "dot0"}, {"ref": "dot1"}],
                                             "content": {"ref": "modeContent"}}}], [
        obj("Viewport", rect((0, 0), (1, 1), (0, -130), (0, -420)), [{"type": "RectMask2D"}], [
            obj("ModeContent", rect((0, 1), (0, 1), (0, 0), (2910, 660), (0, 1)),
                [row(97, 24), fit], [mode_card(i, *m) for i, m in enumerate(MODES)], id="modeContent")]),
        obj("Dots", rect((0.5, 0), None, (0, 80), (80, 24)), None, [
            obj("Dot0", rect((0.5, 0.5), None, (-20, 0), (20, 20)), [image(WHITE, "circle")], id="dot0"),
            obj("Dot1", rect((0.5, 0.5), None, (20, 0), (20, 20)), [image(GREY, "circle")], id="dot1")])],
        id="modeSelection"),
    obj("LevelSelection", FULL, None, [
        obj("List", rect((0, 0), (1, 1), (0, -160), (-240, -500)),
            [{"type": "ScrollRect", "fields": {"content": {"ref": "levelContent"}, "vertical": False}},
             {"type": "RectMask2D"}], [
            obj("LevelContent", rect((0, 1), (0, 1), (0, 0), (2100, 260), (0, 1)), [row(80, 22), fit], None,
                id="levelContent")], id="levelScroll"),
        push("Previous", "<", rect((0, 0.5), None, (70, -60), (100, 160)), PANEL_LIGHT, call("menu", "UILevel", "OnPreLevel")),
        push("Next", ">", rect((1, 0.5), None, (-70, -60), (100, 160)), PANEL_LIGHT, call("menu", "UILevel", "OnNextLevel"))],
        id="levelSelection", active=False),
    obj("NationSelection", FULL, [{"type": "UINationSelection", "fields": {
            "scrollviewContent": {"ref": "nationContent"}, "scrollbar": {"ref": "nationScroll"},
            "listButton": [{"ref": "nation" + n[0]} for n in NATIONS]}}], [
        obj("Row", rect((0, 0), (1, 1), (0, -160), (-120, -520)),
            [{"type": "ScrollRect", "fields": {"content": {"ref": "nationContent"}, "vertical": False}},
             {"type": "RectMask2D"}], [
            obj("NationContent", rect((0, 1), (0, 1), (0, 0), (2210, 520), (0, 1)), [row(0, 70), fit],
                [nation_button(j, *n) for j, n in enumerate(NATIONS)], id="nationContent")], id="nationScroll"),
        push("Previous", "<", rect((0, 0.5), None, (50, -60), (90, 160)), PANEL_LIGHT,
             call("nationSelection", "UINationSelection", "OnPreLevel")),
        push("Next", ">", rect((1, 0.5), None, (-50, -60), (90, 160)), PANEL_LIGHT,
             call("nationSelection", "UINationSelection", "OnNextLevel"))],
        id="nationSelection", active=False),
    # Slid up to anchored y 0: its anchor keeps its top below the title bar.
    obj("Rules", rect((0.5, 0.34), None, (0, 0), (1200, 700)), [image(PANEL)], [
        label("Heading", "RULES OF THE TEST", rect((0.5, 1), None, (0, -70), (1100, 80)), 56, ACCENT),
        label("Body", "Drive the route, keep to the speed limits and signs, and score 70 points or more to pass.",
              rect((0.5, 0.5), None, (0, 40), (1040, 300)), 40),
        push("Start", "START", rect((0.5, 0), None, (0, 100), (420, 120)), GREEN,
             call("rulesStart", "LevelItem", "OnClickLevel", 1), id="rulesStart", extra=[{"type": "LevelItem"}])],
        id="rules", active=False),
    obj("TitleBar", rect((0.5, 0.5), None, (0, 616), (900, 110)), [image(PANEL)], [
        label("Title", "MODE SELECTION", FULL, 60, WHITE, id="title")], id="titleBar"),
    obj("TopUI", rect((0, 1), (1, 1), (0, 64), (0, 128)), None, [
        push("Back", "BACK", rect((0, 0.5), None, (130, 0), (220, 96)), PANEL_LIGHT, call("menu", "UILevel", "OnBack")),
        coins("menu"),
        push("Shop", "SHOP", rect((1, 0.5), None, (-560, 0), (180, 96)), BLUE, call("menu", "UILevel", "OnShop"))],
        id="menuTop"),
    obj("Tutorial", FULL, [image(SHADE)], [
        label("Message", "Welcome to the driving academy! Start your first lesson.",
              rect((0.5, 0.5), None, (0, 120), (1200, 200)), 52),
        push("StartLesson", "LEVEL 1", rect((0.5, 0.5), None, (0, -120), (420, 140)), GREEN,
             call("tutorialStart", "LevelItem", "OnClickLevel", 1), id="tutorialStart", extra=[{"type": "LevelItem"}])],
        id="tutorial", active=False),
    overlay("PlazaTut", "plazaTut", "The parking plaza is open: try its levels!", []),
    overlay("OpenWorldTut", "openWorldTut", "The open world is open: drive the city freely!", []),
    overlay("DrivingTestTut", "drivingTestTut", "The driving test is open: pass it in four nations!", []),
], id="menu")
write("SelectLevel", menu)

# ---------------------------------------------------------------- garage rows

def item_row(name, kind, method):
    return obj(name, rect((0, 1), (0, 1), (0, -80), (150, 150)),
               [image(PANEL_LIGHT), {"type": "CanvasGroup"}, button(call("row", kind, method)),
                {"type": kind, "fields": {"imgIcon": {"ref": "icon"}, "imgSelected": {"ref": "selected"},
                                          "imgLock": {"ref": "lock"}}}],
               # The selection frames the item from behind, so its picture keeps its true colour.
               [obj("Selected", rect((0, 0), (1, 1), (0, 0), (10, 10)), [image(ACCENT, None, False)],
                    id="selected", active=False),
                obj("Icon", rect((0.5, 0.5), None, (0, 0), (120, 120)), [image(WHITE, None, False)], id="icon"),
                obj("Lock", rect((1, 1), None, (-26, -26), (44, 44)), [image(WHITE, "lock", False)], id="lock")],
               id="row")


write("rows/PaintRow", item_row("PaintRow", "UIColorItem", "OnSelectColor"))
write("rows/RimRow", item_row("RimRow", "UIWheelItem", "OnSelectWheel"))
write("rows/TyreRow", item_row("TyreRow", "UITireItem", "OnSelectTire"))

# ---------------------------------------------------------------- garage screen

def item_list(name, id, kind, row_name):
    return obj(name, FULL, [{"type": kind, "fields": {
            "rowTemplate": "ui/screens/rows/" + row_name, "uiScroll": {"ref": id + "Scroll"},
            "ListContent": {"ref": id + "Content"}, "movePos": [0, 0, 0],
            "btnNext": {"ref": id + "Next"}, "btnPre": {"ref": id + "Pre"}}}], [
        obj("Scroll", rect((0, 0), (1, 1), (0, 0), (-220, 0)),
            [{"type": "ScrollRect", "fields": {"content": {"ref": id + "Content"}, "vertical": False}},
             {"type": "RectMask2D"}], [
            obj("Content", rect((0, 1), (0, 1), (0, 0), (1700, 160), (0, 1)), [row(20, 20), fit], None,
                id=id + "Content")], id=id + "Scroll"),
        push("Previous", "<", rect((0, 0.5), None, (-40, 0), (70, 150)), PANEL_LIGHT, call(id, kind, "OnPre"), id=id + "Pre"),
        push("Next", ">", rect((1, 0.5), None, (40, 0), (70, 150)), PANEL_LIGHT, call(id, kind, "OnNext"), id=id + "Next")],
        id=id, active=False)


def garage_call(method, arg=None):
    return call("garage", "UIGarage", method, arg)


def reward(ad_type, method):
    """A rewarded-ad button: its press asks for a view of `ad_type`; `method` runs on its payout."""
    return {"type": "ButtonReward", "fields": {"adType": ad_type, "OnRewardSuccess": [garage_call(method)]}}


FREE_COIN, CLAIM_CAR, REPAIR_CAR, CLAIM_ITEM = 2, 8, 13, 14


garage_fields = {
    "animationIn": 3, "animationOut": 4, "positionStart": 0, "positionOut": 0, "timeAnimationIn": 0.25,
    "timeAnimationOut": 0.175,
    "topUI": {"ref": "garageTop"}, "bottomUI": {"ref": "garageBottom"}, "rightUI": {"ref": "garageRight"},
    "btnPlay": {"ref": "play"}, "btnFreeCoin": {"ref": "freeCoin"}, "playerGold": {"ref": "garageCoins"},
    "carInfo": {"ref": "carInfo"}, "buyCar": {"ref": "buyCar"}, "buyCarAds": {"ref": "buyCarAds"},
    "icLock": {"ref": "carLock"}, "txtCarDuration": {"ref": "durabilityText"}, "btnBuyItem": {"ref": "buyItem"},
    "watchAdsItem": {"ref": "watchItem"}, "itemPrice": {"ref": "itemPrice"}, "lstUpgrade": {"ref": "upgrades"},
    "animFreeCoin": {"ref": "freeCoin"}, "coinNofi": {"ref": "coinNofi"},
    "lowDurationPopup": {"ref": "lowDuration"}, "btnRepair": {"ref": "repair"},
    "carDurationIcon": {"ref": "durabilityIcon"}, "sprite20": "garage/durability_20",
    "sprite40": "garage/durability_40", "sprite60": "garage/durability_60", "sprite100": "garage/durability_100",
    "txtRepairCoin": {"ref": "repairCoinText"}, "txtRepairAds": {"ref": "repairAdsText"},
    "cantRepairCar": {"ref": "cantRepair"}, "leftAnim": {"ref": "leftAnim"}, "listCustoms": {"ref": "customs"},
    "MidUI": {"ref": "garageMid"}, "uiListColor": {"ref": "paints"}, "uiListWheel": {"ref": "rims"},
    "uiListTire": {"ref": "tyres"}, "uiListRepair": {"ref": "repairPanel"}, "btnRepairAds": {"ref": "repairAds"},
    "repairTuts": {"ref": "repairTut"},
}

heat = [obj("Bar%d" % i, rect((0, 0.5), None, (20 + 34 * i, 0), (26, 40)), [image(RED, None, False)])
        for i in range(10)]

garage = obj("Garage", FULL, [{"type": "UIGarage", "fields": garage_fields}], [
    obj("MidUI", FULL, None, [
        push("PreviousCar", "<", rect((0, 0.5), None, (560, 40), (110, 180)), PANEL, garage_call("OnPreCar")),
        push("NextCar", ">", rect((1, 0.5), None, (-360, 40), (110, 180)), PANEL, garage_call("OnNextCar")),
        obj("CarLock", rect((0.5, 0.5), None, (0, 260), (110, 110)), [image(WHITE, "lock", False)], id="carLock",
            active=False),
        obj("Durability", rect((0.5, 1), None, (0, -200), (360, 80)), [image(PANEL)], [
            obj("Icon", rect((0, 0.5), None, (50, 0), (56, 56)), [image(WHITE, "garage/durability_100", False)],
                id="durabilityIcon"),
            label("Value", "100%", rect((0, 0), (1, 1), (40, 0), (-100, 0)), 42, WHITE, 4, id="durabilityText"),
            push("Repair", "REPAIR", rect((1, 0.5), None, (110, 0), (180, 80)), RED, garage_call("OnRepair"),
                 id="repair", size=32, active=False)])],
        id="garageMid"),
    obj("CarInfo", rect((0, 0.5), None, (0, 120), (480, 260), (0, 0.5)), [image(PANEL),
        {"type": "CarInfo", "fields": {"listHeat": {"ref": "heat"}, "maxSpeed": {"ref": "maxSpeed"}}}], [
        label("SpeedTitle", "TOP SPEED", rect((0, 1), (1, 1), (0, -40), (-40, 60)), 34, GREY, 3),
        label("MaxSpeed", "0KMH", rect((0, 1), (1, 1), (0, -100), (-40, 60)), 48, WHITE, 3, id="maxSpeed"),
        label("CrashTitle", "CRASHES ALLOWED", rect((0, 0), (1, 0), (0, 100), (-40, 50)), 30, GREY, 3),
        obj("Heat", rect((0, 0), (1, 0), (0, 50), (-40, 50)), None, heat, id="heat")],
        id="carInfo"),
    obj("RightUI", rect((1, 0.5), None, (313, 60), (300, 640)), [image(PANEL)], [
        push("Daily", "DAILY", rect((0.5, 1), None, (0, -80), (240, 110)), BLUE, garage_call("OnDaily")),
        push("Spin", "SPIN", rect((0.5, 1), None, (0, -210), (240, 110)), BLUE, garage_call("OnSpin")),
        push("Rate", "RATE", rect((0.5, 1), None, (0, -340), (240, 110)), BLUE, garage_call("OnRate")),
        push("Shop", "SHOP", rect((0.5, 1), None, (0, -470), (240, 110)), BLUE, garage_call("OnShop"))],
        id="garageRight"),
    obj("TopUI", rect((0, 1), (1, 1), (0, 64), (0, 128)), None, [
        push("Settings", "SETTINGS", rect((0, 0.5), None, (150, 0), (260, 96)), PANEL_LIGHT, garage_call("OnSettingAnimate"),
             size=34),
        coins("garage"),
        push("FreeCoin", "+2.000 FREE", rect((1, 0.5), None, (-640, 0), (300, 96)), GREEN,
             id="freeCoin", size=34, active=False, extra=[{"type": "Animator"}, reward(FREE_COIN, "OnFreeCoin")])],
        id="garageTop"),
    obj("LeftAnim", rect((0, 0), None, (-224, 90), (220, 120), (0, 0.5)), None, [
        push("Back", "BACK", rect((0, 0.5), None, (120, 0), (200, 100)), PANEL_LIGHT, garage_call("OnBack"))],
        id="leftAnim"),
    obj("BottomUI", rect((0, 0), (1, 0), (0, -201), (0, 300)), None, [
        push("Play", "PLAY", rect((1, 0.5), None, (-220, -180), (340, 150)), GREEN, garage_call("OnPlay"), id="play", size=60),
        obj("BuyCar", rect((0.5, 0.5), None, (0, 0), (860, 150)), [image(PANEL),
            {"type": "BuyCar", "fields": {"txtBuyGold": {"ref": "buyGoldText"}, "txtBuyAds": {"ref": "buyAdsText"}}}], [
            push("BuyGold", "BUY", rect((0, 0.5), None, (220, 0), (400, 120)), ACCENT, garage_call("OnBuyCarGold"),
                 label_id="buyGoldText"),
            push("BuyAds", "0/0 VIDEOS", rect((1, 0.5), None, (-220, 0), (400, 120)), BLUE, id="buyCarAds",
                 label_id="buyAdsText", extra=[reward(CLAIM_CAR, "OnBuyCarAds")])],
            id="buyCar", active=False)],
        id="garageBottom"),
    obj("Upgrades", rect((0.5, 0), None, (0, 142), (900, 130)),
        [{"type": "CarCustomize", "fields": {"uIGarage": {"ref": "garage"}}}], [
        push("Paint", "PAINT", rect((0.5, 0.5), None, (-300, 0), (260, 110)), PANEL_LIGHT,
             call("upgrades", "CarCustomize", "OnColor")),
        push("Rims", "RIMS", rect((0.5, 0.5), None, (0, 0), (260, 110)), PANEL_LIGHT,
             call("upgrades", "CarCustomize", "OnWheel")),
        push("Tyres", "TYRES", rect((0.5, 0.5), None, (300, 0), (260, 110)), PANEL_LIGHT,
             call("upgrades", "CarCustomize", "OnTire"))],
        id="upgrades"),
    obj("Customs", rect((0.5, 0), None, (0, -323), (1500, 300)), [image(PANEL)], [
        obj("Lists", rect((0, 1), (1, 1), (0, -95), (-160, 170)), None, [
            item_list("Paints", "paints", "UIListColor", "PaintRow"),
            item_list("Rims", "rims", "UIListWheel", "RimRow"),
            item_list("Tyres", "tyres", "UIListTire", "TyreRow")]),
        obj("Repair", rect((0, 1), (1, 1), (0, -95), (-160, 170)), None, [
            push("RepairGold", "Repair 0", rect((0.5, 0.5), None, (-240, 0), (420, 130)), ACCENT,
                 garage_call("OnRepairCarGold"), label_id="repairCoinText"),
            push("RepairAds", "REPAIR FOR A VIDEO", rect((0.5, 0.5), None, (240, 0), (420, 130)), BLUE,
                 id="repairAds", label_id="repairAdsText", size=32, extra=[reward(REPAIR_CAR, "OnRepairCarAds")])],
            id="repairPanel", active=False),
        push("BuyItem", "0", rect((0.5, 0), None, (0, 60), (360, 90)), ACCENT, garage_call("OnBuyItem"), id="buyItem",
             active=False, label_id="itemPrice"),
        push("WatchItem", "WATCH A VIDEO", rect((0.5, 0), None, (0, 60), (360, 90)), BLUE, id="watchItem", size=32,
             active=False, extra=[reward(CLAIM_ITEM, "OnWatchAdsItem")])],
        id="customs"),
    overlay("CoinNotice", "coinNofi", "You need more coins. Watch a video for free coins!", []),
    overlay("LowDurability", "lowDuration", "Your car is too worn to drive. Repair it first!", [
        push("RepairNow", "REPAIR", rect((0.5, 0.5), None, (0, 0), (280, 100)), RED, garage_call("OnRepair"))]),
    overlay("CantRepair", "cantRepair", "You don't have enough coins for the repair.", []),
    overlay("RepairTutorial", "repairTut", "A worn car loses its grip: repair it in the garage!", []),
], id="garage")
write("Garage", garage)
