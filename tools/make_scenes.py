#!/usr/bin/env python3
"""Writes the shipped scene of the category-list game, assets/scenes/category-list.json.

The scene is laid out here, in one place, so that the game screen and its screenshot copy,
the two answer sets and the panels keep one grid and one palette (see shared LOOK notes:
1080 x 1920 portrait, 48 px margins, an 8 px grid). The committed JSON is what ships; run
this again after changing the layout:

    python3 tools/make_scenes.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Palette.
BG = "#1E1B4B"
BAND = "#312E81"
MENU_BUTTON = "#4338CA"
AMBER = "#F59E0B"
TEXT_DARK = "#1F2937"
TEXT = "#F8FAFC"
TEXT_2 = "#C7D2FE"
RIGHT = "#16A34A"
WRONG = "#DC2626"
LIVES = "#F43F5E"
TRACK = "#FFFFFF33"
DIM = "#00000099"
BADGE = "#E0E7FF"
WHITE = "#FFFFFF"

W, H = 1080, 1920
MARGIN = 48
RADIUS = 28

CATEGORIES = [
    # name, bank, key stem, tile picture
    ("General Knowledge", "banks/general", "General", "Images/categories/general"),
    ("Science", "banks/science", "Science", "Images/categories/science"),
    ("History", "banks/history", "History", "Images/categories/history"),
    ("Geography", "banks/geography", "Geography", "Images/categories/geography"),
    ("Sport", "banks/sport", "Sport", "Images/categories/sport"),
    ("Flags", "banks/flags", "Flags", "Images/categories/flags"),
]

# Categories whose banks are downloaded from the local bank server of docs/content.md
# (python3 -m http.server 8642 --bind 127.0.0.1 --directory assets): name, mode, address,
# built-in copy, key stem, tile picture. Both are hybrid, so that a default run, with no
# server, plays every tile from its built-in copy; online-only categories are for test scenes.
BANK_SERVER = "http://127.0.0.1:8642"
DOWNLOADED_CATEGORIES = [
    ("World Capitals", "Hybrid", BANK_SERVER + "/banks/online/capitals.xml", "banks/capitals", "WorldCapitals",
     "Images/categories/capitals"),
    ("Science Extra", "Hybrid", BANK_SERVER + "/banks/online/science_extra.xml", "banks/science_extra", "ScienceExtra",
     "Images/categories/science_extra"),
]


# The topics added later; they follow the first eight on the category screen and the
# profile page, which scroll to reach them.
MORE_CATEGORIES = [
    ("Film and TV", "banks/film_tv", "FilmTV", "Images/categories/film_tv"),
    ("Music", "banks/music", "Music", "Images/categories/music"),
    ("Art and Literature", "banks/art_literature", "ArtLiterature", "Images/categories/art_literature"),
    ("Technology", "banks/technology", "Technology", "Images/categories/technology"),
    ("Food and Drink", "banks/food_drink", "FoodDrink", "Images/categories/food_drink"),
    ("Mythology", "banks/mythology", "Mythology", "Images/categories/mythology"),
    ("Nature", "banks/nature", "Nature", "Images/categories/nature"),
    ("Video Games", "banks/video_games", "VideoGames", "Images/categories/video_games"),
]

# What the banner covers along the bottom edge: lists that scroll end above it.
BANNER_H = 150


def all_categories():
    """Every category as (name, mode, address, built-in bank, key stem, tile picture)."""
    offline = lambda table: [(name, "Offline", "", bank, stem, pic) for name, bank, stem, pic in table]
    return offline(CATEGORIES) + DOWNLOADED_CATEGORIES + offline(MORE_CATEGORIES)


LETTERS = "ABCD"

# The settings page's links: button name, caption, address. An address without a scheme is
# a page that ships with the game (assets/pages/): the desktop opens the installed file in
# the browser, the page opens it in a new tab.
MENU_LINKS = [
    ("PrivacyLink", "Privacy policy", "pages/privacy.html"),
    ("HelpLink", "Help and feedback", "pages/help.html"),
    ("LicencesLink", "Licences", "pages/licences.html"),
]


def el(name, box=None, components=None, children=None, active=None, offscreen=None):
    e = {"name": name}
    if active is not None:
        e["active"] = active
    if offscreen:
        e["offscreen"] = True
    if box is not None:
        e["box"] = list(box)
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    return e


def pivot_centre(element):
    """The same rectangle with its pivot in the middle, so that a pulse scales about the centre."""
    x, y, w, h = element.pop("box")
    element["rect"] = {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                       "pos": [x + w / 2, -(y + h / 2)], "size": [w, h]}
    return element


def pivot_right(element):
    """The same rectangle with its pivot in the middle of its right edge."""
    x, y, w, h = element.pop("box")
    element["rect"] = {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [1, 0.5],
                       "pos": [x + w, -(y + h / 2)], "size": [w, h]}
    return element


def label(text="", size=36, color=TEXT, bold=False, align="Center", wrap=True, max_lines=0, shrink=False):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "bold": bold, "align": align, "wrap": wrap}
    if max_lines:
        c["maxLines"] = max_lines
    if shrink:
        c["shrinkToFit"] = True
    return c


def picture(color=WHITE, pic=None, radius=0, shadow=0, raycast=True, fill=None, fill_method=None,
            draw_without=True, preserve=True):
    c = {"type": "Picture", "color": color, "picture": pic, "cornerRadius": radius, "shadow": shadow,
         "raycastTarget": raycast, "preserveAspect": preserve}
    if not draw_without:
        c["drawWithoutPicture"] = False
    if fill is not None:
        c["fillAmount"] = fill
    if fill_method:
        c["fillMethod"] = fill_method
    return c


def button(*bindings):
    return {"type": "Button", "onClick": list(bindings)}


def fade(alpha=1, interactable=True, blocks=True):
    return {"type": "FadeGroup", "alpha": alpha, "interactable": interactable, "blocksRaycasts": blocks}


def text_el(name, box, text="", **kw):
    return el(name, box, [label(text, **kw)])


def action_button(name, box, caption, binding=None, color=AMBER, text_color=TEXT_DARK, size=44, active=None):
    comps = []
    if binding:
        comps.append(button(binding))
    comps.append(picture(color, radius=RADIUS, shadow=6))
    return el(name, box, comps, [text_el("Caption", (0, 0, box[2], box[3]), caption, size=size, bold=True,
                                         color=text_color, wrap=False)], active=active)


def backdrop(name="Backdrop"):
    # Black at 60 %, catching every touch meant for what lies beneath.
    return el(name, (0, 0, W, H), [picture(DIM, raycast=True)])


def card(name, box, children):
    return el(name, box, [picture(BAND, radius=RADIUS, shadow=6)], children)


# ---- Answer buttons ---------------------------------------------------------------------

LONG_TOP = 960
LONG_H = 140
LONG_STEP = 168
SHORT_TOP = 1224
SHORT_W, SHORT_H = 480, 220
SHORT_GAP = 24
FRAME_BOX = (MARGIN, 832, W - 2 * MARGIN, 360)


def answer_children(letter, w, h, long_bar):
    """The caption label must stay the button's first child: the controller finds it there."""
    if long_bar:
        caption = text_el("Label", (128, 8, w - 128 - 104, h - 16), "", size=44, color=TEXT_DARK, align="Left",
                          max_lines=2, shrink=True)
        badge = el("Badge", (24, (h - 80) // 2, 80, 80), [picture(BADGE, radius=40, raycast=False)],
                   [text_el("Letter", (0, 0, 80, 80), letter, size=40, bold=True, color=MENU_BUTTON, wrap=False)])
        mark = el("Mark", (w - 96, (h - 88) // 2, 72, 88), [label("", size=64, bold=True, wrap=False)], active=False)
    else:
        caption = text_el("Label", (24, 84, w - 48, h - 100), "", size=40, color=TEXT_DARK, max_lines=2,
                          shrink=True)
        badge = el("Badge", (20, 20, 64, 64), [picture(BADGE, radius=32, raycast=False)],
                   [text_el("Letter", (0, 0, 64, 64), letter, size=32, bold=True, color=MENU_BUTTON, wrap=False)])
        mark = el("Mark", (w - 84, 12, 64, 72), [label("", size=56, bold=True, wrap=False)], active=False)
    return [caption, badge, mark]


def answer_button(name, box, index, long_bar, live):
    comps = []
    if live:
        comps.append(button("Answers(%d)" % index))
    comps.append(picture(WHITE, radius=RADIUS, shadow=6))
    comps.append({"type": "AnswerMark"})
    return el(name, box, comps, answer_children(LETTERS[index], box[2], box[3], long_bar))


def long_set(name, prefix, live):
    bars = [answer_button("%s%s" % (prefix, LETTERS[i]), (0, i * LONG_STEP, W - 2 * MARGIN, LONG_H), i, True, live)
            for i in range(4)]
    return el(name, (MARGIN, LONG_TOP, W - 2 * MARGIN, 3 * LONG_STEP + LONG_H), [fade()], bars, active=False)


def short_set(name, prefix, live):
    tiles = []
    for i in range(4):
        col, row = i % 2, i // 2
        box = (col * (SHORT_W + SHORT_GAP), row * (SHORT_H + SHORT_GAP), SHORT_W, SHORT_H)
        tiles.append(answer_button("%s%s" % (prefix, LETTERS[i]), box, i, False, live))
    # The picture's rounded frame: shown and hidden with the picture layout. It comes after
    # the four buttons, which the controller takes as children 0 to 3.
    frame = el("PictureFrame", (0, FRAME_BOX[1] - SHORT_TOP, FRAME_BOX[2], FRAME_BOX[3]),
               [picture(BAND, radius=RADIUS, shadow=6, raycast=False)])
    return el(name, (MARGIN, SHORT_TOP, W - 2 * MARGIN, 2 * SHORT_H + SHORT_GAP), [fade()], tiles + [frame],
              active=False)


def question_card(name, display_name):
    return el(name, (MARGIN, 352, W - 2 * MARGIN, 448), [picture(BAND, radius=RADIUS, shadow=6, raycast=False)],
              [text_el(display_name, (40, 32, W - 2 * MARGIN - 80, 384), "", size=56, bold=True, max_lines=4,
                       shrink=True)])


def question_picture(name):
    x, y, w, h = FRAME_BOX
    return el(name, (x + 24, y + 24, w - 48, h - 48),
              [picture(WHITE, raycast=False, draw_without=False, preserve=True)], active=False)


# ---- Screens ----------------------------------------------------------------------------

def controller_element(kind, time_out, **extra):
    """The game controller of either variant with the tunables both share; `extra` holds
    the fields one variant has on its own (the list game's banner unit)."""
    fields = {
        "type": kind,
        "InterstitialAdUnitId": "INSERT_INTERSTITIAL_AD_UNIT_ID_HERE",
        **extra,
        "AdFrequency": 2,
        "TestMode": "UseGoogleSampleAdUnit",
        "AdmobTestID": "",
        "TimerAmount": 15,
        "TimeOut": time_out,
        "LivesCount": 5,
        "Avatars": ["avatars/avatar_%d" % i for i in range(1, 11)],
        "CorrectSound": "sounds/correct",
        "FailSound": "sounds/fail",
        "TickingSound": "sounds/ticking",
        "CorrectColor": RIGHT,
        "FailColor": WRONG,
        "EnablePausing": True,
    }
    # A question put away (the window minimised or left, the page hidden) is paused.
    return el("GameController", None, [fields, {"type": "SoundPlayer", "volume": 1}, {"type": "PauseWhenAway"},
                                       {"type": "PlayerSettings"}])


def controller():
    return controller_element("Demo1Controller", 10, BannerAdUnitId="INSERT_BANNER_AD_UNIT_ID_HERE")


def top_bar(name, children):
    return el(name, (0, 0, W, 200), [picture(BAND, raycast=False)], children)


def small_button(name, box, caption, binding, active=None, size=32):
    return action_button(name, box, caption, binding, color=MENU_BUTTON, text_color=TEXT, size=size, active=active)


def settings_toggle(name, track_name, label_name, caption, binding, y, needs=None):
    """A settings switch: a neutral button of the palette, with the state's label and, at its
    right end, a small switch track that the game colours green (on) or red (off); the knob
    rides to the track's right end while it is on. The label stays the track's child, as the
    game finds it there, and sits beside it. `needs` names what the device must have for the
    switch to mean anything (ShownWhere hides it elsewhere)."""
    w, h = 800, 136
    track_w, track_h = 136, 72
    track_x, track_y = w - 48 - track_w, (h - track_h) // 2
    knob = track_h - 12
    track = el(track_name, (track_x, track_y, track_w, track_h), [picture(RIGHT, radius=track_h // 2, raycast=False)], [
        text_el(label_name, (48 - track_x, 0, track_x - 96, track_h), caption, size=44, bold=True, align="Left",
                wrap=False, shrink=True),
        el(track_name + "Knob", (track_w - 6 - knob, 6, knob, knob),
           [picture(WHITE, radius=knob // 2, shadow=4, raycast=False), {"type": "SwitchKnob"}]),
    ])
    components = [button(binding), picture(MENU_BUTTON, radius=RADIUS, shadow=6)]
    if needs:
        components.append({"type": "ShownWhere", "Needs": needs})
    return el(name, (140, y, w, h), components, [track])


def menu_canvas():
    bar = top_bar("MenuTopBar", [
        text_el("TopBarText", (248, 44, 584, 112), "Home", size=56, bold=True, wrap=False),
        small_button("ProfileButton", (MARGIN, 52, 184, 96), "Profile", "ShowProfile"),
        small_button("SettingsButton", (W - MARGIN - 184, 52, 184, 96), "Settings", "ShowSettings"),
        small_button("BackButton", (MARGIN, 52, 184, 96), "\u2039 Back", "ShowMainMenu", active=False),
    ])
    home = el("Homepage", (0, 200, W, H - 200), [fade()], [
        el("Logo", (430, 24, 220, 220), [picture(WHITE, "Images/demo/logo", raycast=False)]),
        text_el("Title", (MARGIN, 256, W - 2 * MARGIN, 120), "Trivium", size=96, bold=True, wrap=False),
        el("Tagline", (MARGIN, 384, W - 2 * MARGIN, 72), [
            label("", size=36, color=TEXT_2),
            {"type": "RandomText", "RandomStrings": [
                "Fifteen seconds a question. Ten points a second.",
                "Eight categories. How far can you go?",
                "Answer fast: every second left scores.",
                "Trivium",
            ]},
        ]),
        pivot_centre(el("PlayButton", (240, 496, 600, 176), [
            button("StartGame"), picture(AMBER, radius=RADIUS, shadow=6),
            {"type": "UIAnimator", "MinimumScale": [0.94, 0.94, 1], "MaximumScale": [1, 1, 1], "DurationInSecs": 0.8},
        ], [text_el("Caption", (0, 0, 600, 176), "PLAY", size=64, bold=True, color=TEXT_DARK, wrap=False)])),
    ] + modes_scene.home_buttons() + [
        el("Hint", (MARGIN, 1200, W - 2 * MARGIN, 120), [
            label("Keys: Enter plays, arrows or Tab choose, 1\u20134 or A\u2013D answer, Esc pauses or goes back",
                  size=28, color=TEXT_2),
            {"type": "ShownWhere", "Needs": "Keyboard"},  # a phone has no keys to tell of
        ]),
    ])
    rows = []
    for i, (name, _mode, _address, _bank, stem, _pic) in enumerate(all_categories()):
        # Eight rows end above the banner at the bottom of the screen.
        rows.append(el("ProgressRow" + stem, (MARGIN, 660 + i * 108, W - 2 * MARGIN, 88),
                       [picture(BAND, radius=RADIUS, raycast=False)], [
                           text_el("Name", (32, 0, 600, 88), name, size=36, align="Left", wrap=False),
                           text_el("Perf" + stem, (620, 0, 332, 88), "Level 1", size=36, bold=True, color=AMBER,
                                   align="Right", wrap=False),
                       ]))
    profile = el("ProfilePage", (0, 200, W, H - 200), [fade(), picture(BG)], [
        # Pressing the avatar shows the next one.
        el("ProfileAvatar", (400, 40, 280, 280), [button("ChangeAvatar"), picture(WHITE, None, radius=140)]),
        text_el("AvatarHint", (MARGIN, 332, W - 2 * MARGIN, 44), "Tap the picture or the name to change them",
                size=28, color=TEXT_2, wrap=False),
        # The field keeps to the name length the game stores (20 code points). Its
        # background comes first: components draw in order.
        el("Username", (140, 400, 800, 120), [
            picture(WHITE, radius=RADIUS),
            # "Username" is the stored default and the field's text. Taking the field selects
            # it, so the first name typed replaces it; emptied, the field shows it greyed.
            {"type": "TextInput", "text": "Username", "placeholder": "Username", "maxLength": 20, "selectOnFocus": True,
             "onEndEdit": ["SaveUsername"]},
        ]),
        text_el("ProgressHeading", (MARGIN, 560, W - 2 * MARGIN, 88), "Your levels", size=44, bold=True),
    ] + rows, active=False)
    profile["components"].append({"type": "ScrollView", "WheelStep": 160, "EndPadding": 32, "BottomInset": BANNER_H})
    # The game's own switches sit beside the specified two (PlayerSettings, on the game
    # controller's element, which is always there); the two that a
    # device may lack come last, so a hidden one leaves no hole between the others.
    settings = el("SettingsPage", (0, 200, W, H - 200), [fade(), picture(BG)], [
        settings_toggle("SoundToggle", "SoundButton", "SoundLabel", "Sound ON", "ToggleSound", 112),
        settings_toggle("LargerTextToggle", "LargerTextButton", "LargerTextLabel", "Larger text OFF",
                        "ToggleLargerText", 272),
        settings_toggle("ReduceMotionToggle", "ReduceMotionButton", "ReduceMotionLabel", "Reduce motion OFF",
                        "ToggleReduceMotion", 432),
        settings_toggle("VibrateToggle", "VibrateButton", "VibrateLabel", "Vibration ON", "ToggleVibration", 592,
                        needs="Vibration"),
        settings_toggle("FullscreenToggle", "FullscreenButton", "FullscreenLabel", "Full screen OFF",
                        "ToggleFullscreen", 752, needs="FullScreen"),
        text_el("LinksHeading", (MARGIN, 932, W - 2 * MARGIN, 96), "More", size=44, bold=True),
    ] + [small_button(name, (140, 1044 + i * 152, 800, 120), caption, "URL(%s)" % link, size=40)
         for i, (name, caption, link) in enumerate(MENU_LINKS)], active=False)
    # Pages after the top bar would cover it; the bar goes last so it stays on top.
    return el("MenuCanvas", (0, 0, W, H), [fade()], [home, profile, settings, bar])


def category_top_bar(title):
    """The category screen's top bar: its title and the way back to the menu."""
    return top_bar("CategoryTopBar", [
        text_el("CategoryTitle", (248, 44, 584, 112), title, size=56, bold=True, wrap=False),
        small_button("CategoryBackButton", (MARGIN, 52, 184, 96), "\u2039 Back", "HideCategory"),
    ])


def category_error_panel(body, back_caption):
    """The panel shown over the category screen when a category's questions cannot be loaded."""
    return el("ErrorPanel", (0, 0, W, H), None, [
        backdrop(),
        card("ErrorCard", (96, 640, W - 192, 560), [
            text_el("ErrorTitle", (48, 48, W - 288, 96), "Questions unavailable", size=52, bold=True, wrap=False),
            text_el("ErrorBody", (48, 160, W - 288, 160), body, size=36, color=TEXT_2),
            action_button("ErrorBackButton", (48, 368, W - 288, 136), back_caption, "CloseError"),
        ]),
    ], active=False)


def category_canvas():
    tiles = []
    categories = all_categories()
    # Three rows of tall tiles fit the screen; a fourth row takes shorter ones, short enough
    # that the last row ends above the banner along the bottom edge (150 px high).
    tile_w, tile_h = (480, 400) if len(categories) <= 6 else (480, 344)
    icon = tile_h - 120
    for i, (name, mode, address, bank, stem, pic) in enumerate(categories):
        col, row = i % 2, i // 2
        box = (MARGIN + col * (tile_w + 24), 48 + row * (tile_h + 32), tile_w, tile_h)
        tiles.append(el("Category" + stem, box, [
            {"type": "Button", "onClick": []},
            picture(BAND, radius=RADIUS, shadow=6),
            {
                "type": "Demo1XmlDownloader",
                "Name": name,
                "Mode": mode,
                "OnlinePath": address,
                "OfflinePath": bank,
                "PerformanceText": "Perf" + stem,
                "LevelPrefName": stem + "Level",
                "AnswerPrefName": stem + "Correct",
                "ScorePrefName": stem + "Score",
                "ShuffleQuestions": True,
            },
        ], [
            el("Icon", ((tile_w - icon) // 2, 24, icon, icon), [picture(WHITE, pic, radius=RADIUS, raycast=False)]),
            text_el("Name", (16, tile_h - 88, tile_w - 32, 72), name, size=40, bold=True, max_lines=1, shrink=True),
        ]))
    bar = category_top_bar("Categories")
    error = category_error_panel("This category's questions could not be loaded. Please pick another one.",
                                 "Back to categories")
    loading = el("Loading", (476, 896, 128, 128), [{"type": "Animation", "playing": False, "color": AMBER}],
                 active=False)
    # The header is pinned to the top edge at full width, whatever the screen's height; the
    # bar hangs below its zero-height anchor.
    header = el("CategoryHeader", None, [{"type": "CategoryCanvasSetter"}], [bar])
    return el("CategoryCanvas", (0, 0, W, H), None, [
        # Scrolls the tiles that lie below the banner into view.
        el("CategoryGroup", (0, 200, W, H - 200 - BANNER_H), [{"type": "ScrollView", "WheelStep": 160,
                                                              "EndPadding": 0}], tiles),
        header, loading, error,
    ], active=False)


def game_screen_children(live):
    """The question layout, shared by the game screen and its screenshot copy."""
    sc = "" if live else "Sc"
    children = [
        question_card("QuestionCard" + sc, "QuestionDisplay" + sc),
        # The picture set before the picture: its frame must lie under the picture.
        short_set("ShortBarAnswers" + sc, "Short" + sc, live),
        question_picture("ImageDispay" + sc),
        long_set("LongBarAnswers" + sc, "Long" + sc, live),
    ]
    return children


def game_canvas():
    bar = top_bar("GameTopBar", [
        small_button("PauseButton", (MARGIN, 52, 112, 96), "II", "PauseGame", size=40),
        text_el("CurrentCategoryText", (184, 28, 520, 88), "", size=40, bold=True, max_lines=1, shrink=True),
        # The level of the category in play, under its name: answers toward the next level.
        text_el("LevelCaption", (200, 120, 136, 48), "Level 1", size=28, color=TEXT_2, align="Left", wrap=False),
        el("LevelTrack", (336, 136, 352, 14), [picture(TRACK, radius=7, raycast=False)], [
            el("LevelFill", (0, 0, 352, 14), [picture(AMBER, radius=7, raycast=False, fill=0, fill_method="Horizontal"),
                                              {"type": "LevelProgress", "Caption": "LevelCaption"}]),
        ]),
        # Pulses on a right answer, growing leftward from the right edge it is aligned to.
        pivot_right(text_el("ScoreText", (704, 44, 328, 112), "Score: 0", size=40, bold=True, align="Right",
                            wrap=False)),
    ])
    # The countdown's pill is the label's own background, so no empty pill stays while the
    # timer is hidden after an answer; the countdown bar under the stats row is the label's
    # child and hides with it.
    pill_x, pill_y = W - MARGIN - 240, 228
    countdown = el("CountdownTrack", (MARGIN - pill_x, 108, W - 2 * MARGIN, 10),
                   [picture(TRACK, radius=5, raycast=False)], [
                       el("CountdownBar", (0, 0, W - 2 * MARGIN, 10),
                          [picture(TEXT, radius=5, raycast=False, fill=1, fill_method="Horizontal"),
                           {"type": "CountdownBar"}]),
                   ])
    stats = [
        text_el("LivesIcon", (MARGIN, 232, 72, 88), "\u2665", size=56, color=LIVES, wrap=False),
        el("LifeTrack", (136, 256, 280, 40), [picture(TRACK, radius=20, raycast=False)], [
            el("LifeFill", (0, 0, 280, 40),
               [picture(LIVES, radius=20, raycast=False, fill=1, fill_method="Horizontal")]),
        ]),
        text_el("LivesText", (432, 232, 96, 88), "5", size=44, bold=True, align="Left", wrap=False),
        el("QuestionCounter", (528, 232, 248, 88),
           [label("", size=30, color=TEXT_2, wrap=False, shrink=True), {"type": "QuestionCounter"}]),
        el("TimerText", (pill_x, pill_y, 240, 96), [picture(MENU_BUTTON, radius=48, raycast=False),
                                                   label("15''", size=52, bold=True, wrap=False),
                                                   {"type": "CountdownTint"}], [countdown]),
    ]
    image_error = el("ImageErrorPanel", FRAME_BOX, [picture(BAND, radius=RADIUS, shadow=6)], [
        text_el("ImageErrorText", (48, 40, FRAME_BOX[2] - 96, 120), "This picture could not be loaded.", size=36,
                color=TEXT_2),
        action_button("RetryButton", (FRAME_BOX[2] // 2 - 200, 184, 400, 120), "Retry", "RetryImageDownload"),
    ], active=False)
    image_loading = el("ImageLoadingAnimation", (476, 948, 128, 128),
                       [{"type": "Animation", "playing": False, "color": AMBER}], active=False)
    after = [
        action_button("ContinueButton", (MARGIN, 1736, 600, 136), "Continue", "Continue", active=False),
        small_button("ReviewButton", (672, 1736, 360, 136), "Review", "ReviewQuestion", active=False, size=44),
    ]
    quit_panel = el("QuitPanel", (0, 0, W, H), None, [
        backdrop(),
        card("QuitCard", (96, 680, W - 192, 560), [
            text_el("QuitTitle", (48, 48, W - 288, 96), "Leave this game?", size=56, bold=True, wrap=False),
            text_el("QuitBody", (48, 152, W - 288, 96), "Your score in this game will be lost.", size=36,
                    color=TEXT_2),
            action_button("KeepPlayingButton", (48, 272, W - 288, 112), "Keep playing", "CloseQuitPanel"),
            small_button("LeaveButton", (48, 408, W - 288, 112), "Leave", "ForfeitGame", size=44),
        ]),
    ], active=False)
    review = el("ReviewPanel", (0, 0, W, H), None, [
        backdrop(),
        el("ScreenshotView", (180, 120, 720, 1280), [picture(WHITE, raycast=False, draw_without=False)]),
        action_button("CloseReviewButton", (240, 1500, 600, 136), "Close", "HideReview"),
    ], active=False)
    video = el("VideoAdPanel", (0, 0, W, H), None, [backdrop()], active=False)
    return el("GameCanvas", (0, 0, W, H), None,
              [bar] + stats + game_screen_children(True) + [image_loading, image_error] + play_feedback() + [explanation_feedback()] +
              after + [review, quit_panel, video], active=False)


def feedback_layer(name, component, children=None):
    """A full-screen holder of one feedback effect; the effect shows and moves its children."""
    return el(name, (0, 0, W, H), [component], children)


def play_feedback():
    """What a question shows besides its own views: points, shake, time-out, streak."""
    # The feedback keeps to the band between the question text (its card's lower edge) and
    # the answers, or a picture question's picture (856), never over either: the points on
    # its left, the streak on its right, the time-out across it.
    band_centre = 812
    popup = pivot_centre(el("PointsPopup", (190, band_centre + 12 - 32, 220, 64),
                            [picture(AMBER, radius=32, shadow=6, raycast=False)],
                            [text_el("PointsText", (0, 0, 220, 64), "+0", size=44, bold=True, color=TEXT_DARK,
                                     wrap=False)]))
    banner = pivot_centre(el("TimeUpBanner", (144, 840, W - 288, 80),
                             [picture(AMBER, radius=RADIUS, shadow=6, raycast=False)],
                             [text_el("TimeUpText", (0, 0, W - 288, 80), "Time's up!", size=52, bold=True,
                                      color=TEXT_DARK, wrap=False)]))
    badge = pivot_centre(el("StreakBadge", (W - MARGIN - 32 - 296, band_centre - 32, 296, 64),
                            [picture(AMBER, radius=32, shadow=6, raycast=False)],
                            [text_el("StreakText", (0, 0, 296, 64), "", size=34, bold=True, color=TEXT_DARK,
                                     wrap=False)]))
    # A new level: over the level caption and its bar in the top bar, under the category name
    # and left of the score even while the score pulses (1.15 times its width, from its right).
    level_up = pivot_centre(el("LevelUpBanner", (184, 118, 464, 76), [picture(AMBER, radius=38, shadow=6, raycast=False)],
                               [text_el("LevelUpText", (0, 0, 464, 76), "", size=40, bold=True, color=TEXT_DARK,
                                        wrap=False)]))
    return [
        el("LevelUpFeedback", (0, 0, W, H), [{"type": "LevelUpBanner", "Jingle": "sounds/level_up"},
                                             {"type": "SoundPlayer", "volume": 0.8}], [level_up]),
        feedback_layer("StreakFeedback", {"type": "StreakBadge"}, [badge]),
        feedback_layer("WrongFeedback", {"type": "AnswerShake"}),
        feedback_layer("TimeUpFeedback", {"type": "TimeUpBanner", "TextCentreY": 880,
                                          "PictureCentreY": band_centre}, [banner]),
        feedback_layer("PointsFeedback", {"type": "PointsPopup", "ScoreText": "ScoreText", "Rise": 24}, [popup]),
    ]


def explanation_feedback():
    """Why the answer is right, under the answers once a question is judged (the list game;
    the random game shows it on its result card)."""
    line = el("ExplanationText", (MARGIN, 1624, W - 2 * MARGIN, 136),
              [label("", size=34, color=TEXT_2, max_lines=3, shrink=True)], active=False)
    return feedback_layer("ExplanationFeedback", {"type": "ExplanationLine", "TextTop": 1624, "TextHeight": 136,
                                                  "PictureTop": 1732, "PictureHeight": 40}, [line])


def sound_elements():
    """Button clicks and the menus' music, each on a sound player of its own."""
    return [
        el("ClickSound", None, [{"type": "SoundPlayer", "volume": 0.6},
                                {"type": "ButtonClickSound", "Click": "sounds/click"}]),
        el("MenuMusic", None, [{"type": "SoundPlayer", "volume": 0.35},
                               {"type": "MenuMusic", "Loop": "sounds/menu_loop", "MenuCanvas": "MenuCanvas",
                                "CategoryCanvas": "CategoryCanvas"}]),
    ]


def screenshot_canvas():
    # What a capture shows: the question with its marks, branded, without the controls.
    bar = top_bar("ScTopBar", [text_el("ScBrand", (MARGIN, 44, W - 2 * MARGIN, 112), "Trivium", size=56, bold=True,
                                       wrap=False)])
    # No background of its own: a capture starts from the scene's clear colour, the same
    # indigo, and a full-screen fill would cost the frame a second pass over the pixels.
    return el("ScreenshotCanvas", (0, 0, W, H), None, [bar] + game_screen_children(False),
              active=False, offscreen=True)


def pause_canvas():
    return el("PauseCanvas", (0, 0, W, H), None, [
        backdrop(),
        card("PauseCard", (96, 560, W - 192, 760), [
            text_el("PauseTitle", (48, 48, W - 288, 120), "Paused", size=72, bold=True, wrap=False),
            action_button("ResumeButton", (48, 216, W - 288, 136), "Resume", "ResumeGame"),
            small_button("PauseRestartButton", (48, 384, W - 288, 136), "Restart", "RestartGame", size=44),
            small_button("ForfeitButton", (48, 552, W - 288, 136), "Give up", "ForfeitGame", size=44),
        ]),
    ], active=False)


def score_count_up(card_y):
    """The count-up of the points won, on the backdrop above the card whose top is at `card_y`:
    beside the score texts, never over them, so the score label shows the real score at once."""
    h = 136
    return el("ScoreCountUp", (96, card_y - 16 - h, W - 192, h), None,
              [text_el("ScoreCountText", (0, 0, W - 192, h), "+0", size=88, bold=True, color=AMBER, wrap=False,
                       shrink=True)], active=False)


def game_over_extras(score_box, summary_y):
    """What the card adds to the score texts: "New best!" in the gap under the score and the
    summary line; `score_box` is the card-relative box of FinalScore."""
    x, y, w, h = score_box
    return [
        pivot_centre(el("NewBest", ((W - 192 - 320) // 2, y + h, 320, 56),
                        [picture(AMBER, radius=32, shadow=6, raycast=False)],
                        [text_el("NewBestText", (0, 0, 320, 56), "New best!", size=36, bold=True, color=TEXT_DARK,
                                 wrap=False)], active=False)),
        text_el("GameSummary", (48, summary_y, W - 288, 72), "", size=32, color=TEXT_2, wrap=False, shrink=True),
    ]


def game_over_summary():
    return {"type": "GameOverSummary", "ScoreCountUp": "ScoreCountUp", "NewBest": "NewBest",
            "Summary": "GameSummary"}


def game_over_canvas():
    score_box = (48, 240, W - 288, 200)
    return el("GameOverCanvas", (0, 0, W, H), None, [
        backdrop(),
        el("GameOverCard", (96, 360, W - 192, 1200), [picture(BAND, radius=RADIUS, shadow=6), game_over_summary()], [
            text_el("GameOverTitle", (48, 48, W - 288, 80), "Game over", size=44, color=TEXT_2, wrap=False),
            text_el("CurCategoryText", (48, 136, W - 288, 80), "", size=44, bold=True, max_lines=1, shrink=True),
            text_el("FinalScore", score_box, "", size=128, bold=True, color=AMBER, wrap=False, shrink=True),
            text_el("CurHighscore", (48, 500, W - 288, 220), "", size=44, max_lines=4),
        ] + game_over_extras(score_box, 744) + [
            action_button("RestartButton", (48, 840, W - 288, 136), "Play again", "RestartGame"),
            small_button("MenuButton", (48, 1008, W - 288, 136), "Menu", "MainMenu", size=44),
        ]),
        score_count_up(360),
        modes_scene.challenge_after_game(1592),
    ], active=False)


def scene():
    keys = {}
    for i in range(4):
        keys[str(i + 1)] = ["@Answers(%d)" % i, "@ModeAnswer(%d)" % i]
        keys["abcd"[i]] = ["@Answers(%d)" % i, "@ModeAnswer(%d)" % i]
    # A key presses the first of its targets on screen. Enter plays from the home page,
    # continues, resumes, retries a picture that could not be loaded, and takes the main
    # button of the error, review, quit and game-over panels (Escape is the game's own Back key
    # everywhere: on the quit panel it asks to pause, which keeps the panel up). So a player on
    # the keyboard is never stuck behind a panel. Tab and the
    # arrows move a visible focus over the buttons (the category tiles), and Enter presses it.
    keys["enter"] = ["@Continue", "@ResumeGame", "@RetryImageDownload", "@CloseError", "@HideReview", "@CloseQuitPanel", "@RestartGame",
                     ] + modes_scene.enter_targets() + ["@StartGame"]
    keys["back"] = "@ModesBack"
    return {
        "scene": "category-list",
        "clearColor": BG,
        "keys": keys,
        "elements": [
            controller(),
        ] + sound_elements() + [
            el("AdmobManager", None, [{"type": "AdmobManager"}]),
            el("CaptureCamera", None, [{"type": "Camera", "canvas": "ScreenshotCanvas"}, {"type": "CamScreenshot"}]),
            el("Background", (0, 0, W, H), [picture(BG, raycast=False)]),
            screenshot_canvas(),
            menu_canvas(),
            category_canvas(),
            game_canvas(),
            pause_canvas(),
            game_over_canvas(),
            modes_scene.modes_canvas(),
            modes_scene.controller(),
            modes_scene.recorder(),
        ],
    }


import modes_scene  # noqa: E402  (it builds on the helpers above)


def main():
    # An output folder other than assets/scenes/ lets the tests compare with the committed scene.
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")
    path = os.path.join(out, "category-list.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
