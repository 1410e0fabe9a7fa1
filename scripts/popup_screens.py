"""The home and level popups' layouts (daily reward, home offer, lucky wheel, settings, pause,
offers, rate, exit, shop), written by make_screens.py with its building blocks.

Layout units are canvas units of the 1920 x 1080 reference screen."""
from make_screens import (BESIDE_AD, BLUE, GOLD, GREEN, GREY, NAVY, ORANGE, SHADE, SLATE, SLIDE, WHITE, button, call,
                          comp, group, image, label, obj, panel, rect, ref, screen)

# Rewarded-ad kinds of the popups' buttons (the game's ADTYPE values).
AD_KIND = {'SPIN': 1, 'FREE_COIN': 2, 'FREE_COIN_SPAM': 3, 'TRIAL_CAR': 11, 'CLAIM_ITEM': 14}


def ad_button(name, r, caption, id, kind, target, component, method, size=40, calls=()):
    """A rewarded-ad button: a press asks for the ad; `method` runs once it has paid."""
    return button(name, r, caption, [call(id, 'ButtonReward', 'ShowReward')] + list(calls), sprite='button_blue',
                  id=id, size=size,
                  extra=[comp('ButtonReward', adType=AD_KIND[kind], OnRewardSuccess=[call(target, component, method)])])


def backdrop():
    return obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)])


def close_button(target, component, method='OnClose', pos=(-50, -50), name='BtnClose'):
    return button(name, rect('topright', pos, (90, 90)), '', [call(target, component, method)], sprite='close')


def slide_card(name, id, children, size=(900, 560)):
    """A reward panel whose first child slides up into view."""
    return group(name, rect('fill', size=(0, 0)), [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(SHADE, raycast=True)]),
        panel('Card', rect('center', (0, 0), size), children, color=SLATE, sprite='panel_slate'),
    ], id=id, active=False)


# ---- daily reward -----------------------------------------------------------------------------

DAILY_REWARDS = ['500', 'PAINT', '1.000', 'RIM', '2.000', 'TYRE', 'CAR']


def daily_card(day):
    x = -780 + (day - 1) * 260
    return button('Day%d' % day, rect('center', (x, 0), (230, 300)), '', [], sprite='panel_slate', interactable=False,
                  children=[
                      label('Day', 'DAY %d' % day, rect('top', (0, -40), (220, 60)), size=36, color=GOLD),
                      obj('Icon', rect('center', (0, 10), (110, 110)),
                          [image(WHITE, 'coin' if day in (1, 3, 5) else 'star_full')]),
                      label('Reward', DAILY_REWARDS[day - 1], rect('bottom', (0, 40), (220, 60)), size=36),
                      obj('Tick', rect('fill', size=(0, 0)), [image('#3BB27380', filled=True, fill=1)], active=False),
                  ])


def daily():
    claim = [call('dy_root', 'UIDaily', 'OnClose')]
    return screen('Daily', 'UIDaily', {
        'ItemList': ref('dy_days'), 'GoldPopup': ref('dy_gold'), 'GoldPopup2': ref('dy_gold2'),
        'ItemPopup': ref('dy_item'), 'CarPopup': ref('dy_car'), 'itemThumb': ref('dy_thumb'),
        'txtGold': ref('dy_goldValue'), 'txtGold2': ref('dy_gold2Value'), 'txtGold2Des': ref('dy_gold2Des'),
        'txtItem': ref('dy_itemDes'), 'Content': ref('dy_content'), 'title': ref('dy_title'),
    }, [
        backdrop(),
        label('Title', 'DAILY REWARD', rect('top', (0, -133), (1200, 120)), size=80, color=GOLD, id='dy_title'),
        group('Content', rect('top', (0, -30), (1920, 900), pivot=(0.5, 1)), [
            group('Days', rect('center', (0, -40), (1900, 320)), [daily_card(d) for d in range(1, 8)], id='dy_days'),
        ], id='dy_content'),
        close_button('dy_root', 'UIDaily'),
        slide_card('GoldPopup', 'dy_gold', [
            label('Title', 'You have it already', rect('top', (0, -70), (800, 80)), size=48, color=GOLD),
            obj('Coin', rect('center', (-120, 20), (120, 120)), [image(WHITE, 'coin')]),
            label('Value', '+2.000', rect('center', (80, 20), (400, 120)), size=72, color=GOLD, id='dy_goldValue'),
            button('BtnClaim', rect('bottom', (0, 80), (380, 120)), 'CLAIM', claim, sprite='button_green'),
        ]),
        slide_card('GoldPopup2', 'dy_gold2', [
            label('Description', '', rect('top', (0, -70), (800, 80)), size=48, color=GOLD, id='dy_gold2Des'),
            obj('Coin', rect('center', (-120, 20), (120, 120)), [image(WHITE, 'coin')]),
            label('Value', '+500', rect('center', (80, 20), (400, 120)), size=72, color=GOLD, id='dy_gold2Value'),
            button('BtnClaim', rect('bottom', (0, 80), (380, 120)), 'CLAIM', claim, sprite='button_green'),
        ]),
        slide_card('ItemPopup', 'dy_item', [
            label('Description', '', rect('top', (0, -70), (800, 80)), size=48, color=GOLD, id='dy_itemDes'),
            obj('Thumb', rect('center', (0, 20), (200, 200)), [image(WHITE, 'star_full')], id='dy_thumb'),
            button('BtnClaim', rect('bottom', (0, 80), (380, 120)), 'CLAIM', claim, sprite='button_green'),
        ]),
        slide_card('CarPopup', 'dy_car', [
            label('Description', 'Day 7 reward received', rect('top', (0, -70), (800, 80)), size=48, color=GOLD),
            obj('Car', rect('center', (0, 20), (420, 220)), [image(WHITE, 'ui/cars/Car_02')]),
            button('BtnClaim', rect('bottom', (0, 80), (380, 120)), 'CLAIM', claim, sprite='button_green'),
        ]),
    ], popup=SLIDE)


# ---- home offer -------------------------------------------------------------------------------

def offer_panel(name, id, title, children):
    return panel(name, rect('left', (543, 0), (900, 600)), [
        label('Title', title, rect('top', (0, -70), (820, 90)), size=56, color=GOLD)] + children,
        color=SLATE, sprite='panel_slate', id=id, active=False)


def home_offer():
    return screen('Spam', 'UIHomeSpam', {
        'spin': ref('sp_spin'), 'freeCoin': ref('sp_freeCoin'), 'carDiscount': ref('sp_discount'),
        'customizeItemAds': ref('sp_tire'), 'tireImg': ref('sp_tireImg'),
    }, [
        backdrop(),
        offer_panel('Spin', 'sp_spin', 'LUCKY WHEEL', [
            button('BtnGoSpin', rect('bottom', (0, 80), (380, 120)), 'SPIN', [call('sp_root', 'UIHomeSpam', 'OnGoSpin')],
                   sprite='button_green')]),
        offer_panel('FreeCoin', 'sp_freeCoin', 'FREE COINS', [
            obj('Coin', rect('center', (-140, 20), (140, 140)), [image(WHITE, 'coin')]),
            label('Value', '+5.000', rect('center', (90, 20), (420, 120)), size=80, color=GOLD),
            ad_button('BtnWatch', rect('bottom', (0, 80), (420, 120)), 'WATCH', 'sp_freeCoinAd', 'FREE_COIN_SPAM',
                      'sp_root', 'UIHomeSpam', 'OnFreeCoin')]),
        group('CarDiscount', rect('fill', size=(0, 0)), [
            offer_panel('Discount', 'sp_discountPanel', 'CAR OFFER', [
                obj('Car', rect('center', (0, 40), (420, 220)), [image(WHITE, 'ui/cars/Car_07')]),
                label('Value', '30.000 OFF', rect('center', (0, -110), (600, 80)), size=56, color=GOLD),
                button('BtnBuy', rect('bottom', (0, 70), (380, 110)), 'BUY',
                       [call('sp_root', 'UIHomeSpam', 'OnBuyCar', 7)], sprite='button_green')]),
        ], id='sp_discount', active=False),
        offer_panel('TireOffer', 'sp_tire', 'FREE TYRE', [
            obj('Tire', rect('center', (0, 30), (220, 220)), [image(WHITE, 'ui/tires/Tire_04')], id='sp_tireImg'),
            ad_button('BtnWatch', rect('bottom', (0, 80), (420, 120)), 'WATCH', 'sp_tireAd', 'CLAIM_ITEM',
                      'sp_root', 'UIHomeSpam', 'WatchAdsItem')]),
        close_button('sp_root', 'UIHomeSpam', pos=(-967, -190)),  # the daily rectangle stands on the right
    ], popup=SLIDE)


# ---- lucky wheel ------------------------------------------------------------------------------

# The eight sectors in order: (type, coins); SPINTYPE: COIN 1, TIRE 2, RIM 3, COLOR 4, CAR 5.
WHEEL = [(1, 500), (5, 0), (1, 1000), (3, 0), (2, 0), (4, 0), (1, 2000), (1, 5000)]
SECTOR_COLORS = [ORANGE, GOLD, BLUE, GREEN, ORANGE, BLUE, GREEN, GOLD]


def sector(i, kind, coins):
    import math
    # Sector i sits at i x 45 degrees; the wheel turns by +angle, so the pointer (top) shows the
    # sector whose angle the wheel has turned to.
    a = math.radians(-i * 45)
    x, y = round(-260 * math.sin(a)), round(260 * math.cos(a))
    p = 'wh%d_' % i
    return obj('Item%d' % i, rect('center', (x, y), (150, 150)), [
        image(SECTOR_COLORS[i], 'circle'),
        comp('SpinItem', coin=ref(p + 'coin'), coinText=ref(p + 'coinText'), coinAmount=coins, item=ref(p + 'coin'),
             carImg=ref(p + 'car'), itemImg=ref(p + 'item'), type=kind),
    ], [
        group('Coin', rect('fill', size=(0, 0)), [
            obj('Icon', rect('center', (0, 22), (70, 70)), [image(WHITE, 'coin')]),
            label('Value', str(coins), rect('center', (0, -40), (150, 50)), size=32, color=NAVY, id=p + 'coinText'),
        ], id=p + 'coin'),
        obj('Car', rect('center', (0, 0), (140, 80)), [image(WHITE, 'ui/cars/Car_08')], id=p + 'car', active=False),
        obj('Item', rect('center', (0, 0), (110, 110)), [image(WHITE, 'star_full')], id=p + 'item', active=False),
    ], id='wh_item%d' % i)


# The wheel's slide-in puts the wheel 480 units right of the screen's left edge and SPIN 474 units
# right of its anchor: anchored here, SPIN and its hint stand beside the shrunk wheel, clear of the
# daily rectangle on the right.
SPIN_ANCHOR_X = 0.21


def beside_wheel(pos, size):
    r = rect('center', pos, size)
    r['anchorMin'] = r['anchorMax'] = [SPIN_ANCHOR_X, 0.5]
    return r


def lucky_wheel():
    reward = [call('wh_root', 'UISpin', 'OnClaim')]
    return screen('Spin', 'UISpin', {
        'angleOffset': 0, 'maxLerpRotationTime': 6, 'randomReward': True, 'cheatAward': 0, 'fullCircles': 10,
        'tolerance': 0.01, 'Circle': ref('wh_circle'), 'ItemSlot': ref('wh_circle'), 'gold': ref('wh_gold'),
        'panel': ref('wh_panel'), 'btnSpin': ref('wh_spin'), 'uiTop': ref('wh_top'), 'contents': ref('wh_contents'),
    }, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(NAVY, raycast=True)]),
        group('Top', rect('topstretch', (0, -64), (0, 128)), [
            label('Title', 'LUCKY WHEEL', rect('center', (-110, 0), (900, 110)), size=72, color=GOLD),  # clear of the coins
            panel('Balance', rect('right', (-420, 0), (340, 90)), [
                obj('Icon', rect('left', (45, 0), (64, 64)), [image(WHITE, 'coin')]),
                obj('Coins', rect('fill', (30, 0), (-80, 0)),
                    [comp('ScoreText', txtValue=ref('wh_goldValue'))],
                    [label('Value', '0', rect('fill', size=(0, 0)), size=44, color=GOLD, id='wh_goldValue')],
                    id='wh_gold'),
            ], color=SLATE, sprite='panel_slate'),
            button('BtnSettings', rect('right', (-120, 0), (100, 100)), '',
                   [call('wh_root', 'UISpin', 'OnSettingWithoutHide')], sprite='settings'),
            button('BtnClose', rect('left', (90, 0), (100, 100)), '', [call('wh_root', 'UISpin', 'OnClose')],
                   sprite='close'),
        ], id='wh_top'),
        # The daily rectangle stands on the right: the wheel, its hint and SPIN keep to the left of it.
        group('Contents', rect('left', (330, -40), (760, 760)), [
            obj('Wheel', rect('center', (0, 0), (720, 720)), [image(SLATE, 'circle')],
                [sector(i, k, c) for i, (k, c) in enumerate(WHEEL)], id='wh_circle'),
            obj('Pointer', rect('top', (0, 10), (60, 90)), [image(RED_POINTER, 'pedal_brake')]),
        ], id='wh_contents', scale=(0.6, 0.6, 1)),
        label('Hint', 'Watch a video and spin the wheel for coins, parts or a car!', beside_wheel((474, 110), (360, 260)),
              size=32),
        ad_button('BtnSpin', beside_wheel((474, -110), (340, 130)), 'SPIN', 'wh_spin', 'SPIN', 'wh_root', 'UISpin',
                  'StartSpin', size=56),
        obj('RewardPanel', rect('fill', size=(0, 0)), [
            comp('SpinRewardPanel', gold=ref('wh_prizeGold'), des=ref('wh_prizeDes'), Color=ref('wh_prizeColor'),
                 Tire=ref('wh_prizeTire'), Rim=ref('wh_prizeRim'), Car=ref('wh_prizeCar'), Coin=ref('wh_prizeCoin')),
        ], [
            panel('Card', rect('center', (BESIDE_AD['x'], 0), (900, 600)), [
                label('Description', '', rect('top', (0, -70), (820, 80)), size=48, color=GOLD, id='wh_prizeDes'),
                obj('Coin', rect('center', (-130, 30), (120, 120)), [image(WHITE, 'coin')], id='wh_prizeCoin'),
                obj('Gold', rect('center', (80, 30), (360, 110)), [comp('TotalGold', txtValue=ref('wh_prizeGoldValue'))],
                    [label('Value', '+0', rect('fill', size=(0, 0)), size=72, color=GOLD, id='wh_prizeGoldValue')],
                    id='wh_prizeGold'),
                obj('Car', rect('center', (-150, 30), (320, 180)), [image(WHITE, 'ui/cars/Car_01')], id='wh_prizeCar'),
                obj('Color', rect('center', (170, 30), (150, 150)), [image(WHITE)], id='wh_prizeColor'),
                obj('Tire', rect('center', (170, 30), (150, 150)), [image(WHITE)], id='wh_prizeTire'),
                obj('Rim', rect('center', (170, 30), (150, 150)), [image(WHITE)], id='wh_prizeRim'),
                button('BtnClaim', rect('bottom', (0, 80), (380, 120)), 'CLAIM', reward, sprite='button_green'),
            ], color=SLATE, sprite='panel_slate'),
        ], id='wh_panel', active=False),
    ], popup=SLIDE)


RED_POINTER = '#E04848'


# ---- settings ---------------------------------------------------------------------------------

def page(name, component, prefix, fields, title, children):
    """A settings sub-screen: its title, its back button and its rows."""
    return screen(name, component, fields, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(NAVY, raycast=True)]),
        label('Title', title, rect('top', (0, -90), (1200, 110)), size=72, color=GOLD),
        button('BtnBack', rect('topleft', (110, -90), (120, 100)), '', [call(prefix + '_root', component, 'OnBack')],
               sprite='close'),
    ] + children, popup=SLIDE)


def toggle(name, r, caption, calls, id, group_id=None, on=False):
    fields = {'isOn': on, 'onValueChanged': calls, 'graphic': ref(id + '_mark')}
    if group_id:
        fields['group'] = ref(group_id)
    return obj(name, r, [image(WHITE, 'panel_slate', sliced=True, raycast=True), comp('Toggle', **fields)], [
        obj('Mark', rect('fill', size=(0, 0)), [image(GREEN, 'button_green', sliced=True)], id=id + '_mark',
            active=on),
        label('Label', caption, rect('fill', size=(0, 0)), size=40)], id=id)


def slider(name, r, value, calls, id, low=0, high=1):
    return obj(name, r, [image(WHITE, 'bar', sliced=True, raycast=True),
                         comp('Slider', minValue=low, maxValue=high, value=value, onValueChanged=calls,
                              fillRect=ref(id + '_fill'))], [
        obj('Fill', rect('fill', size=(0, 0)), [image(ORANGE, 'bar_fill', sliced=True)], id=id + '_fill')], id=id)


def settings_menu():
    items = [('CONTROLS', 'OnSettingsControl'), ('MUSIC AND SOUND', 'OnSettingsMusicSFX'),
             ('INSTRUCTOR', 'OnSettingsInstructor'), ('LANGUAGE', 'OnSettingsLanguage'),
             ('GRAPHICS', 'OnSettingsQuality'), ('HELP', 'OnSettingsTutorial'),
             ('PRIVACY OPTIONS', 'OnPrivacyOptions')]
    return screen('Settings', 'UISetting', {'Content': ref('st_content'), 'backIcon': ref('st_back')}, [
        backdrop(),
        panel('Column', rect('left', (512, 0), (700, 980)), [
            label('Title', 'SETTINGS', rect('top', (0, -80), (600, 100)), size=64, color=GOLD),
        ] + [button('Btn' + m[2:], rect('top', (0, -190 - i * 110), (560, 95)), caption,
                    [call('st_root', 'UISetting', m)], sprite='button_orange')
             for i, (caption, m) in enumerate(items)], color=SLATE, sprite='panel_slate', id='st_content'),
        button('BtnClose', rect('topright', (-70, -70), (100, 100)), '', [call('st_root', 'UISetting', 'OnClose')],
               sprite='close', id='st_back'),
    ], popup=SLIDE)


def choice(name, x, caption, method, id):
    return obj(name, rect('center', (x, 120), (420, 360)), [image('#FFFFFF00', raycast=True),
                                                           comp('Button', onClick=[call('sc_root', 'UISettingsControl',
                                                                                        method)])], [
        obj('Background', rect('fill', size=(0, 0)), [image(WHITE, 'panel_slate', sliced=True)]),
        label('Label', 'Select', rect('bottom', (0, 40), (380, 60)), size=40),
        label('Caption', caption, rect('top', (0, -40), (380, 60)), size=40, color=GOLD),
        obj('Icon', rect('center', (0, 10), (160, 160)), [image(WHITE, 'steering_wheel' if x < 0 else
                                                                 'pedal_gas' if x == 0 else 'ring')],
            id=id),
    ], id='sc_' + name.lower())


def settings_control():
    c = 'UISettingsControl'
    return page('SettingsControl', c, 'sc', {
        'btnSteering': ref('sc_steering'), 'btnTouch': ref('sc_touch'), 'btnTilt': ref('sc_tilt'),
        'icSteering': ref('sc_icSteering'), 'icTouch': ref('sc_icTouch'), 'icTilt': ref('sc_icTilt'),
        'flipControl': ref('sc_flip'), 'steeringSlider': ref('sc_sensitivity'), 'bgNormal': 'panel_slate',
        'bgSelected': 'button_green', 'tiltNornal': 'ring', 'tiltFlip': 'circle', 'useMPH': ref('sc_mph'),
    }, 'CONTROLS', [
        choice('Steering', -460, 'STEERING WHEEL', 'OnSelectSteering', 'sc_icSteering'),
        choice('Touch', 0, 'BUTTONS', 'OnSelectTouch', 'sc_icTouch'),
        choice('Tilt', 460, 'TILT', 'OnSelectTilt', 'sc_icTilt'),
        toggle('Flip', rect('center', (-460, -200), (420, 100)), 'FLIP LAYOUT', [call('sc_root', c, 'OnFlipControl')],
               'sc_flip'),
        toggle('Mph', rect('center', (0, -200), (420, 100)), 'MPH', [call('sc_root', c, 'OnUseMPH')], 'sc_mph'),
        label('SensitivityLabel', 'TILT SENSITIVITY', rect('center', (460, -170), (420, 50)), size=32),
        slider('Sensitivity', rect('center', (460, -230), (420, 40)), 2, [call('sc_root', c, 'OnChangeSenitivity')],
               'sc_sensitivity', low=0.5, high=5),
    ])


def settings_music():
    c = 'UISettingsMusicSFX'
    return page('SettingsMusicSFX', c, 'sm', {'sliderMusic': ref('sm_music'), 'sliderSFX': ref('sm_sfx')},
                'MUSIC AND SOUND', [
        label('MusicLabel', 'MUSIC', rect('center', (-450, 80), (300, 80)), size=48),
        slider('Music', rect('center', (150, 80), (800, 50)), 1, [call('sm_root', c, 'OnChangeMusic')], 'sm_music'),
        label('SfxLabel', 'SOUND', rect('center', (-450, -80), (300, 80)), size=48),
        slider('Sfx', rect('center', (150, -80), (800, 50)), 1, [call('sm_root', c, 'OnChangeSFX')], 'sm_sfx'),
    ])


def instructor_card():
    return {'object': obj('InstructorCard', rect('center', size=(340, 460)), [
        image(WHITE, 'panel_slate', sliced=True, raycast=True), comp('Button'),
        comp('LayoutElement', preferredWidth=340, preferredHeight=460)], [
        obj('Frame', rect('fill', size=(-20, -20)), [image(SLATE)]),
        obj('Portrait', rect('top', (0, -170), (260, 260)), [image(WHITE)]),
        label('Name', '', rect('bottom', (0, 90), (320, 70)), size=44, color=GOLD),
        obj('Selected', rect('bottom', (0, 30), (80, 40)), [image(WHITE, 'button_green', sliced=True)], active=False),
    ])}


def settings_instructor():
    return page('SettingsInstructor', 'UISettingsInstructor', 'si', {
        'Instructors': ref('si_cards'), 'InstructorPrefab': 'ui/screens/rows/InstructorCard',
        'leftPanel': ref('si_left'), 'leftPanelTut': ref('si_leftTut'),
    }, 'INSTRUCTOR', [
        panel('Left', rect('left', (260, 0), (440, 600)), [
            label('Text', 'Your instructor rides with you in the driving tests.', rect('fill', size=(-40, -40)),
                  size=36)], color=SLATE, sprite='panel_slate', id='si_left'),
        panel('LeftFirst', rect('left', (260, 0), (440, 600)), [
            label('Text', 'Choose the instructor who teaches you to drive.', rect('fill', size=(-40, -40)), size=36,
                  color=GOLD)], color=SLATE, sprite='panel_slate', id='si_leftTut', active=False),
        obj('Cards', rect('center', (230, -20), (1200, 480)), [comp('RowLayout', spacing=40)], id='si_cards'),
    ])


def language_row():
    return {'object': obj('LanguageRow', rect('center', size=(700, 96)), [
        image(WHITE, 'panel_slate', sliced=True, raycast=True), comp('Toggle', isOn=False, graphic=ref('lr_mark')),
        comp('LayoutElement', preferredWidth=700, preferredHeight=96)], [
        obj('Flag', rect('left', (70, 0), (100, 66)), [image(WHITE)]),
        label('Name', '', rect('fill', (60, 0), (-160, 0)), size=40, align='MiddleLeft'),
        obj('Mark', rect('right', (-60, 0), (60, 60)), [image(WHITE, 'button_green', sliced=True)], id='lr_mark',
            active=False),
    ])}


def settings_language():
    return page('SettingsLanguage', 'UISettingsLanguage', 'sl', {
        'Languages': ref('sl_rows'), 'LanguagePrefab': 'ui/screens/rows/LanguageRow',
        'language': 'i18n/Languages',
        'languageToggleGroup': ref('sl_rows'),
    }, 'LANGUAGE', [
        obj('Rows', rect('center', (0, -60), (700, 700)), [comp('ToggleGroup', allowSwitchOff=True),
                                                          comp('ColumnLayout', spacing=16)], id='sl_rows'),
    ])


def settings_quality():
    c = 'UISettingQuality'
    names = ['LOW', 'MEDIUM', 'HIGH', 'ULTRA']
    return page('SettingsQuality', c, 'sq', {
        'Loading': ref('sq_loading'), 'lowQuality': ref('sq_q0'), 'mediumQuality': ref('sq_q1'),
        'highQuality': ref('sq_q2'), 'ultraQuality': ref('sq_q3'),
    }, 'GRAPHICS', [
        obj('Group', rect('fill', size=(0, 0)), [comp('ToggleGroup', allowSwitchOff=False)], [
            toggle('Quality%d' % i, rect('center', (-540 + i * 360, 0), (320, 140)), n, [], 'sq_q%d' % i,
                   group_id='sq_group') for i, n in enumerate(names)], id='sq_group'),
        panel('Loading', rect('center', (0, -250), (500, 110)), [
            label('Text', 'Loading', rect('fill', size=(0, 0)), size=44)], color=SLATE, sprite='panel_slate',
            id='sq_loading', active=False),
    ])


HELP = ('Steer with the wheel, the buttons or by tilting the phone (Settings > Controls). Start the engine '
        'and fasten the seat belt before driving: both pay coins. Park inside the lines, facing the way the '
        'arrow shows. Touching cones, walls or other cars costs a star.')


def settings_tutorial():
    return page('SettingsTutorial', 'UISettingsTutorial', 'su', {'bg': ref('su_bg')}, 'HELP', [
        panel('Page', rect('center', (0, -60), (1400, 700)), [
            label('Text', HELP, rect('fill', size=(-80, -80)), size=40)], color=SLATE, sprite='panel_slate',
            id='su_bg'),
    ])


# ---- level popups -----------------------------------------------------------------------------

def pause():
    c = 'UIPause'
    items = [('HOME', 'OnHome', 'button_grey'), ('RESUME', 'OnResume', 'button_green'),
             ('RESTART', 'OnRestart', 'button_orange'), ('SETTINGS', 'OnSettings', 'button_blue')]
    return screen('Pause', c, {'Content': ref('ps_content')}, [
        backdrop(),
        panel('Content', rect('left', (428, 0), (600, 760)), [
            label('Title', 'PAUSED', rect('top', (0, -80), (500, 100)), size=72, color=GOLD),
        ] + [button('Btn' + m[2:], rect('top', (0, -200 - i * 130), (480, 110)), caption, [call('ps_root', c, m)],
                    sprite=s) for i, (caption, m, s) in enumerate(items)],
            color=SLATE, sprite='panel_slate', id='ps_content'),
    ], popup=SLIDE)


def dialog(name, component, prefix, fields, title, message, buttons, extra=(), beside_ad=False):
    where = rect('center', (BESIDE_AD['x'], 20), (1000, 620)) if beside_ad else rect('center', (0, 0), (1000, 620))
    return screen(name, component, fields, [
        backdrop(),
        panel('Panel', where, [
            label('Title', title, rect('top', (0, -80), (900, 100)), size=64, color=GOLD, id=prefix + '_title'),
            label('Message', message, rect('center', (0, 40), (860, 200)), size=40, id=prefix + '_message'),
        ] + list(extra) + list(buttons), color=SLATE, sprite='panel_slate'),
    ], popup=SLIDE)


def rate():
    c = 'UIRate'
    return dialog('Rate', c, 'rt', {'bundle_android': 'com.parkingacademy.game'}, 'ENJOYING THE GAME?',
                  'Rate us and get 1.000 coins as a thank you!', [
        button('BtnIgnore', rect('bottom', (-230, 90), (380, 120)), 'NO, THANKS', [call('rt_root', c, 'OnClickIgnore')],
               sprite='button_grey', size=36),
        button('BtnRate', rect('bottom', (230, 90), (380, 120)), 'RATE', [call('rt_root', c, 'OnClickRate')],
               sprite='button_green'),
        close_button('rt_root', c),
    ])


def exit_game():
    c = 'UIExit'
    return dialog('Exit', c, 'ex', {}, 'QUIT', 'Do you really want to quit the game?', [
        button('BtnCancel', rect('bottom', (-230, 90), (380, 120)), 'CANCEL', [call('ex_root', c, 'OnCancel')],
               sprite='button_grey'),
        button('BtnOk', rect('bottom', (230, 90), (380, 120)), 'QUIT', [call('ex_root', c, 'OnOke')],
               sprite='button_red'),
    ])


def exam_tutorial():
    c = 'UIExamTutorial'
    return dialog('ExamTutorial', c, 'et', {}, 'NEW MODE', 'A new mode is open: learn how it works.', [
        button('BtnGo', rect('bottom', (0, 90), (420, 120)), 'SHOW ME', [call('et_root', c, 'OnGoDrivingTestTut')],
               sprite='button_green'),
        close_button('et_root', c),
    ], beside_ad=True)  # the daily rectangle stands on the right


def accept_challenge():
    c = 'UIAcceptChallenge'
    return dialog('AcceptChallenge', c, 'ac', {
        'txtRewardValue': ref('ac_reward'), 'txtTitle': ref('ac_title'), 'txtDetail': ref('ac_message'),
        'btnStart': ref('ac_start'), 'btnFreeCoin': ref('ac_freeCoin'), 'icon': ref('ac_icon'), 'coinSpr': 'coin',
        'plazaSpr': 'ui/levels/Plaza_01', 'academySpr': 'ui/levels/Academy_01', 'licenseSpr': 'menu/flag_us',
    }, 'CHALLENGE', '', [
        button('BtnStart', rect('bottom', (0, 90), (420, 120)), 'START', [], sprite='button_green', id='ac_start'),
        ad_button('BtnFreeCoin', rect('bottom', (0, 90), (420, 120)), 'WATCH', 'ac_freeCoin', 'FREE_COIN',
                  'ac_root', c, 'GetFreeCoin'),
        close_button('ac_root', c),
    ], extra=[
        obj('Icon', rect('center', (-300, -80), (140, 140)), [image(WHITE, 'coin')], id='ac_icon'),
        label('Reward', '+0', rect('center', (60, -80), (400, 100)), size=64, color=GOLD, id='ac_reward'),
    ])


def taxi_challenge():
    c = 'UITaxiChallenge'
    return dialog('TaxiChallenge', c, 'tx', {'txtReward': ref('tx_reward'), 'btnStart': ref('tx_start')}, 'TAXI JOB',
                  'Take the passenger where they want to go.', [
        button('BtnStart', rect('bottom', (0, 90), (420, 120)), 'START', [], sprite='button_green', id='tx_start'),
        close_button('tx_root', c),
    ], extra=[
        obj('Icon', rect('center', (-200, -80), (120, 120)), [image(WHITE, 'coin')]),
        label('Reward', '+0', rect('center', (60, -80), (400, 100)), size=64, color=GOLD, id='tx_reward'),
    ])


def mission_offer():
    c = 'UIMissonEmergency'
    return dialog('MissonEmergency', c, 'me', {
        'icon': ref('me_icon'), 'description': ref('me_message'), 'btnStart': ref('me_start'),
        'rewardGold': ref('me_reward'),
    }, 'EMERGENCY', '', [
        button('BtnStart', rect('bottom', (0, 90), (420, 120)), 'START', [call('me_root', c, 'OnLoadMission')],
               sprite='button_green', id='me_start'),
    ], extra=[
        obj('Icon', rect('center', (-300, -80), (140, 140)), [image(WHITE, 'coin')], id='me_icon'),
        label('Reward', '+0', rect('center', (60, -80), (400, 100)), size=64, color=GOLD, id='me_reward'),
    ])


def shop():
    c = 'UIShop'
    return screen('Shop', c, {'playerGold': ref('sh_gold'), 'btnSubDay': ref('sh_trial'),
                              'subsdayText': ref('sh_trialText')}, [
        obj('Backdrop', rect('fill', size=(0, 0)), [image(NAVY, raycast=True)]),
        label('Title', 'SHOP', rect('top', (0, -90), (800, 110)), size=72, color=GOLD),
        panel('Balance', rect('topright', (-240, -90), (360, 90)), [
            obj('Icon', rect('left', (45, 0), (64, 64)), [image(WHITE, 'coin')]),
            obj('Coins', rect('fill', (30, 0), (-80, 0)), [comp('ScoreText', txtValue=ref('sh_goldValue'))],
                [label('Value', '0', rect('fill', size=(0, 0)), size=44, color=GOLD, id='sh_goldValue')], id='sh_gold'),
        ], color=SLATE, sprite='panel_slate'),
        button('BtnBack', rect('topleft', (110, -90), (120, 100)), '', [call('sh_root', c, 'OnBack')], sprite='close'),
        panel('Trial', rect('center', (0, -40), (900, 640)), [
            label('Title', 'EVERY CAR FOR 3 DAYS', rect('top', (0, -70), (820, 90)), size=52, color=GOLD),
            label('Text', 'Watch 5 videos and drive every car of the garage for three days.',
                  rect('center', (0, 60), (800, 160)), size=38),
            label('Progress', '0/5 VIDEOS', rect('center', (0, -70), (600, 80)), size=48, id='sh_trialText'),
            obj('Holder', rect('bottom', (0, 90), (440, 130)), [comp('Animator')], [
                button('BtnTrial', rect('fill', size=(0, 0)), 'WATCH',
                       [call('sh_root', c, 'OnSubsdayClick'), call('sh_trial', 'ButtonReward', 'ShowReward')],
                       sprite='button_blue', id='sh_trial',
                       extra=[comp('ButtonReward', adType=AD_KIND['TRIAL_CAR'])],
                       children=[obj('Glow', rect('fill', size=(16, 16)), [image('#FFFFFF30', 'panel', sliced=True)])]),
            ]),
        ], color=SLATE, sprite='panel_slate'),
    ], popup=SLIDE)


# (file name, tree builder, root id)
SCREENS = [
    ('Daily', daily, 'dy_root'), ('Spam', home_offer, 'sp_root'), ('Spin', lucky_wheel, 'wh_root'),
    ('Settings', settings_menu, 'st_root'), ('SettingsControl', settings_control, 'sc_root'),
    ('SettingsMusicSFX', settings_music, 'sm_root'), ('SettingsInstructor', settings_instructor, 'si_root'),
    ('SettingsLanguage', settings_language, 'sl_root'), ('SettingsQuality', settings_quality, 'sq_root'),
    ('SettingsTutorial', settings_tutorial, 'su_root'), ('Pause', pause, 'ps_root'), ('Rate', rate, 'rt_root'),
    ('Exit', exit_game, 'ex_root'), ('ExamTutorial', exam_tutorial, 'et_root'),
    ('AcceptChallenge', accept_challenge, 'ac_root'), ('TaxiChallenge', taxi_challenge, 'tx_root'),
    ('MissonEmergency', mission_offer, 'me_root'), ('Shop', shop, 'sh_root'),
]
ROWS = [('InstructorCard', instructor_card), ('LanguageRow', language_row)]
