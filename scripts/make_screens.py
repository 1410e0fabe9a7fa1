#!/usr/bin/python3
"""Writes the level screens' layouts (content/ui/screens/<Screen>.json) from the short
descriptions below: the HUD, the loading screens, the win and fail screens and the claims.
Edit this file and run it again; do not edit the JSON by hand.

Layout units are canvas units of the 1920 x 1080 reference screen."""
import json
import os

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


def panel(name, r, children=(), color=WHITE, sprite='panel', id=None, active=None, comps=()):
    return obj(name, r, [image(color, sprite, sliced=True)] + list(comps), children, id=id, active=active)


def group(name, r=None, children=(), id=None, active=None, comps=(), scale=None):
    return obj(name, r if r is not None else rect('fill', size=(0, 0)), comps, children, id=id, active=active,
               scale=scale)


def screen(name, component, fields, children, popup=None, extra=()):
    f = dict(popup or {})
    f.update(fields)
    root = obj(name, rect('fill', size=(0, 0)), [comp(component, **f)] + list(extra), children)
    return {'object': root}


def write(name, tree):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + '.json'), 'w') as out:
        json.dump(tree, out, indent=1)
        out.write('\n')


def bar(name, r, fill_id, id=None):
    """A track with a filled image on it (fill 0..1)."""
    return obj(name, r, [image(WHITE, 'bar', sliced=True)], [
        obj('Fill', rect('fill', size=(0, 0)), [image(ORANGE, 'bar_fill', filled=True, fill=0)], id=fill_id),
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
        'thumb': ref('ll_thumb'), 'description': ref('ll_desc'), 'loading': ref('ll_loading'),
        'imgFill': ref('ll_fill'), 'percent': ref('ll_percent'), 'btnOk': ref('ll_ok'),
        'maxTimeLoad': 20, 'speedLoad': 50, '_timeStep': 0.04, 'mrecWait': 3, 'sameSceneWait': 3,
        'loadFailedToast': 'The level could not be loaded',
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        panel('Card', rect('center', (0, 0), (1300, 820)), [
            label('Title', 'NEXT LEVEL', rect('top', (0, -70), (900, 90)), size=60, color=ORANGE),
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


def with_root_id(tree, id_):
    tree['object']['id'] = id_
    return tree


def main():
    write('Loading', loading())
    write('LoadingLevel', with_root_id(loading_level(), 'll_root'))
    write('uiLoadingAds', loading_ads())


if __name__ == '__main__':
    main()
