"""The elements of the modes beside the two games, shared by both scene generators: the home
page's buttons, the pages of ModesCanvas (daily game, quick game, challenges, practice, the
record, the game and its result), the "Challenge a friend" button under a game-over card,
and the ModesController and GameRecorder elements. Both scenes get the same modes, dealt
from the same list of built-in banks, so a daily game or a challenge deals the same
questions whichever game the player opened.
"""
import make_scenes as base
from make_scenes import (AMBER, BAND, BG, H, MARGIN, MENU_BUTTON, RADIUS, TEXT, TEXT_2, TEXT_DARK, TRACK, WHITE,
                         W, action_button, button, el, fade, label, picture, small_button, text_el)

LETTERS = "ABCD"
PAGE_TOP = 200
PAGE_H = H - PAGE_TOP


def mode_categories():
    """Every category with a built-in bank: (name, bank, level key)."""
    return [(name, bank, stem + "Level") for name, _mode, _address, bank, stem, _pic in base.all_categories()]


def home_buttons():
    """The home page's buttons of the modes, in a grid under the play button."""
    w, h, gap = 480, 128, 24
    specs = [
        ("DailyButton", "Daily game", "OpenDaily"),
        ("QuickButton", "Quick game", "OpenQuick"),
        ("ChallengeButton", "Play a challenge", "OpenChallenge"),
        ("PracticeButton", "Practice", "OpenPractice"),
    ]
    out = []
    for i, (name, caption, op) in enumerate(specs):
        col, row = i % 2, i // 2
        out.append(small_button(name, (MARGIN + col * (w + gap), 720 + row * (h + 24), w, h), caption, op, size=40))
    out.append(small_button("RecordButton", (MARGIN, 720 + 2 * (h + 24), W - 2 * MARGIN, h), "My record",
                            "OpenRecord", size=40))
    return out


def challenge_after_game(y):
    """Under either game-over card: a challenge set from the game just played."""
    return small_button("ChallengeFriendButton", (96, y, W - 192, 128), "Challenge a friend", "ChallengeAfterGame",
                        size=40)


def controller():
    cats = mode_categories()
    return el("ModesController", None, [
        {"type": "ModesController",
         "CategoryNames": [c[0] for c in cats],
         "CategoryBanks": [c[1] for c in cats],
         "CategoryLevelKeys": [c[2] for c in cats],
         "TimerAmount": 15,
         "QuestionCount": 10,
         "JudgedSeconds": 1,
         "CorrectColor": base.RIGHT,
         "FailColor": base.WRONG,
         "WarningColor": AMBER,
         "CorrectSound": "sounds/correct",
         "FailSound": "sounds/fail"},
        {"type": "SoundPlayer", "volume": 1},
    ])


def recorder():
    return el("GameRecorder", None, [{"type": "GameRecorder"}])


def page(name, children):
    return el(name, (0, PAGE_TOP, W, PAGE_H), None, children, active=False)


def stat(name, box, number, caption):
    x, y, w, h = box
    return el(name, box, [picture(BG, radius=RADIUS, raycast=False)], [
        text_el(name + "Number", (0, 16, w, 112), number, size=88, bold=True, color=AMBER, wrap=False, shrink=True),
        text_el(name + "Caption", (0, 128, w, 56), caption, size=32, color=TEXT_2, wrap=False),
    ])


def daily_page():
    return page("DailyPage", [
        text_el("DailyDate", (MARGIN, 40, W - 2 * MARGIN, 80), "", size=48, bold=True, wrap=False, shrink=True),
        text_el("DailyBlurb", (MARGIN, 128, W - 2 * MARGIN, 104),
                "Ten questions from every category, the same for everyone today. Your first game counts.",
                size=34, color=TEXT_2),
        el("DailyCard", (MARGIN, 264, W - 2 * MARGIN, 520), [picture(BAND, radius=RADIUS, shadow=6, raycast=False)], [
            text_el("DailyStatus", (32, 32, W - 2 * MARGIN - 64, 72), "", size=38, bold=True, wrap=False, shrink=True),
            text_el("DailyMarks", (32, 112, W - 2 * MARGIN - 64, 88), "", size=64, color=AMBER, wrap=False),
            stat("DailyStreak", (32, 232, 444, 240), "0", "days in a row"),
            stat("DailyBest", (508, 232, 444, 240), "0", "best score"),
        ]),
        action_button("DailyPlayButton", (MARGIN, 832, W - 2 * MARGIN, 160), "Play today's game", "PlayDaily", size=48),
        small_button("DailyShareButton", (MARGIN, 1024, 480, 136), "Share", "ShareDaily", active=False, size=40),
        small_button("DailyChallengeButton", (MARGIN + 504, 1024, 480, 136), "Challenge a friend",
                     "ChallengeDaily", active=False, size=36),
    ])


def quick_page():
    cats = mode_categories()
    tiles = []
    w, h, gap = 312, 200, 24
    entries = [("QuickMix", "Mix of all", "QuickGame(-1)", "QuickBestMix")] + [
        ("QuickCategory%d" % i, name, "QuickGame(%d)" % i, "QuickBest%d" % i) for i, (name, _b, _k) in enumerate(cats)]
    for i, (name, caption, op, best) in enumerate(entries):
        col, row = i % 3, i // 3
        colour = AMBER if i == 0 else MENU_BUTTON
        text_colour = TEXT_DARK if i == 0 else TEXT
        tiles.append(el(name, (MARGIN + col * (w + gap), 176 + row * (h + gap), w, h),
                        [button(op), picture(colour, radius=RADIUS, shadow=6)], [
                            text_el("Caption", (16, 24, w - 32, 104), caption, size=36, bold=True, color=text_colour,
                                    max_lines=2, shrink=True),
                            text_el(best, (16, 132, w - 32, 48), "Best 0", size=28, color=text_colour, wrap=False),
                        ]))
    return page("QuickPage", [
        text_el("QuickBlurb", (MARGIN, 40, W - 2 * MARGIN, 104),
                "Ten questions against the clock: 10 points for every second left. Pick a category.",
                size=34, color=TEXT_2),
    ] + tiles)


def text_field(name, box, placeholder, max_length):
    return el(name, box, [picture(WHITE, radius=RADIUS),
                          {"type": "TextInput", "text": "", "placeholder": placeholder, "maxLength": max_length,
                           "onEndEdit": []}])


def challenge_page():
    return page("ChallengePage", [
        text_el("ChallengeBlurb", (MARGIN, 40, W - 2 * MARGIN, 104),
                "Type the code a friend sent you: you get the very same questions and see their score at the end.",
                size=34, color=TEXT_2),
        text_el("ChallengeCodeLabel", (140, 176, 800, 48), "Challenge code", size=30, color=TEXT_2, align="Left",
                wrap=False),
        text_field("ChallengeCodeField", (140, 232, 800, 128), "K3M9Q-7TX2A", 16),
        text_el("ChallengeNameLabel", (140, 392, 800, 48), "Their name (optional)", size=30, color=TEXT_2,
                align="Left", wrap=False),
        text_field("ChallengeNameField", (140, 448, 800, 128), "Your friend", 16),
        text_el("ChallengeMessage", (MARGIN, 608, W - 2 * MARGIN, 176), "", size=36, color=AMBER, max_lines=4),
        action_button("ChallengePlayButton", (140, 800, 800, 152), "Play the challenge", "PlayChallengeCode",
                      size=48),
        small_button("ChallengeAnywayButton", (140, 984, 800, 136), "Play anyway", "PlayChallengeAnyway",
                     active=False, size=40),
    ])


def practice_page():
    return page("PracticePage", [
        text_el("PracticeCount", (MARGIN, 80, W - 2 * MARGIN, 200), "0", size=160, bold=True, color=AMBER,
                wrap=False),
        text_el("PracticeCaption", (MARGIN, 288, W - 2 * MARGIN, 72), "questions to practise", size=44, bold=True,
                wrap=False),
        text_el("PracticeBlurb", (MARGIN, 384, W - 2 * MARGIN, 176),
                "Every question you miss in a scored game comes here. Answer one right twice and it leaves the "
                "deck. No score, no lives, no adverts.", size=34, color=TEXT_2),
        action_button("PracticeStartButton", (140, 624, 800, 152), "Practise ten", "StartPractice", size=48),
        el("PracticeEmpty", (MARGIN, 624, W - 2 * MARGIN, 152), [label(
            "Nothing to practise yet: play a game, and the questions you miss will wait here.", size=36,
            color=TEXT_2)], active=False),
    ])


def record_page():
    cats = mode_categories()
    rows = []
    cols = [("Name", 24, 360, "Left"), ("Games", 392, 136, "Right"), ("Accuracy", 536, 152, "Right"),
            ("Best", 696, 144, "Right"), ("Level", 848, 112, "Right")]
    header = el("RecordHeader", (MARGIN, 24, W - 2 * MARGIN, 48), None, [
        text_el("RecordHead" + key, (x, 0, w, 48), caption, size=26, color=TEXT_2, align=align, wrap=False)
        for (key, x, w, align), caption in zip(cols, ["Category", "Games", "Right", "Best", "Level"])])
    names = [c[0] for c in cats] + ["Mix and daily"]
    for i, name in enumerate(names):
        rows.append(el("RecordRow%d" % i, (MARGIN, 80 + i * 64, W - 2 * MARGIN, 56),
                       [button("RecordCategory(%d)" % i), picture(BAND, radius=16)], [
                           text_el("Record%s%d" % (key, i), (x, 0, w, 56), name if key == "Name" else "0", size=30,
                                   bold=key == "Name", align=align, wrap=False, shrink=True)
                           for key, x, w, align in cols]))
    top = 80 + len(names) * 64 + 24
    return page("RecordPage", [header] + rows + [
        text_el("RecordChartTitle", (MARGIN, top, 700, 56), "", size=32, bold=True, align="Left", wrap=False,
                shrink=True),
        text_el("RecordChartTop", (MARGIN + 700, top, W - 2 * MARGIN - 700, 56), "", size=28, color=TEXT_2,
                align="Right", wrap=False),
        el("RecordChart", (MARGIN, top + 64, W - 2 * MARGIN, 240), [picture(BAND, radius=RADIUS, raycast=False)]),
        text_el("RecordCalendarTitle", (MARGIN, top + 328, W - 2 * MARGIN, 56), "", size=32, bold=True,
                align="Left", wrap=False, shrink=True),
        el("RecordCalendar", (MARGIN + 112, top + 392, W - 2 * MARGIN - 224, 296)),
        text_el("RecordStreak", (MARGIN, top + 704, W - 2 * MARGIN, 56), "", size=32, color=TEXT_2, wrap=False),
    ])


def answer_button(i):
    w, h = W - 2 * MARGIN, 140
    return el("ModeAnswer" + LETTERS[i], (MARGIN, 968 + i * 168, w, h),
              [button("ModeAnswer(%d)" % i), picture(WHITE, radius=RADIUS, shadow=6)], [
                  text_el("Label", (128, 8, w - 128 - 104, h - 16), "", size=44, color=TEXT_DARK, align="Left",
                          max_lines=2, shrink=True),
                  el("Badge", (24, (h - 80) // 2, 80, 80), [picture(base.BADGE, radius=40, raycast=False)],
                     [text_el("Letter", (0, 0, 80, 80), LETTERS[i], size=40, bold=True, color=MENU_BUTTON,
                              wrap=False)]),
                  el("Mark", (w - 96, (h - 88) // 2, 72, 88), [label("", size=64, bold=True, wrap=False)],
                     active=False),
              ])


def game_page():
    bar = base.top_bar("ModeGameTopBar", [
        small_button("ModeGameLeave", (MARGIN, 52, 184, 96), "\u2039 Leave", "ModesBack", size=32),
        text_el("ModeGameTitle", (248, 28, 520, 80), "", size=40, bold=True, wrap=False, shrink=True),
        text_el("ModeGameBadge", (248, 108, 520, 56), "", size=28, color=TEXT_2, wrap=False, shrink=True),
        text_el("ModeGameScore", (784, 44, 248, 112), "0", size=48, bold=True, color=AMBER, align="Right",
                wrap=False),
    ])
    return el("ModeGamePage", (0, 0, W, H), [picture(BG)], [
        bar,
        text_el("ModeGameProgress", (MARGIN, 232, 600, 88), "", size=34, color=TEXT_2, align="Left", wrap=False),
        el("ModeGameTimer", (W - MARGIN - 240, 228, 240, 96),
           [picture(MENU_BUTTON, radius=48, raycast=False), label("15''", size=52, bold=True, wrap=False)]),
        el("ModeQuestionCard", (MARGIN, 352, W - 2 * MARGIN, 560), [picture(BAND, radius=RADIUS, shadow=6,
                                                                            raycast=False)], [
            text_el("ModeQuestionText", (40, 24, W - 2 * MARGIN - 80, 512), "", size=56, bold=True, max_lines=4,
                    shrink=True),
        ]),
        el("ModePictureFrame", (MARGIN, 576, W - 2 * MARGIN, 360), [picture(BAND, radius=RADIUS, shadow=6,
                                                                            raycast=False)], active=False),
        el("ModePicture", (MARGIN + 24, 600, W - 2 * MARGIN - 48, 312),
           [picture(WHITE, raycast=False, draw_without=False, preserve=True)], active=False),
    ] + [answer_button(i) for i in range(4)], active=False)


def result_page():
    versus_w = (W - 2 * MARGIN - 64 - 24) // 2

    def side(prefix, x):
        return [
            text_el(prefix + "Name", (x, 16, versus_w, 52), "", size=32, color=TEXT_2, wrap=False, shrink=True),
            text_el(prefix + "Score", (x, 68, versus_w, 72), "", size=60, bold=True, color=AMBER, wrap=False),
            text_el(prefix + "Right", (x, 140, versus_w, 44), "", size=28, color=TEXT_2, wrap=False),
        ]
    versus = el("ResultVersus", (MARGIN, 400, W - 2 * MARGIN, 256),
                [picture(BAND, radius=RADIUS, shadow=6, raycast=False)],
                side("VersusYou", 32) + side("VersusThem", 32 + versus_w + 24) + [
                    text_el("VersusVerdict", (32, 192, W - 2 * MARGIN - 64, 52), "", size=36, bold=True,
                            wrap=False, shrink=True)], active=False)
    lines = [el("ResultLine%d" % i, (MARGIN, 672 + i * 52, W - 2 * MARGIN, 48),
                [label("", size=28, color=TEXT, align="Left", wrap=False, shrink=True)]) for i in range(10)]
    return page("ModeResultPage", [
        text_el("ResultHeading", (MARGIN, 16, W - 2 * MARGIN, 64), "", size=36, color=TEXT_2, wrap=False,
                shrink=True),
        text_el("ResultScore", (MARGIN, 80, W - 2 * MARGIN, 160), "", size=128, bold=True, color=AMBER,
                wrap=False, shrink=True),
        text_el("ResultRight", (MARGIN, 240, W - 2 * MARGIN, 60), "", size=40, bold=True, wrap=False),
        text_el("ResultMarks", (MARGIN, 304, W - 2 * MARGIN, 80), "", size=60, color=AMBER, wrap=False),
        versus,
    ] + lines + [
        text_el("ResultNote", (MARGIN, 1200, W - 2 * MARGIN, 56), "", size=30, color=TEXT_2, wrap=False,
                shrink=True),
        small_button("ResultShareButton", (MARGIN, 1272, 480, 128), "Share", "ShareDaily", size=40),
        small_button("ResultChallengeButton", (MARGIN + 504, 1272, 480, 128), "Challenge a friend",
                     "ChallengeFriend", size=36),
        action_button("ResultAgainButton", (MARGIN, 1424, 480, 128), "Play again", "PlayModeAgain", size=40),
        small_button("ResultDoneButton", (MARGIN + 504, 1424, 480, 128), "Done", "ModesDone", size=40),
    ])


def made_page():
    return page("ChallengeMadePage", [
        text_el("MadeBlurb", (MARGIN, 40, W - 2 * MARGIN, 160),
                "Send this code to a friend. They type it under \u201cPlay a challenge\u201d, get the very same "
                "questions and see your score at the end.", size=34, color=TEXT_2),
        el("MadeCard", (MARGIN, 232, W - 2 * MARGIN, 280), [picture(BAND, radius=RADIUS, shadow=6, raycast=False)], [
            text_el("MadeCode", (32, 40, W - 2 * MARGIN - 64, 140), "", size=112, bold=True, color=AMBER,
                    wrap=False, shrink=True),
            text_el("MadeDetail", (32, 188, W - 2 * MARGIN - 64, 56), "", size=32, color=TEXT_2, wrap=False,
                    shrink=True),
        ]),
        action_button("MadeShareButton", (140, 576, 800, 152), "Share the code", "ShareChallenge", size=48),
        small_button("MadeDoneButton", (140, 760, 800, 136), "Done", "ModesDone", size=40),
    ])


def setup_page():
    return page("ChallengeSetupPage", [
        text_el("SetupBlurb", (MARGIN, 80, W - 2 * MARGIN, 240), "", size=40, max_lines=5),
        action_button("SetupPlayButton", (140, 400, 800, 152), "Play ten questions", "PlaySetupChallenge", size=48),
        small_button("SetupDoneButton", (140, 584, 800, 136), "Not now", "ModesDone", size=40),
    ])


def modes_canvas():
    bar = base.top_bar("ModesTopBar", [
        small_button("ModesBackButton", (MARGIN, 52, 184, 96), "\u2039 Back", "ModesBack"),
        text_el("ModesTitle", (248, 44, 584, 112), "", size=52, bold=True, wrap=False, shrink=True),
    ])
    loading = el("ModesLoading", (476, 896, 128, 128), [{"type": "Animation", "playing": True, "color": AMBER}],
                 active=False)
    # Its own background catches every touch meant for the menu beneath.
    return el("ModesCanvas", (0, 0, W, H), [picture(BG)], [
        daily_page(), quick_page(), challenge_page(), practice_page(), record_page(), result_page(), made_page(),
        setup_page(), game_page(), bar, loading,
    ], active=False)


def enter_targets():
    """What Enter presses on the modes' pages, before any target of the menu beneath."""
    return ["@PlayDaily", "@PlayChallengeCode", "@StartPractice", "@PlaySetupChallenge", "@PlayModeAgain",
            "@ShareChallenge"]
