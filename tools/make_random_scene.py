#!/usr/bin/env python3
"""Writes the shipped scene of the random-category game, assets/scenes/random-category.json.

It shares the category-list game's look: the game screen, its screenshot copy, the menu and
the panels come from tools/make_scenes.py and are adjusted here where the random game
differs (the category roulette, the profile's level and per-category performance, the
review panel's share button, no restart). Run it again after changing either layout:

    python3 tools/make_random_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_scenes as base  # noqa: E402
import modes_scene  # noqa: E402
from make_scenes import (AMBER, BAND, CATEGORIES, H, MARGIN, RADIUS, RIGHT, TEXT_2, TEXT_DARK, TRACK,  # noqa: E402
                         WHITE, W, action_button, el, fade, label, picture, small_button, text_el)

ROOT = base.ROOT


def find(tree, name):
    """The element of that name in a tree of element dicts (depth first)."""
    if tree.get("name") == name:
        return tree
    for child in tree.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def remove(tree, name):
    tree["children"] = [c for c in tree.get("children", []) if c.get("name") != name]
    for child in tree["children"]:
        remove(child, name)


def set_binding(element, *bindings):
    for comp in element["components"]:
        if comp["type"] == "Button":
            comp["onClick"] = list(bindings)


def centred(element):
    """The same rectangle with its pivot in the middle, so that a pulse grows from the centre."""
    x, y, w, h = element.pop("box")
    element["rect"] = {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                       "pos": [x + w / 2, -(y + h / 2)], "size": [w, h]}
    return element


# ---- Components that are not views --------------------------------------------------

def controller():
    return base.controller_element("Demo2Controller", 45)


def category_records(categories):
    # The records sit on a shown element of their own: the controller collects them at
    # start-up among the shown elements, in this order.
    records = []
    for name, mode, address, bank, stem, pic in categories:
        records.append(el("Category" + stem, None, [{
            "type": "Demo2XmlDownloader",
            "Name": name,
            "CategoryImage": pic,
            "Mode": mode,
            "OnlinePath": address,
            "OfflinePath": bank,
            "PerformanceText": "Perf" + stem,
            "QuestionPref": stem + "Asked",
            "AnswerPref": stem + "Right",
            "PerformancePref": stem + "Performance",
            "ShuffleQuestions": True,
        }]))
    return el("GameCategories", None, None, records)


# ---- Screens ----------------------------------------------------------------------

def menu_canvas(categories):
    menu = base.menu_canvas()
    # The category screen has its own play button; the home page's opens that screen.
    find(menu, "PlayButton")["name"] = "HomePlayButton"
    find(menu, "Tagline")["components"][1]["RandomStrings"] = [
        "Spin the wheel, play what it lands on.",
        "Fifteen seconds a question. Ten points a second.",
        "One level for every category. How far can you go?",
        "Trivium",
    ]
    find(menu, "Hint")["components"][0]["text"] = (
        "Keys: Tab spins, Enter plays or continues, 1\u20134 or A\u2013D answer, Esc pauses or goes back")

    profile = find(menu, "ProfilePage")
    keep = [c for c in profile["children"] if c["name"] in ("ProfileAvatar", "AvatarHint", "Username")]
    progress = [
        text_el("LevelText", (MARGIN, 552, W - 2 * MARGIN, 88), "Level 1", size=56, bold=True, wrap=False),
        el("ProgressBar", (140, 656, 800, 32), [
            {"type": "Slider", "minValue": 0, "maxValue": 5, "value": 0, "fillColor": AMBER, "trackColor": TRACK},
        ]),
        text_el("CorrectAnswersLeft", (MARGIN, 704, W - 2 * MARGIN, 64), "5 correct answers to the next level",
                size=36, color=TEXT_2, wrap=False),
        text_el("ProgressHeading", (MARGIN, 808, W - 2 * MARGIN, 80), "Your categories", size=44, bold=True),
    ]
    rows = []
    # Six rows fit at full height; more take slimmer rows, so the last stays on the page.
    row_h, step = (96, 112) if len(categories) <= 6 else (88, 96)
    for i, (name, _mode, _address, _bank, stem, _pic) in enumerate(categories):
        rows.append(el("ProgressRow" + stem, (MARGIN, 904 + i * step, W - 2 * MARGIN, row_h),
                       [picture(BAND, radius=RADIUS, raycast=False)], [
                           text_el("Name", (32, 0, 600, row_h), name, size=36, align="Left", wrap=False),
                           text_el("Perf" + stem, (620, 0, 332, row_h), "0 %", size=36, bold=True, color=AMBER,
                                   align="Right", wrap=False),
                       ]))
    profile["children"] = keep + progress + rows
    return menu


def category_canvas():
    first = CATEGORIES[0]
    # The wheel: one segment per category record, drawn by its component and turned by it;
    # the pointer stands over its top. Under it, the record the page names (the roulette's
    # CategoryName and CategoryDisplay), hidden while the wheel spins.
    wheel_box = (180, 136, 720, 720)
    x, y, w, h = wheel_box
    wheel = [
        el("WheelRim", (x - 16, y - 16, w + 32, h + 32),
           [picture(BAND, radius=(w + 32) // 2, shadow=10, raycast=False)]),
        el("CategoryWheel", wheel_box, [picture(WHITE, radius=w // 2, raycast=False, draw_without=False, preserve=True),
                                        {"type": "CategoryWheel"}]),
        el("WheelHub", (x + w // 2 - 72, y + h // 2 - 72, 144, 144),
           [picture(AMBER, radius=72, shadow=6, raycast=False)],
           [text_el("WheelHubStar", (0, 0, 144, 144), "\u2605", size=72, color=TEXT_DARK, wrap=False)]),
        text_el("WheelPointer", (x + w // 2 - 60, y - 72, 120, 120), "\u25bc", size=96, color=AMBER, wrap=False),
    ]
    shown = el("PickCaption", (96, 888, W - 192, 176), [fade(), picture(BAND, radius=RADIUS, shadow=6, raycast=False)],
               [
                   el("CategoryDisplay", (24, 20, 136, 136),
                      [picture("#FFFFFF", first[3], radius=20, raycast=False, preserve=True)]),
                   text_el("CategoryName", (184, 20, W - 192 - 184 - 32, 136), first[0], size=56, bold=True,
                           align="Left", max_lines=1, shrink=True),
               ])
    pulse = {"type": "UIAnimator", "MinimumScale": [0.94, 0.94, 1], "MaximumScale": [1, 1, 1], "DurationInSecs": 0.8}
    pick = centred(action_button("PickButton", (240, 1096, 600, 176), "SPIN", "RandomCategory", size=64))
    pick["components"].append(pulse)
    play = centred(action_button("PlayButton", (240, 1096, 600, 176), "PLAY", "PlayGame", size=64, active=False))
    play["components"].append(dict(pulse))
    # Spinning again is the same roulette; its key is the pick button's.
    retry = small_button("RetryButton", (240, 1304, 600, 136), "Spin again", "RandomCategory", active=False, size=44)
    group = el("CategoryGroup", (0, 200, W, H - 200), None, [
        text_el("Prompt", (MARGIN, 32, W - 2 * MARGIN, 64), "Spin the wheel, then play the category it picks",
                size=36, color=TEXT_2, wrap=False, shrink=True),
    ] + wheel + [
        shown, pick, play, retry,
        el("CategoryHint", (MARGIN, 1520, W - 2 * MARGIN, 64), [
            label("Tab spins \u00b7 Enter plays", size=28, color=TEXT_2, wrap=False),
            {"type": "ShownWhere", "Needs": "Keyboard"},
        ]),
    ])
    bar = base.category_top_bar("Category")
    error = base.category_error_panel(
        "This category's questions could not be loaded. Try again, or spin for another one.", "Back to the category")
    # Left empty: the game shows no advert when the player spins again.
    retry_ad = el("RetryAdPanel", (0, 0, W, H), None, None, active=False)
    loading = el("Loading", (476, 1320, 128, 128), [{"type": "Animation", "playing": False, "color": AMBER}],
                 active=False)
    # Pinned to the top edge at full width, as on the list game's category screen.
    header = el("CategoryHeader", None, [{"type": "CategoryCanvasSetter"}], [bar])
    return el("CategoryCanvas", (0, 0, W, H), None, [group, header, loading, retry_ad, error], active=False)


def game_canvas():
    game = base.game_canvas()
    # The controller's RetryButton is the category screen's; this one retries a picture.
    find(game, "RetryButton")["name"] = "ImageRetryButton"

    # The random game plays until the lives run out: no question count.
    remove(game, "QuestionCounter")
    # Its result card tells why the answer is right.
    remove(game, "ExplanationFeedback")
    # The answer sets are hidden while it offers to go on; the result card fills the middle.
    result = el("ResultCard", (MARGIN, 880, W - 2 * MARGIN, 480), [picture(BAND, radius=RADIUS, shadow=6,
                                                                          raycast=False)], [
        text_el("ResultTitle", (48, 48, W - 2 * MARGIN - 96, 104), "", size=72, bold=True, wrap=False, shrink=True),
        el("ResultStripe", ((W - 2 * MARGIN) // 2 - 80, 168, 160, 8), [picture(RIGHT, radius=4, raycast=False)]),
        text_el("ResultAnswer", (48, 196, W - 2 * MARGIN - 96, 180), "", size=44, max_lines=3, shrink=True),
        text_el("ResultPoints", (48, 384, W - 2 * MARGIN - 96, 72), "", size=40, bold=True, color=AMBER, wrap=False),
        # Shown, and the card grown by ExplanationHeight, for a text question with an explanation.
        el("ResultExplanation", (48, 464, W - 2 * MARGIN - 96, 128),
           [label("", size=34, color=TEXT_2, max_lines=3, shrink=True)], active=False),
    ])
    layers = game["children"]
    layers.insert(layers.index(find(game, "PointsFeedback")),
                  base.feedback_layer("ResultFeedback", {"type": "ResultCard", "TextTop": 880, "PictureTop": 1216,
                                                          "ExplanationHeight": 152},
                                     [result]))

    review = find(game, "ReviewPanel")
    remove(review, "CloseReviewButton")
    shot = find(review, "ScreenshotView")
    review["children"].remove(shot)
    shot["box"] = [16, 16, 648, 1152]
    frame = el("ScreenshotFrame", (200, 136, 680, 1184), [picture(BAND, radius=RADIUS, shadow=6, raycast=False)],
               [shot])
    share = action_button("ShareButton", (120, 1368, 408, 136), "Share", "ShareQuestion")
    share["components"].append({
        "type": "Demo2NativeShare",
        "ShareText": "Can you answer this one? I'm playing Trivium, the quiz where every second left scores.",
        "subject": "Share with",
    })
    close = small_button("CloseReviewButton", (552, 1368, 408, 136), "Close", "HideReview", size=44)
    review["children"] += [
        frame, share, close,
    ]
    return game


def pause_canvas():
    pause = base.pause_canvas()
    remove(pause, "PauseRestartButton")
    find(pause, "PauseCard")["box"] = [96, 640, W - 192, 592]
    find(pause, "ForfeitButton")["box"] = [48, 384, W - 288, 136]
    return pause


def game_over_canvas():
    over = base.game_over_canvas()
    for name in ("CurCategoryText", "RestartButton", "MenuButton", "ScoreCountUp", "NewBest", "GameSummary"):
        remove(over, name)
    # Without the category line the score moves up into its place, so that no empty band is
    # left under the title. Playing again goes back to the wheel for a new spin, as a new game
    # of this variant starts from the category screen.
    score_box = (48, 152, W - 288, 200)
    find(over, "FinalScore")["box"] = list(score_box)
    find(over, "CurHighscore")["box"] = [48, 412, W - 288, 220]
    over_card = find(over, "GameOverCard")
    over_card["box"] = [96, 408, W - 192, 1104]
    over_card["children"] += base.game_over_extras(score_box, 656) + [
        action_button("PlayAgainButton", (48, 752, W - 288, 136), "Play again", "PlayAgain"),
        small_button("MenuButton", (48, 920, W - 288, 136), "Back to the menu", "MainMenu", size=44),
    ]
    remove(over, "ChallengeFriendButton")
    over["children"].append(modes_scene.challenge_after_game(1544))
    over["children"].append(base.score_count_up(408))
    return over


def scene(categories):
    keys = {}
    for i in range(4):
        keys[str(i + 1)] = ["@Answers(%d)" % i, "@ModeAnswer(%d)" % i]
        keys["abcd"[i]] = ["@Answers(%d)" % i, "@ModeAnswer(%d)" % i]
    # Enter continues in a game, resumes a paused one, retries a picture that could not be
    # loaded, plays the pick on the category screen
    # and takes the error panel's way back (last, so that the panel it closes lets no play
    # through); Tab spins.
    keys["enter"] = ["@Continue", "@ResumeGame", "@RetryImageDownload", "@PlayGame", "@CloseError", "@HideReview", "@CloseQuitPanel",
                     "@MainMenu"] + modes_scene.enter_targets() + ["@StartGame"]
    keys["back"] = "@ModesBack"
    keys["tab"] = "@RandomCategory"
    return {
        "scene": "random-category",
        "clearColor": base.BG,
        "keys": keys,
        "elements": [
            controller(),
        ] + base.sound_elements() + [
            category_records(categories),
            el("AdmobManager", None, [{"type": "AdmobManager"}]),
            el("CaptureCamera", None, [{"type": "Camera", "canvas": "ScreenshotCanvas"}, {"type": "CamScreenshot"}]),
            el("Background", (0, 0, W, H), [picture(base.BG, raycast=False)]),
            base.screenshot_canvas(),
            menu_canvas(categories),
            category_canvas(),
            game_canvas(),
            pause_canvas(),
            game_over_canvas(),
            modes_scene.modes_canvas(),
            modes_scene.controller(),
            modes_scene.recorder(),
        ],
    }


def builtin_categories():
    return [c for c in base.all_categories()[:len(CATEGORIES)] if c[1] == "Offline"]


def wheel_categories():
    """The categories the roulette spins over: all of the category list's."""
    return base.all_categories()


# The shipped scene, and the same game with the built-in categories only (the end-to-end
# script pins a seeded roulette over those six).
SCENES = [
    ("random-category.json", wheel_categories),
    ("random-category-builtin.json", builtin_categories),
]


def main():
    # An output folder other than assets/scenes/ lets the tests compare with the committed scenes.
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")
    for name, categories in SCENES:
        path = os.path.join(out, name)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scene(categories()), f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
