#!/usr/bin/python3
"""Writes the first start's screens: the language screen (content/ui/screens/Language.json, its
row template rows/StartLanguageRow.json), the age screen (Age.json), and the language flags that the
menu's nation flags do not already give (content/ui/sprites/flags/). The building blocks are the
level screens' (make_screens.py), the flag drawing the menu's (make_menu_sprites.py).
Edit this file and run it again; `--check` only compares the output with the files."""
import io
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_screens import (BLUE, GOLD, GREEN, GREY, OUT, SHADE, SLIDE, WHITE, beside_ad, button, call, comp,  # noqa: E402
                          group, image, label, obj, panel, rect, ref, screen, with_root_id)
from make_menu_sprites import SPRITES, WHITE as FLAG_EDGE, canvas, s  # noqa: E402
from PIL import Image  # noqa: E402

SLATE_ROW = 'panel_slate'    # a language row
CHOSEN_ROW = 'button_orange'  # the chosen one
ROW_SIZE = (760, 112)


# ---- the language screen ----------------------------------------------------------------

def language_row():
    """A row: background (child of nothing), flag (child 0), the language's own name (child 1)."""
    return {'object': obj('StartLanguageRow', rect('topleft', (0, 0), ROW_SIZE, pivot=(0, 1)), [
        image(WHITE, SLATE_ROW, sliced=True, raycast=True), comp('Button', onClick=[]),
    ], [
        obj('Flag', rect('left', (100, 0), (108, 72)), [image(WHITE, None)]),
        label('Name', '', rect('fill', (90, 0), (-220, 0)), size=44, align='MiddleLeft'),
    ])}


def language():
    return screen('Language', 'UISelectLanguage', {
        'Languages': ref('lang_rows'), 'rowTemplate': 'ui/screens/rows/StartLanguageRow', 'bgNormal': SLATE_ROW,
        'bgSelect': CHOSEN_ROW, 'language': 'i18n/Languages', 'btnDone': ref('lang_done'),
        'txtAutoClose': ref('lang_autoclose'),
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Panel', (1000, 1040), [  # the opening rectangle stands on the right
            label('Title', 'SELECT LANGUAGE', rect('top', (0, -70), (900, 90)), size=60, color=GOLD),
            obj('Rows', rect('top', (0, -130), (ROW_SIZE[0], 6 * ROW_SIZE[1] + 5 * 12), pivot=(0.5, 1)),
                [comp('ColumnLayout', spacing=12, childAlignment=1)], id='lang_rows'),
            label('AutoClose', '', rect('bottom', (0, 90), (900, 70)), size=34, color=GREY, id='lang_autoclose'),
            button('BtnDone', rect('bottom', (0, 90), (380, 110)), 'DONE',
                   [call('lang_root', 'UISelectLanguage', 'OnSaveLanguage')], sprite='button_green', id='lang_done',
                   active=False),
        ]),
    ], popup=SLIDE)


# ---- the age screen ---------------------------------------------------------------------

def age():
    return screen('Age', 'UIAge', {
        'txtAge': ref('age_value'), 'txtAutoClose': ref('age_autoclose'), 'btnDone': ref('age_done'),
        'btnNext': ref('age_next'), 'btnPre': ref('age_pre'), 'ForceAutoClose': False,
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        beside_ad('Panel', (1000, 760), [
            label('Title', 'HOW OLD ARE YOU?', rect('top', (0, -80), (900, 90)), size=60, color=GOLD),
            button('BtnPre', rect('center', (-260, 40), (150, 150)), '-', [call('age_root', 'UIAge', 'SetAge', -1)],
                   sprite='button_blue', id='age_pre', size=80),
            panel('Counter', rect('center', (0, 40), (300, 170)), [
                label('Value', '18', rect('fill', size=(0, 0)), size=96, id='age_value'),
            ], sprite='panel_slate'),
            button('BtnNext', rect('center', (260, 40), (150, 150)), '+', [call('age_root', 'UIAge', 'SetAge', 1)],
                   sprite='button_blue', id='age_next', size=80),
            group('AutoClose', rect('bottom', (0, 90), (900, 70)), [
                label('Text', '', rect('fill', size=(0, 0)), size=34, color=GREY, id='age_autoclose'),
            ]),
            button('BtnDone', rect('bottom', (0, 90), (380, 110)), 'DONE', [call('age_root', 'UIAge', 'OnChooseAge')],
                   sprite='button_green', id='age_done', active=False),
        ]),
    ], popup=SLIDE)


# ---- flags of the languages whose flag the menu does not draw ------------------------------

def flag_es(d):
    d.rectangle(s(0, 0, 150, 25), fill=(198, 11, 30))
    d.rectangle(s(0, 25, 150, 75), fill=(255, 196, 0))
    d.rectangle(s(0, 75, 150, 100), fill=(198, 11, 30))


def flag_fr(d):
    d.rectangle(s(0, 0, 50, 100), fill=(0, 85, 164))
    d.rectangle(s(50, 0, 100, 100), fill=WHITE)
    d.rectangle(s(100, 0, 150, 100), fill=(239, 65, 53))


def flag_de(d):
    d.rectangle(s(0, 0, 150, 33), fill=(20, 20, 20))
    d.rectangle(s(0, 33, 150, 67), fill=(221, 0, 0))
    d.rectangle(s(0, 67, 150, 100), fill=(255, 206, 0))


FLAGS = {'flags/es': flag_es, 'flags/fr': flag_fr, 'flags/de': flag_de}


def flag_files(name, draw):
    """The PNG and the Sprite asset of a 150 x 100 flag with a light edge, as the menu draws them."""
    img, d = canvas(150, 100)
    draw(d)
    d.rectangle(s(0, 0, 150, 100), outline=FLAG_EDGE, width=3 * 4)
    png = io.BytesIO()
    img.resize((150, 100), Image.LANCZOS).save(png, format='PNG')
    asset = json.dumps({'type': 'Sprite', 'fields': {'width': 150, 'height': 100}}) + '\n'
    base = os.path.join(SPRITES, name)
    return {base + '.png': png.getvalue(), base + '.json': asset.encode()}


# ---- output -----------------------------------------------------------------------------

def layout_bytes(tree):
    return (json.dumps(tree, indent=1) + '\n').encode()


def outputs():
    files = {
        os.path.join(OUT, 'Language.json'): layout_bytes(with_root_id(language(), 'lang_root')),
        os.path.join(OUT, 'rows', 'StartLanguageRow.json'): layout_bytes(language_row()),
        os.path.join(OUT, 'Age.json'): layout_bytes(with_root_id(age(), 'age_root')),
    }
    for name, draw in FLAGS.items():
        files.update(flag_files(name, draw))
    return files


def main():
    check = '--check' in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        old = open(path, 'rb').read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            stale.append(os.path.relpath(path, os.path.join(HERE, '..')))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as out:
                out.write(data)
    if stale:
        print('out of date (run scripts/make_firststart_screens.py): ' + ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
