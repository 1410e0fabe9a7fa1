#!/usr/bin/python3
"""Writes the level screens' layouts (content/ui/screens/<Screen>.json) from the short
descriptions below: the HUD, the loading screens, the win and fail screens and the claims.
Edit this file and run it again; do not edit the JSON by hand.

Layout units are canvas units of the 1920 x 1080 reference screen."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'content', 'ui', 'screens')

NAVY = '#1E2533'
SLATE = '#3A4458'
WHITE = '#F5F7FA'
ORANGE = '#FF8A1F'
GREEN = '#3BB273'
RED = '#E04848'
BLUE = '#2F80ED'
GREY = '#8C94A0'
GOLD = '#F5C518'
SHADE = '#000000A0'
# The message slots' backdrops: the HUD's dark red and dark green messages read on the light one,
# its bright red alerts on the dark one.
NOTI_LIGHT = '#F5F7FAF2'
NOTI_DARK = '#10141CF2'

# ---- building blocks -------------------------------------------------------------------

ANCHORS = {
    'fill': ([0, 0], [1, 1]),
    'center': ([0.5, 0.5], [0.5, 0.5]),
    'top': ([0.5, 1], [0.5, 1]),
    'bottom': ([0.5, 0], [0.5, 0]),
    'left': ([0, 0.5], [0, 0.5]),
    'right': ([1, 0.5], [1, 0.5]),
    'topleft': ([0, 1], [0, 1]),
    'topright': ([1, 1], [1, 1]),
    'bottomleft': ([0, 0], [0, 0]),
    'bottomright': ([1, 0], [1, 0]),
    'topstretch': ([0, 1], [1, 1]),
}


def rect(anchor='center', pos=(0, 0), size=(100, 100), pivot=None):
    lo, hi = ANCHORS[anchor]
    r = {'anchorMin': lo, 'anchorMax': hi, 'anchoredPosition': list(pos), 'sizeOffset': list(size)}
    if pivot is not None:
        r['pivot'] = list(pivot)
    return r


def obj(name, r=None, comps=(), children=(), id=None, active=None, scale=None):
    o = {}
    if id:
        o['id'] = id
    o['name'] = name
    if active is not None:
        o['active'] = active
    o['rect'] = r if r is not None else rect()
    if scale is not None:
        o['scale'] = list(scale)
    if comps:
        o['components'] = list(comps)
    if children:
        o['children'] = list(children)
    return o


def comp(type_, **fields):
    c = {'type': type_}
    if fields:
        c['fields'] = fields
    return c


def ref(id_):
    return {'ref': id_}


def image(color=WHITE, sprite=None, sliced=False, raycast=False, filled=False, fill=None):
    f = {'color': color, 'raycastTarget': raycast}
    if sprite:
        f['sprite'] = sprite
    if sliced:
        f['type'] = 1  # sliced
    if filled:
        f['type'] = 3  # filled
        f['fillAmount'] = 1 if fill is None else fill
    return comp('Image', **f)


ALIGN = {'UpperLeft': 0, 'UpperCenter': 1, 'UpperRight': 2, 'MiddleLeft': 3, 'MiddleCenter': 4,
         'MiddleRight': 5, 'LowerLeft': 6, 'LowerCenter': 7, 'LowerRight': 8}


def text(value, size=36, color=WHITE, align='MiddleCenter'):
    return comp('Text', text=value, fontSize=size, color=color, alignment=ALIGN[align], raycastTarget=False)


def label(name, value, r, size=36, color=WHITE, align='MiddleCenter', id=None, active=None):
    return obj(name, r, [text(value, size, color, align)], id=id, active=active)


def call(target, component, method, arg=None):
    c = {'target': ref(target), 'component': component, 'method': method}
    if arg is not None:
        c['arg'] = arg
    return c


def button(name, r, caption, calls, sprite='button_orange', id=None, active=None, size=40, extra=(),
           children=(), color=WHITE, interactable=True):
    kids = []
    if caption:
        kids.append(label('Text', caption, rect('fill', size=(0, 0)), size=size))
    kids.extend(children)
    fields = {'onClick': list(calls)}
    if not interactable:
        fields['interactable'] = False
    comps = [image(color, sprite, sliced=sprite.startswith(('button', 'panel')), raycast=True),
             comp('Button', **fields)]
    comps.extend(extra)
    return obj(name, r, comps, kids, id=id, active=active)


ADTYPE = {'SKIP_LEVEL': 4, 'CLAIM_X3': 6, 'COMPLETE_X3': 9, 'CLAIM_X2': 12}


def reward_button(name, r, caption, id, adtype, target, component, method, active=None, interactable=True,
                  children=(), size=40):
    """A rewarded-ad button: a press asks for the ad; the screen's method runs once it has paid."""
    return button(name, r, caption, [call(id, 'ButtonReward', 'ShowReward')], sprite='button_blue', id=id,
                  active=active, interactable=interactable, children=children, size=size,
                  extra=[comp('ButtonReward', adType=ADTYPE[adtype],
                              OnRewardSuccess=[call(target, component, method)])])


def panel(name, r, children=(), color=WHITE, sprite='panel', id=None, active=None, comps=(), scale=None):
    return obj(name, r, [image(color, sprite, sliced=True)] + list(comps), children, id=id, active=active,
               scale=scale)


# Panels that share the screen with a medium rectangle on the right (its slot's place, 300 x 250
# units of a landscape phone's 384-unit height) and the small banner along the bottom (the loading
# card, the result panels, the first start's screens, the popups beside the daily rectangle) stand
# on the left, at this scale, clear of both.
BESIDE_AD = dict(x=-422, scale=(0.76, 0.76, 1))


def beside_ad(name, size, children, **more):
    return panel(name, rect('center', (BESIDE_AD['x'], 20), size), children, scale=BESIDE_AD['scale'], **more)


def group(name, r=None, children=(), id=None, active=None, comps=(), scale=None):
    return obj(name, r if r is not None else rect('fill', size=(0, 0)), comps, children, id=id, active=active,
               scale=scale)


def screen(name, component, fields, children, popup=None, extra=()):
    f = dict(popup or {})
    f.update(fields)
    root = obj(name, rect('fill', size=(0, 0)), [comp(component, **f)] + list(extra), children)
    return {'object': root}


# With --check nothing is written: the files that differ from what this script makes are listed.
CHECK = '--check' in sys.argv
STALE = []


def write(name, tree):
    path = os.path.join(OUT, name + '.json')
    text = json.dumps(tree, indent=1) + '\n'
    if CHECK:
        try:
            with open(path) as current:
                same = current.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as out:
        out.write(text)


def bar(name, r, fill_id, id=None):
    """A track with a filled image on it (fill 0..1)."""
    return obj(name, r, [image(WHITE, 'bar', sliced=True)], [
        obj('Fill', rect('fill', size=(-8, -8)), [image(ORANGE, filled=True, fill=0)], id=fill_id),
    ], id=id)


SLIDE = {'animationIn': 1, 'positionStart': 3, 'timeAnimationIn': 0.25, 'animationOut': 2,
         'positionOut': 3, 'timeAnimationOut': 0.175}
FADE = {'animationIn': 3, 'timeAnimationIn': 0.25, 'animationOut': 4, 'timeAnimationOut': 0.175}

# ---- loading screens ---------------------------------------------------------------------

TIPS = [
    'Fasten your seat belt before you start the engine: it pays 20 coins.',
    'Starting the engine with the button pays 10 coins.',
    'Touching a cone or a wall costs a star: drive slowly near them.',
    'Reverse into a bay by looking at the rear camera.',
    'Use the blinkers before you turn: the instructor is watching.',
    'A worn car cannot start a level: repair it in the garage.',
    'Three stars pay 1000 coins; a rewarded ad can triple them.',
    'Park inside the lines and face the way the arrow shows.',
]


def loading():
    return screen('Loading', 'UILoading', {
        'imgFill': ref('ld_bar'), 'lstTip': TIPS, 'txtTip': ref('ld_tip'), 'startScene': '2_GarageScene',
        'maxTimeLoad': 30, 'speedLoad': 50,
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(NAVY, raycast=True)]),
        label('Title', 'PARKING ACADEMY', rect('center', (0, 200), (1400, 160)), size=96, color=ORANGE),
        group('BarHolder', rect('bottom', (0, 220), (1000, 40)), [
            obj('Bar', rect('fill', size=(0, 0)), [image(WHITE, 'bar', sliced=True),
                                                   comp('Slider', interactable=False, value=0)], [
                obj('Fill', rect('fill', size=(0, 0)), [image(ORANGE, 'bar_fill', sliced=True)]),
            ], id='ld_bar'),
        ]),
        label('Tip', TIPS[0], rect('bottom', (0, 120), (1600, 80)), size=36, id='ld_tip'),
    ], popup=FADE)


def loading_level():
    return screen('LoadingLevel', 'UILoadingLevel', {
        'thumb': ref('ll_thumb'), 'description': ref('ll_desc'), 'title': ref('ll_title'), 'loading': ref('ll_loading'),
        'imgFill': ref('ll_fill'), 'percent': ref('ll_percent'), 'btnOk': ref('ll_ok'),
        'maxTimeLoad': 20, 'speedLoad': 50, '_timeStep': 0.04, 'mrecWait': 3, 'sameSceneWait': 3,
        'loadFailedToast': 'The level could not be loaded',
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Card', (1300, 820), [
            label('Title', '', rect('top', (0, -70), (900, 90)), size=60, color=ORANGE, id='ll_title'),
            obj('Thumb', rect('center', (-300, 60), (188, 188)), [image(WHITE, 'panel_light', raycast=False)],
                id='ll_thumb', scale=(2, 2, 2)),
            label('Description', '', rect('center', (260, 60), (560, 380)), size=38, align='MiddleLeft',
                  id='ll_desc'),
            group('Loading', rect('bottom', (0, 150), (900, 100)), [
                bar('Bar', rect('center', (0, 0), (900, 40)), 'll_fill'),
                label('Percent', '0%', rect('center', (0, -50), (300, 50)), size=32, id='ll_percent'),
            ], id='ll_loading'),
            button('BtnOk', rect('bottom', (0, 140), (380, 120)), 'OK',
                   [call('ll_root', 'UILoadingLevel', 'OnOk')], sprite='button_green', id='ll_ok', active=False),
        ]),
    ], popup=SLIDE)


def loading_ads():
    return screen('uiLoadingAds', 'UILoadingAds', {'txtTime': ref('la_time'), 'imgFill': ref('la_fill')}, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        panel('Box', rect('center', (0, 0), (600, 340)), [
            label('Title', 'Loading ad...', rect('top', (0, -60), (500, 70)), size=44),
            obj('Ring', rect('center', (0, -30), (140, 140)), [image(BLUE, 'circle', filled=True, fill=1)],
                id='la_fill'),
            label('Time', '0', rect('center', (0, -30), (140, 140)), size=60, id='la_time'),
        ]),
    ], popup=FADE)


# ---- the in-game HUD ---------------------------------------------------------------------

def round_button(name, r, sprite, method, id, color=WHITE, active=None, children=(), extra=()):
    return obj(name, r, [image(color, sprite, raycast=True), comp('Button', onClick=[call('hud', 'UIIngame', method)])]
               + list(extra), children, id=id, active=active)


def blinker_arrow(sprite):
    # The arrow stays while the button's own picture shows the blinker on or off.
    return obj('Arrow', rect('center', (0, 0), (80, 80)), [image(WHITE, sprite)])


def slot(n, prefix):
    """One message slot of the banner: picture, portrait, text and a countdown badge."""
    return obj('Slot%d' % n, rect('top', (0, -100), (840, 150)), [image(NOTI_LIGHT, 'panel_light', sliced=True),
                                                                 comp('CanvasGroup')], [
        obj('Portrait', rect('left', (75, 0), (110, 110)), [image(WHITE, 'circle')], id=prefix + 'portrait'),
        obj('Picture', rect('right', (-75, 0), (90, 90)), [image(WHITE)], id=prefix + 'picture', active=False),
        label('Message', '', rect('fill', (0, 0), (-300, -10)), size=30, id=prefix + 'text'),
        obj('Badge', rect('right', (-75, 0), (100, 100)), [image(RED, 'circle')], [
            label('Digits', '0', rect('fill', size=(0, 0)), size=52, id=prefix + 'digits'),
        ], active=False),
    ], id=prefix + 'slot', active=False)


def star_slot(i):
    return obj('Star%d' % (i + 1), rect('left', (50 + 100 * i, 0), (90, 90)), [image(WHITE, 'star_empty')], [
        obj('Full', rect('fill', size=(0, 0)), [image(GOLD, 'star_full')]),
    ])


def tutorial_step(name, id, message, caption, method):
    return panel(name, rect('center', (0, 0), (1000, 420)), [
        label('Message', message, rect('top', (0, -120), (900, 180)), size=44),
        button('Button', rect('bottom', (0, 90), (360, 110)), caption, [call('hud_tutorial', 'TutorialInGame', method)],
               sprite='button_green'),
    ], id=id, active=False)


def hud_minimap():
    """The minimap at the foot of the screen: the view of the car's map camera in a frame."""
    return obj('Minimap', rect('bottom', (0, 190), (330, 330)), [image(SHADE, 'panel', sliced=True)], [
        obj('View', rect('fill', size=(-24, -24)), [comp('MinimapRenderer', raycastTarget=False,
                                                         background='#2A3140')], id='hud_mapView'),
    ], id='hud_minimap')


def stat_row(name, y, label_id, fill_id):
    """A statistics line of the map with its progress bar below."""
    return group(name, rect('top', (0, y), (400, 120)), [
        label('Text', '', rect('top', (0, -25), (400, 50)), size=25, align='MiddleLeft', id=label_id),
        bar('Bar', rect('bottom', (0, 25), (400, 34)), fill_id),
    ])


def map_overlay():
    """The full-screen map: the zoomed map camera's view to pan by dragging, the player's place and
    clock on the left, the progress on the right and the close button; the panels wait off screen."""
    left = panel('Left', rect('left', (-300, 0), (560, 420)), [
        label('Title', 'MAP', rect('top', (0, -55), (500, 70)), size=48, color=GOLD),
        label('Position', 'Position: 0,0', rect('top', (0, -150), (500, 60)), size=34, align='MiddleLeft',
              id='mo_pos'),
        label('Rotation', 'Rotation: 0', rect('top', (0, -230), (500, 60)), size=34, align='MiddleLeft',
              id='mo_rot'),
        label('Time', '', rect('top', (0, -310), (500, 60)), size=34, align='MiddleLeft', id='mo_time'),
    ], id='mo_left')
    right = panel('Right', rect('right', (223, 0), (440, 500)), [
        stat_row('Levels', -100, 'mo_levels', 'mo_levelsFill'),
        stat_row('Stars', -250, 'mo_stars', 'mo_starsFill'),
        stat_row('Cars', -400, 'mo_cars', 'mo_carsFill'),
    ], id='mo_right')
    close = button('Exit', rect('topright', (119, -119), (150, 150)), '', [call('hud_map', 'MiniMapDrag', 'ExitBtn')],
                   sprite='button_red', id='mo_exit', children=[obj('Icon', rect('fill', size=(-40, -40)),
                                                                     [image(WHITE, 'close')])])
    return obj('MapOverlay', rect('fill', size=(0, 0)), [comp(
        'MiniMapDrag', miniMapRenderer=ref('mo_view'), contentLeft=ref('mo_left'), ContentRight=ref('mo_right'),
        exitBtn=ref('mo_exit'), playerPos=ref('mo_pos'), playerRotation=ref('mo_rot'), time=ref('mo_time'),
        totalLevelCompleted=ref('mo_levels'), totalStar=ref('mo_stars'), totalCar=ref('mo_cars'),
        fillLevel=ref('mo_levelsFill'), fillStar=ref('mo_starsFill'), fillCar=ref('mo_carsFill'))], [
        group('Map', rect('fill', size=(0, 0)), [
            obj('View', rect('fill', size=(0, 0)), [comp('MinimapRenderer', raycastTarget=True,
                                                         background='#2A3140')], id='mo_view'),
            left, right, close,
        ], active=False),
    ], id='hud_map')


def hud():
    # Each function button shows its state in its own picture (hud_*_on / hud_*_off); the left
    # column stands above the steering wheel, the right one beside the gear selector.
    function_left = group('FunctionLeft', rect('left', (204, 0), (360, 700)), [
        round_button('StartStop', rect('center', (-80, 260), (150, 150)), 'hud_engine_off', 'OnStartStop',
                     'hud_startStop', extra=[comp('Animator', defaultState='Attention')],
                     children=[label('Label', 'ENGINE', rect('bottom', (0, -14), (200, 30)), size=24)]),
        round_button('SeatBelt', rect('center', (90, 260), (140, 140)), 'hud_belt_off', 'OnSeatBelt', 'hud_seatBelt',
                     extra=[comp('Animator')],
                     children=[label('Label', 'BELT', rect('bottom', (0, -14), (200, 30)), size=24)]),
        round_button('Horn', rect('center', (-80, 90), (120, 120)), 'hud_horn', 'OnHonk', 'hud_honk'),
        round_button('Lights', rect('center', (90, 90), (120, 120)), 'hud_lights_off', 'OnLight', 'hud_light'),
    ], id='hud_fnLeft')
    function_right = group('FunctionRight', rect('right', (-207, 0), (360, 700)), [
        round_button('LeftBlinker', rect('center', (-260, 300), (130, 130)), 'hud_blinker_off', 'OnLeftBlinker',
                     'hud_blinkL', extra=[comp('Animator')],
                     children=[blinker_arrow('blinker_left'),
                               label('Hint', 'LEFT', rect('bottom', (0, -25), (160, 40)), size=26, id='hud_blinkLHint')]),
        round_button('RightBlinker', rect('center', (-110, 300), (130, 130)), 'hud_blinker_off', 'OnRightBlinker',
                     'hud_blinkR', extra=[comp('Animator')],
                     children=[blinker_arrow('blinker_right'),
                               label('Hint', 'RIGHT', rect('bottom', (0, -25), (160, 40)), size=26, id='hud_blinkRHint')]),
        round_button('ReverseView', rect('center', (-260, 130), (130, 130)), 'hud_camera_off', 'OnReverseCam',
                     'hud_cam1', children=[label('Label', 'REAR', rect('bottom', (0, -14), (160, 30)), size=24)]),
        round_button('TopView', rect('center', (-110, 130), (130, 130)), 'hud_camera_off', 'OnTopDownCam', 'hud_cam2',
                     children=[label('Label', 'TOP', rect('bottom', (0, -14), (160, 30)), size=24)]),
        label('CamHint', 'Look behind you', rect('center', (-185, 20), (340, 60)), size=28, id='hud_camTuts',
              active=False),
    ], id='hud_fnRight')
    police = group('PoliceCounter', rect('left', (300, -130), (600, 110)), [
        group('Targets', rect('left', (80, 0), (160, 100)), [
            label('Count', '0/0', rect('fill', size=(0, 0)), size=44, id='hud_targets')], id='hud_targetGroup'),
        group('Timer', rect('left', (260, 0), (200, 100)), [
            label('Time', '00:00', rect('fill', size=(0, 0)), size=44, id='hud_policeTime')], id='hud_policeTimer'),
        group('Distance', rect('left', (300, -60), (560, 60)), [
            obj('Bot', rect('top', (0, 0), (560, 24)), [image(RED, 'bar', sliced=True), comp('Slider', interactable=False)],
                id='hud_botDistance'),
            obj('Player', rect('bottom', (0, 0), (560, 24)), [image(BLUE, 'bar', sliced=True),
                                                              comp('Slider', interactable=False)], id='hud_playerDistance'),
        ], id='hud_distance'),
        group('Health', rect('left', (520, 0), (160, 100)), [
            label('Value', '100', rect('fill', size=(0, 0)), size=44, color=GREEN, id='hud_policeHealth')],
            id='hud_policeHealthGroup'),
    ], id='hud_police', active=False)
    top_left = group('TopLeft', rect('topleft', (324, -110), (600, 200)), [
        group('Stars', rect('left', (160, 40), (320, 100)), [star_slot(i) for i in range(3)], id='hud_stars'),
        group('Score', rect('left', (160, 40), (200, 100)), [
            label('Value', '100', rect('fill', size=(0, 0)), size=64, color='#00FF00', id='hud_score')],
            id='hud_exam', active=False),
        label('Time', '00:00', rect('left', (420, 40), (200, 80)), size=52, id='hud_time'),
        obj('Durability', rect('left', (110, -50), (220, 70)), [comp('CarDuration',
                                                                      txtCarDuration=ref('hud_duraText'),
                                                                      carDurationImg=ref('hud_duraIcon'),
                                                                      sprite20='bar_fill', sprite40='bar_fill',
                                                                      sprite60='bar_fill', sprite100='bar_fill')], [
            obj('Icon', rect('left', (35, 0), (60, 60)), [image(GREEN, 'bar_fill')], id='hud_duraIcon'),
            label('Value', '100%', rect('left', (140, 0), (140, 60)), size=40, id='hud_duraText'),
        ], id='hud_durability'),
        police,
        group('OpenWorld', rect('left', (300, 40), (600, 100)), [
            label('Time', '00:00', rect('left', (100, 0), (200, 80)), size=44, id='hud_owTime'),
            label('Meter', '0 m', rect('left', (380, 0), (240, 80)), size=44, id='hud_owMeter'),
        ], id='hud_openWorld', active=False),
        group('Taxi', rect('left', (300, 40), (300, 100)), [
            label('Time', '00:00', rect('fill', size=(0, 0)), size=44, id='hud_taxiTime')], id='hud_taxi', active=False),
    ], id='hud_topLeft')
    top_right = group('TopRightArea', rect('topright', (-345, -80), (650, 140)), [
        obj('Coins', rect('left', (200, 0), (360, 100)), [image(SHADE, 'panel', sliced=True),
                                                           comp('TopRight', yourCoin=ref('hud_coins'))], [
            obj('Icon', rect('left', (50, 0), (70, 70)), [image(WHITE, 'coin')]),
            obj('Value', rect('fill', (40, 0), (-100, 0)), [text('0', 48, GOLD), comp('ScoreTxtCoin')], id='hud_coins'),
        ], id='hud_topRight'),
        button('Pause', rect('right', (-60, 0), (110, 110)), '', [call('hud', 'UIIngame', 'OnPause')], sprite='pause',
               id='hud_pause'),
        button('Zoom', rect('right', (-190, 0), (110, 110)), '', [call('hud_map', 'MiniMapDrag', 'ZoomMap')],
               sprite='map', id='hud_zoom', active=False),
    ], id='hud_topRightRect')
    # The HUD sets the area's vertical offsets (0, or -72 in a police chase): its anchors place it
    # below the speedometer and the coin counter, between the two button columns.
    noti_line = {'anchorMin': [0, 0.815], 'anchorMax': [1, 0.815], 'anchoredPosition': [0, 0], 'sizeOffset': [0, 0]}
    noti = group('Notifications', noti_line, [slot(1, 'hud_n1'), slot(2, 'hud_n2')], id='hud_notiRect')
    speed_popup = obj('SpeedPopup', rect('center', (0, 220), (520, 200)), [comp('CanvasGroup', alpha=0),
                                                                            comp('Animator', defaultState='Idle')], [
        panel('Back', rect('fill', size=(0, 0)), color=SHADE),
        label('Title', 'SPEED', rect('top', (0, -35), (400, 60)), size=36, id='hud_speedTitle'),
        label('Speed', '0', rect('center', (-90, -20), (200, 90)), size=64, id='hud_currentSpeed'),
        label('Reward', '', rect('center', (120, -20), (200, 90)), size=56, color=GOLD, id='hud_speedReward'),
        obj('Coin', rect('center', (230, -20), (60, 60)), [image(WHITE, 'coin')], id='hud_speedCoin'),
    ], id='hud_speedPopup')
    time_popup = obj('TimePopup', rect('center', (0, 60), (360, 120)), [comp('CanvasGroup', alpha=0),
                                                                         comp('Animator', defaultState='Idle')], [
        panel('Back', rect('fill', size=(0, 0)), color=SHADE),
        label('Reward', '', rect('fill', size=(0, 0)), size=56, color=GREEN, id='hud_timeReward'),
    ], id='hud_timePopup')
    tutorial = obj('Tutorial', rect('fill', size=(0, 0)), [
        comp('TutorialInGame', control=ref('hud_tutControl'), engine=ref('hud_tutEngine'),
             seatbell=ref('hud_tutSeatbell'), animationIn=0, animationOut=0)], [
        tutorial_step('Controls', 'hud_tutControl', 'Steer with the wheel, drive with the pedals.', 'CONTINUE',
                      'OnContinueClick'),
        tutorial_step('SeatBelt', 'hud_tutSeatbell', 'Fasten your seat belt first.', 'FASTEN', 'OnSeatBellClick'),
        group('EngineHolder', rect('fill', size=(0, 0)), [
            tutorial_step('Engine', 'hud_tutEngine', 'Press the engine button to start the car.', 'GOT IT',
                          'OnEngineClick')]),
    ], id='hud_tutorial', active=False)
    win = group('Win', rect('fill', size=(0, 0)), [
        obj('Banner', rect('center', (-1500, 29), (1200, 240)), [image(GREEN, 'panel', sliced=True)], [
            label('Text', 'WIN!', rect('fill', size=(0, 0)), size=150)], id='hud_txtWin'),
    ], id='hud_win', active=False)
    fail = group('Fail', rect('fill', size=(0, 0)), [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE)], id='hud_imgFail'),
        obj('Banner', rect('center', (0, 29), (1200, 240)), [image('#FFFFFF00', 'panel', sliced=True)], [
            label('Text', 'FAIL!', rect('fill', size=(0, 0)), size=150, color=RED)], id='hud_txtFail'),
    ], id='hud_fail', active=False)
    police_tut = panel('PoliceHint', rect('center', (0, 200), (1000, 160)), [
        label('Message', '', rect('fill', size=(-40, 0)), size=40, id='hud_policeNoti')], id='hud_policeTut',
        active=False)
    controls = group('ControlGroup', rect('fill', size=(0, 0)), [
        {'name': 'DrivingControls', 'template': 'ui/DrivingControls', 'rect': rect('fill', size=(0, 0))},
        function_left, function_right,
    ], id='hud_controls')
    return screen('Ingame', 'UIIngame', {
        'Tutorial': ref('hud_tutorial'), 'topRight': ref('hud_topRight'), 'ControlGroup': ref('hud_controls'),
        'Win': ref('hud_win'), 'Fail': ref('hud_fail'), 'TopGroup': ref('hud_top'), 'txtWin': ref('hud_txtWin'),
        'txtFail': ref('hud_txtFail'), 'imgFail': ref('hud_imgFail'), 'showGuide': False,
        'txtCurrentScore': ref('hud_score'), 'txtCurrentTImeLeft': ref('hud_time'), 'starCounter': ref('hud_stars'),
        'examCounter': ref('hud_exam'), 'policeCounter': ref('hud_police'),
        'txtCurrentTimeLeftPolice': ref('hud_policeTime'), 'txtCurrTargetCounter': ref('hud_targets'),
        'targetCounter': ref('hud_targetGroup'), 'timePoliceCounter': ref('hud_policeTimer'),
        'distanceFill': ref('hud_distance'), 'policeDurationCounter': ref('hud_policeHealthGroup'),
        'policeDurationTxt': ref('hud_policeHealth'), 'botDistance': ref('hud_botDistance'),
        'playerDistance': ref('hud_playerDistance'), 'seatBelt': ref('hud_seatBelt'), 'zoomBtn': ref('hud_zoom'),
        'startStop': ref('hud_startStop'), 'honk': ref('hud_honk'), 'lightFont': ref('hud_light'),
        'camMode1': ref('hud_cam1'), 'camMode2': ref('hud_cam2'), 'camTuts': ref('hud_camTuts'),
        'leftBlinker': ref('hud_blinkL'), 'rightBlinker': ref('hud_blinkR'), 'txtLeftBlinker': ref('hud_blinkLHint'),
        'txtRightBlinker': ref('hud_blinkRHint'),
        'seatBeltOnSprite': 'hud_belt_on', 'seatBeltOffSprite': 'hud_belt_off', 'startStopOnSprite': 'hud_engine_on',
        'startStopOffSprite': 'hud_engine_off', 'lightOnSprite': 'hud_lights_on', 'lightOffSprite': 'hud_lights_off',
        'camOnSprite': 'hud_camera_on', 'camOffSprite': 'hud_camera_off', 'blinkerOnSprite': 'hud_blinker_on',
        'blinkerOffSprite': 'hud_blinker_off',
        'carDuration': ref('hud_durability'), 'animStartStop': ref('hud_startStop'),
        'animSeatBell': ref('hud_seatBelt'),
        'objectNoti': ref('hud_n1slot'), 'objectNoti2': ref('hud_n2slot'), 'notiRect': ref('hud_notiRect'),
        'icConstructor': ref('hud_n1portrait'), 'icConstructor2': ref('hud_n2portrait'), 'txtNoti': ref('hud_n1text'),
        'txtNoti2': ref('hud_n2text'), 'icNoti': ref('hud_n1picture'), 'icNoti2': ref('hud_n2picture'),
        'CountNumber': ref('hud_n1digits'), 'CountNumber2': ref('hud_n2digits'), 'timeSleep': 4,
        'notiBackdrops': [NOTI_LIGHT, NOTI_DARK],
        'policeChaseTut': ref('hud_policeTut'), 'policeChaseNoti': ref('hud_policeNoti'),
        'btnFuntionLeft': ref('hud_fnLeft'), 'btnFuntionRight': ref('hud_fnRight'), 'topLeft': ref('hud_topLeft'),
        'topRightRect': ref('hud_topRightRect'), 'StarContainer': ref('hud_stars'),
        'openWorldCounter': ref('hud_openWorld'), 'openWorldTime': ref('hud_owTime'),
        'openWorldMeter': ref('hud_owMeter'), 'taxiTime': ref('hud_taxiTime'), 'taxiCounter': ref('hud_taxi'),
        'canvasGrSpeed': ref('hud_speedPopup'), 'speedReward': ref('hud_speedReward'),
        'currentSpeed': ref('hud_currentSpeed'), 'animSpeed': ref('hud_speedPopup'),
        'speedTitle': ref('hud_speedTitle'), 'coinIcon': ref('hud_speedCoin'), 'canvasGrTime': ref('hud_timePopup'),
        'timeReward': ref('hud_timeReward'), 'animTime': ref('hud_timePopup'), 'ingameCanvasGroup': ref('hud'),
        'arrow': ref('hud_arrow'), 'minimapRenderer': ref('hud_mapView'),
    }, [
        controls,
        group('TopGroup', rect('fill', size=(0, 0)), [top_left, top_right], id='hud_top'),
        noti, speed_popup, time_popup, police_tut,
        obj('Arrow', rect('top', (0, -330), (110, 110)), [image(ORANGE, 'blinker_right'),
                                                          comp('ArrowMarker', img=ref('hud_arrow'))],
            id='hud_arrow', active=False),
        hud_minimap(),
        win, fail, tutorial,
        map_overlay(),
    ], popup=FADE, extra=[comp('CanvasGroup')])


# ---- win, fail and claim screens ---------------------------------------------------------

def coin_counter(name, r, component, id, label_id, size=56, fields=None):
    f = {'txtValue': ref(label_id)}
    f.update(fields or {})
    return obj(name, r, [comp(component, **f)], [
        obj('Icon', rect('left', (30, 0), (70, 70)), [image(WHITE, 'coin')]),
        label('Value', '0', rect('fill', (40, 0), (-80, 0)), size=size, color=GOLD, id=label_id),
    ], id=id)


def low_durability(prefix, component, home_method):
    return panel('LowDurability', rect('center', (0, 0), (1000, 460)), [
        label('Message', 'Your car is worn out. Repair it in the garage before the next level.',
              rect('top', (0, -140), (880, 200)), size=42),
        button('BtnGarage', rect('bottom', (-220, 90), (380, 110)), 'GARAGE',
               [call(prefix + '_root', component, home_method)], sprite='button_orange'),
        button('BtnClose', rect('bottom', (220, 90), (380, 110)), 'CLOSE',
               [call(prefix + '_dura', 'HideNotification', 'HideNotificationPanel')], sprite='button_grey'),
    ], id=prefix + '_dura', active=False, comps=[comp('HideNotification')])


def result_stars(id_):
    return group('Stars', rect('top', (0, -40), (420, 130)), [
        obj('Star%d' % (i + 1), rect('center', (-140 + 140 * i, 0), (120, 120)), [image(WHITE, 'star_empty')], [
            obj('Full', rect('fill', size=(0, 0)), [image(GOLD, 'star_full')], active=False)])
        for i in range(3)], id=id_)


def complete():
    def flow_button(name, x, caption, method, id, sprite='button_orange', active=None):
        return button(name, rect('bottom', (x, 70), (300, 110)), caption, [call('cp_root', 'UIComplete', method)],
                      sprite=sprite, id=id, active=active, interactable=False)
    return screen('Complete', 'UIComplete', {
        'playerGold': ref('cp_gold'), 'levelPlayerController': ref('cp_exp'), 'levelReward': 400, 'expReward': 10,
        'txtTotal': ref('cp_goldValue'), 'txtRewardAds': ref('cp_adsReward'), 'txtRewardTitle': ref('cp_adsTitle'),
        'Stars': ref('cp_stars'), 'Golds': ref('cp_total'), 'GoldsInScore': ref('cp_totalScore'),
        'goldInPolice': ref('cp_totalPolice'), 'btnNext': ref('cp_next'), 'btnGarage': ref('cp_home'),
        'btnContinue': ref('cp_continue'), 'btnAdsOpenWorld': ref('cp_adsOw'),
        'txtRewardAdsOpenWorld': ref('cp_adsOwReward'), 'txtRewardTitleOpenWorld': ref('cp_adsOwTitle'),
        'lineGreen': ref('cp_line'), 'lowDuraPop': ref('cp_dura'), 'adsIcon': ref('cp_adsIcon'), 'adsFree': False,
        'completeShowRateCount': 3, 'timeWaitStar': 0.5, 'timeAnim': 0.4, 'TimeMin': ref('cp_min'),
        'TimeSec': ref('cp_sec'), 'errorCount': ref('cp_errors'), 'Score': ref('cp_score'),
        'adsButton': ref('cp_ads'), 'StarPanel': ref('cp_starPanel'), 'ScorePanel': ref('cp_scorePanel'),
        'policeChasePanel': ref('cp_policePanel'), 'thumbPlaza': 'star_full', 'thumbAcademy': 'star_full',
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Panel', (1400, 940), [
            label('Title', 'LEVEL COMPLETE', rect('top', (0, -70), (1000, 100)), size=72, color=GREEN),
            group('StarPanel', rect('top', (0, -310), (1000, 300)), [
                result_stars('cp_stars'),
                coin_counter('Reward', rect('top', (0, -220), (420, 90)), 'TotalGold', 'cp_total', 'cp_goldValue'),
            ], id='cp_starPanel'),
            group('ScorePanel', rect('top', (0, -310), (1000, 300)), [
                label('TimeLabel', 'TIME', rect('topleft', (180, -40), (200, 60)), size=36),
                label('Min', '00', rect('topleft', (380, -40), (90, 60)), size=48, id='cp_min'),
                label('Colon', ':', rect('topleft', (435, -40), (20, 60)), size=48),
                label('Sec', '00', rect('topleft', (490, -40), (90, 60)), size=48, id='cp_sec'),
                label('ErrorsLabel', 'ERRORS', rect('topleft', (180, -110), (200, 60)), size=36),
                label('Errors', '0', rect('topleft', (420, -110), (120, 60)), size=48, id='cp_errors'),
                label('ScoreLabel', 'SCORE', rect('topleft', (700, -40), (200, 60)), size=36),
                label('Score', '0', rect('topleft', (860, -40), (160, 60)), size=48, id='cp_score'),
                coin_counter('Reward', rect('top', (0, -220), (420, 90)), 'TotalGold', 'cp_totalScore',
                             'cp_goldValueScore'),
            ], id='cp_scorePanel', active=False),
            group('PolicePanel', rect('top', (0, -310), (1000, 300)), [
                label('Caught', 'CHASE WON', rect('top', (0, -40), (600, 80)), size=52),
                coin_counter('Reward', rect('top', (0, -220), (420, 90)), 'TotalGold', 'cp_totalPolice',
                             'cp_goldValuePolice'),
            ], id='cp_policePanel', active=False),
            panel('Balance', rect('topright', (-200, -60), (340, 90)), [
                coin_counter('Coins', rect('fill', size=(0, 0)), 'ScoreText', 'cp_gold', 'cp_goldBalance', size=44)],
                color=SLATE, sprite='panel_slate'),
            obj('Experience', rect('bottom', (0, 250), (900, 60)), [comp('LevelPlayerController', txtValue=ref('cp_expText'),
                                                                         fill=ref('cp_expFill'))], [
                bar('Bar', rect('fill', size=(0, 0)), 'cp_expFill'),
                label('Level', 'LEVEL :1', rect('left', (-120, 0), (220, 60)), size=34, id='cp_expText'),
            ], id='cp_exp'),
            group('Buttons', rect('fill', size=(0, 0)), [
                flow_button('BtnHome', -480, 'HOME', 'OnBack', 'cp_home', sprite='button_grey'),
                flow_button('BtnReplay', -160, 'REPLAY', 'OnReplay', 'cp_replay', sprite='button_blue'),
                flow_button('BtnNext', 480, 'NEXT', 'OnNext', 'cp_next', sprite='button_green'),
                flow_button('BtnContinue', 480, 'CONTINUE', 'OnContinue', 'cp_continue', sprite='button_green',
                            active=False),
                reward_button('BtnAds', rect('bottom', (160, 70), (300, 110)), '', 'cp_ads', 'COMPLETE_X3',
                              'cp_root', 'UIComplete', 'OnClickAds', interactable=False, children=[
                           label('Title', 'X3', rect('left', (60, 0), (100, 80)), size=40, id='cp_adsTitle'),
                           label('Reward', '0', rect('right', (-90, 0), (160, 80)), size=36, color=GOLD,
                                 id='cp_adsReward'),
                           obj('AdMark', rect('topright', (-10, -10), (40, 40)), [image(ORANGE, 'circle')],
                               id='cp_adsIcon'),
                       ]),
                reward_button('BtnAdsOpenWorld', rect('bottom', (160, 70), (300, 110)), '', 'cp_adsOw',
                              'COMPLETE_X3', 'cp_root', 'UIComplete', 'OnClickAds', active=False, interactable=False,
                              children=[
                           label('Title', 'X3', rect('left', (60, 0), (100, 80)), size=40, id='cp_adsOwTitle'),
                           label('Reward', '0', rect('right', (-90, 0), (160, 80)), size=36, color=GOLD,
                                 id='cp_adsOwReward'),
                       ]),
            ]),
            obj('Line', rect('bottom', (0, 140), (1200, 6)), [image(GREEN)], id='cp_line', active=False),
        ]),
        low_durability('cp', 'UIComplete', 'OnBack'),
    ], popup=SLIDE)


def fail():
    def flow_button(name, x, caption, method, id, sprite='button_orange', active=None):
        return button(name, rect('bottom', (x, 80), (320, 120)), caption, [call('fl_root', 'UIFail', method)],
                      sprite=sprite, id=id, active=active, interactable=False)
    return screen('Fail', 'UIFail', {
        'levelReward': 0, 'timeReward': 0, 'TimeUpButton': ref('fl_timeUp'), 'CrashButton': ref('fl_crash'),
        'btnGarege': ref('fl_home'), 'btnReplay': ref('fl_replay'), 'btnSkip': ref('fl_skip'),
        'btnContinue': ref('fl_continue'), 'gold': ref('fl_gold'), 'lowDuraPop': ref('fl_dura'),
        'StarPanel': ref('fl_starPanel'), 'ScorePanel': ref('fl_scorePanel'),
        'policeChasePanel': ref('fl_policePanel'), 'txtError': ref('fl_errors'),
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Panel', (1300, 860), [
            label('Title', 'LEVEL FAILED', rect('top', (0, -70), (1000, 100)), size=72, color=RED),
            group('Crash', rect('top', (0, -190), (900, 100)), [
                label('Text', 'You crashed!', rect('fill', size=(0, 0)), size=52)], id='fl_crash', active=False),
            group('TimeUp', rect('top', (0, -190), (900, 100)), [
                label('Text', 'Time is up!', rect('fill', size=(0, 0)), size=52)], id='fl_timeUp', active=False),
            group('StarPanel', rect('top', (0, -300), (700, 90)), [
                label('Text', 'No stars this time', rect('fill', size=(0, 0)), size=40, color=GREY)],
                id='fl_starPanel'),
            group('ScorePanel', rect('top', (0, -300), (700, 90)), [
                label('Text', 'ERRORS', rect('left', (150, 0), (300, 80)), size=40),
                label('Errors', '0', rect('left', (400, 0), (160, 80)), size=52, id='fl_errors')],
                id='fl_scorePanel', active=False),
            group('PolicePanel', rect('top', (0, -300), (700, 90)), [
                label('Text', 'The criminal got away', rect('fill', size=(0, 0)), size=40)],
                id='fl_policePanel', active=False),
            panel('Balance', rect('topright', (-200, -60), (340, 90)), [
                coin_counter('Coins', rect('fill', size=(0, 0)), 'ScoreText', 'fl_gold', 'fl_goldBalance', size=44)],
                color=SLATE, sprite='panel_slate'),
            group('Buttons', rect('fill', size=(0, 0)), [
                flow_button('BtnHome', -400, 'HOME', 'OnHome', 'fl_home', sprite='button_grey'),
                flow_button('BtnReplay', 0, 'REPLAY', 'OnReplay', 'fl_replay', sprite='button_green'),
                reward_button('BtnSkip', rect('bottom', (400, 80), (320, 120)), 'SKIP', 'fl_skip', 'SKIP_LEVEL',
                              'fl_root', 'UIFail', 'OnSkipLevel', interactable=False),
                flow_button('BtnContinue', 0, 'CONTINUE', 'OnContinue', 'fl_continue', sprite='button_green',
                            active=False),
            ]),
        ]),
        low_durability('fl', 'UIFail', 'OnHome'),
    ], popup=SLIDE)


def claim(name):
    prefix = name.lower()
    return screen(name, 'UIClaim', {
        'title': ref(prefix + '_title'), '_goldObj': ref(prefix + '_goldLine'), 'txtGold': ref(prefix + '_gold'),
        'thumb': ref(prefix + '_thumb'), 'description': ref(prefix + '_desc'), 'thumbDefault': 'star_full',
        'levelupPanel': ref(prefix + '_panel'), 'titleLevelUp': 'Congratulations',
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Panel', (1100, 788), [
            obj('LineAbove', rect('top', (835, -40), (700, 8)), [image(GOLD)], id=prefix + '_above'),
            obj('LineBelow', rect('bottom', (-835, 40), (700, 8)), [image(GOLD)], id=prefix + '_below'),
            label('Title', 'Congratulations', rect('top', (0, -90), (900, 90)), size=64, color=GOLD,
                  id=prefix + '_title'),
            label('Description', 'LEVEL: 01', rect('top', (0, -180), (900, 70)), size=48, id=prefix + '_desc'),
            obj('Thumb', rect('center', (0, 40), (128, 128)), [image(WHITE, 'star_full')], id=prefix + '_thumb'),
            group('Money', rect('center', (0, -90), (500, 90)), [], id=prefix + '_money'),
            group('GoldLine', rect('center', (0, -90), (500, 90)), [
                obj('Icon', rect('left', (40, 0), (70, 70)), [image(WHITE, 'coin')]),
                label('Value', '+0', rect('fill', (40, 0), (-80, 0)), size=56, color=GOLD, id=prefix + '_gold'),
            ], id=prefix + '_goldLine'),
            group('Buttons', rect('bottom', (0, 100), (1000, 130)), [
                button('BtnClaim', rect('center', (-230, 0), (380, 120)), 'CLAIM',
                       [call(prefix + '_root', 'UIClaim', 'OnClaim')], sprite='button_green'),
                reward_button('BtnAds', rect('center', (230, 0), (380, 120)), 'X2', prefix + '_ads', 'CLAIM_X2',
                              prefix + '_root', 'UIClaim', 'OnClickAds'),
            ], id=prefix + '_buttons'),
            button('BtnClose', rect('topright', (-50, -50), (80, 80)), '', [call(prefix + '_root', 'UIClaim', 'OnClose')],
                   sprite='close'),
        ], id=prefix + '_panel', comps=[comp('LevelUpPanel', panel=ref(prefix + '_panel'),
                                             levelLineAbove=ref(prefix + '_above'),
                                             levelLineBelow=ref(prefix + '_below'), buttons=ref(prefix + '_buttons'),
                                             gold=ref(prefix + '_goldLine'), money=ref(prefix + '_money'))]),
    ], popup=SLIDE)


def mode_clear():
    return screen('ModeClear', 'UIClear', {'txtDes': ref('mc_des'), 'thumb': ref('mc_thumb'), 'txtCoin': ref('mc_coin')}, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        panel('Panel', rect('center', (0, 0), (1100, 700)), [
            label('Title', 'MODE CLEARED', rect('top', (0, -80), (900, 90)), size=64, color=GOLD),
            label('Description', '', rect('top', (0, -180), (900, 90)), size=44, id='mc_des'),
            obj('Thumb', rect('center', (0, 30), (160, 160)), [image(WHITE, 'star_full')], id='mc_thumb'),
            group('Coins', rect('center', (0, -120), (500, 90)), [
                obj('Icon', rect('left', (40, 0), (70, 70)), [image(WHITE, 'coin')]),
                label('Value', '+ 0', rect('fill', (40, 0), (-80, 0)), size=56, color=GOLD, id='mc_coin'),
            ]),
            button('BtnClaim', rect('bottom', (-230, 90), (380, 120)), 'CLAIM', [call('mc_root', 'UIClear', 'OnClaim')],
                   sprite='button_green'),
            reward_button('BtnAds', rect('bottom', (230, 90), (380, 120)), 'X2', 'mc_ads', 'CLAIM_X3', 'mc_root', 'UIClear',
                          'OnClaimAds'),
        ]),
    ], popup=SLIDE)


# Keys a desktop player (or a gamepad mapped onto keys) works the HUD's buttons with.
HUD_KEYS = {'StartStop': 'R', 'SeatBelt': 'B', 'Horn': 'H', 'Lights': 'L', 'LeftBlinker': 'Q', 'RightBlinker': 'E',
            'TopView': 'C', 'ReverseView': 'V', 'Zoom': 'Z', 'Pause': 'Escape', 'Exit': 'Z'}


def add_keys(node, keys):
    if node.get('name') in keys and any(c['type'] == 'Button' for c in node.get('components', [])):
        node['components'].append(comp('KeyShortcut', key=keys[node['name']]))
    for child in node.get('children', []):
        add_keys(child, keys)
    return node


def with_root_id(tree, id_):
    tree['object']['id'] = id_
    return tree


def main():
    write('Loading', loading())
    write('LoadingLevel', with_root_id(loading_level(), 'll_root'))
    write('uiLoadingAds', loading_ads())
    hud_tree = with_root_id(hud(), 'hud')
    add_keys(hud_tree['object'], HUD_KEYS)
    write('Ingame', hud_tree)
    write('Complete', with_root_id(complete(), 'cp_root'))
    write('Fail', with_root_id(fail(), 'fl_root'))
    write('Claim', with_root_id(claim('Claim'), 'claim_root'))
    write('LevelUp', with_root_id(claim('LevelUp'), 'levelup_root'))
    write('ModeClear', with_root_id(mode_clear(), 'mc_root'))
    write_popups()
    if STALE:
        sys.exit('out of date (run scripts/make_screens.py): ' + ', '.join(STALE))


def write_popups():
    import popup_screens
    for name, build, root_id in popup_screens.SCREENS:
        write(name, with_root_id(build(), root_id))
    for name, build in popup_screens.ROWS:
        write(os.path.join('rows', name), build())


if __name__ == '__main__':
    main()
