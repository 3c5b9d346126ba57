// The window host's input (pointer through the letterbox, keys, typed text, closing), the
// device services, and the headless bundle, all on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/log.h"
#include "platform/sdl/sdl_host.h"

namespace trivium {
namespace {

// Tests in this fixture feed input by pushing raw events into SDL's own queue and reading back the
// FrameInput that PumpEvents builds from it. SDL is started and shut down around each test; a
// window made in a test body is destroyed before TearDown calls SDL_Quit, and before the log
// member it was given.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads its driver variables when a subsystem starts, so both must be set before SDL_Init.
    // The last argument 1 overwrites a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // SDL_PushEvent copies the event into the queue, so a local one will do. It returns 1 when the
  // event was queued, 0 when a filter dropped it and a negative number on error. A failed ASSERT
  // here returns from this helper only; the calling test runs on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Coordinates are in window units, before the letterbox is undone. A which of SDL_TOUCH_MOUSEID
  // marks a mouse event that SDL made up from a touch.
  static void Click(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
  // units, so the host has to scale them by the window size first.
  static void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void KeyDown(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    Push(e);
  }

  CaptureLog log;
};

TEST_F(SdlWindowTest, TheLetterboxFitsThePortraitScreenInAnyWindow) {
  // The scale is the smaller of w/1080 and h/1920, and the bars share what is left over. For 1000
  // x 960 that is min(0.926, 0.5) = 0.5, so the screen is 540 wide and each side bar is (1000 -
  // 540) / 2 = 230. For 540 x 1200 the screen is 960 tall, leaving 120 above and below.
  struct Case {
    int w, h;
    float x, y, scale;
  } cases[] = {
      {540, 960, 0, 0, 0.5f},     // the opening size: exactly half
      {1000, 960, 230, 0, 0.5f},  // wide: bars left and right
      {540, 1200, 0, 120, 0.5f},  // tall: bars above and below
      {2160, 3840, 0, 0, 2.0f},   // a HiDPI drawable
  };
  for (const auto& c : cases) {
    const auto box = SdlWindow::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.x, c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.y, c.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
  }
}

// Placement is worked out from the rectangles alone, so this test runs without the fixture and
// without starting SDL.
TEST(SdlWindowPlacement, TheWindowOpensAtTheLargestPortraitSizeThatFitsCentredAndNeverOffScreen) {
  struct Case {
    const char* what;
    SdlWindow::Rect usable;
    SdlWindow::Borders borders;
  } cases[] = {
      {"a 1366 x 768 laptop with a panel and a title bar", {0, 0, 1366, 728}, {30, 1, 1, 1}},
      {"a full-HD screen", {0, 0, 1920, 1040}, {28, 0, 0, 0}},
      {"a portrait 4K screen", {0, 0, 2160, 3840}, {}},
      {"a second display to the right", {1920, 40, 1280, 984}, {24, 2, 2, 2}},
      {"a tiny screen", {0, 0, 320, 200}, {20, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SdlWindow::Rect p = SdlWindow::PlaceOnDisplay(c.usable, c.borders);
    // Compared in whole numbers, so rounding cannot hide an error: the equality holds only when
    // the width is a multiple of 9 and the height the same multiple of 16.
    EXPECT_EQ(p.w * 16, p.h * 9) << "exactly the screen's 9:16";
    // On the screen with its borders, and centred in what they leave.
    EXPECT_GE(p.x - c.borders.left, c.usable.x);
    EXPECT_GE(p.y - c.borders.top, c.usable.y);
    EXPECT_LE(p.x + p.w + c.borders.right, c.usable.x + c.usable.w);
    EXPECT_LE(p.y + p.h + c.borders.bottom, c.usable.y + c.usable.h);
    const int roomW = c.usable.w - c.borders.left - c.borders.right;
    const int roomH = c.usable.h - c.borders.top - c.borders.bottom;
    // Left gap minus right gap. An odd remainder cannot be halved, so a difference of 1 is
    // allowed: the laptop leaves 1364 - 387 = 977 px, split into 488 and 489.
    EXPECT_LE(std::abs((p.x - c.usable.x - c.borders.left) - (roomW - p.w - (p.x - c.usable.x - c.borders.left))), 1);
    // The largest such size: one step of 9 x 16 more would not fit.
    EXPECT_TRUE(p.w + 9 > roomW || p.h + 16 > roomH);
    // The minimum must not exceed the opening size, even on the tiny screen, where 180 px of room
    // gives a window of only 99 x 176.
    const SdlWindow::Rect minimum = SdlWindow::MinimumSize(p);
    EXPECT_LE(minimum.w, p.w);
    EXPECT_LE(minimum.h, p.h);
  }
  // The laptop: 688 px tall instead of a 960 px window whose top is off the screen.
  EXPECT_EQ(SdlWindow::PlaceOnDisplay({0, 0, 1366, 728}, {30, 1, 1, 1}).h, 688);
  // This screen opens at 585 x 1040, so 270 shows that the minimum is a smaller size of its own
  // and not simply the opening size.
  EXPECT_EQ(SdlWindow::MinimumSize(SdlWindow::PlaceOnDisplay({0, 0, 1920, 1040}, {})).w, 270);
}

TEST_F(SdlWindowTest, MouseAndFingersArriveInLogicalPixelsThroughTheLetterbox) {
  // Not headless, because the test resizes a native window; the dummy driver supplies one without
  // a display.
  SdlWindow window(/*headless=*/false, "test", log);
  ASSERT_TRUE(window.Ok());
  auto* native = static_cast<SDL_Window*>(window.NativeWindow());
  ASSERT_NE(native, nullptr);
  // It opens at the largest portrait size the (dummy driver's) display has room for.
  SDL_Rect bounds{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &bounds), 0) << SDL_GetError();
  const SdlWindow::Rect placed = SdlWindow::PlaceOnDisplay({bounds.x, bounds.y, bounds.w, bounds.h}, {});
  int w = 0, h = 0;
  SDL_GetWindowSize(native, &w, &h);
  EXPECT_EQ(w, placed.w);
  EXPECT_EQ(h, placed.h);
  EXPECT_LE(h, bounds.h);
  // The cases below are worked out for half the logical size.
  SDL_SetWindowSize(native, 540, 960);
  // Drains the events that opening and resizing queued, so that the next FrameInput holds just
  // what the test pushes.
  window.PumpEvents();

  // At scale 0.5 with no bars, window positions double: (270, 480) becomes (540, 960), and (27,
  // 96) below becomes (54, 192).
  Click(SDL_MOUSEBUTTONDOWN, 270, 480);
  Click(SDL_MOUSEBUTTONUP, 27, 96);
  Click(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_RIGHT);  // not a tap
  Click(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);    // the finger's echo
  // A quarter of 540 is 135 and three quarters of 960 is 720; divided by the scale of 0.5 they
  // give (270, 1440).
  Finger(SDL_FINGERDOWN, 0.25f, 0.75f);
  FrameInput input = window.PumpEvents();
  // Five events went in and three come out: the right button and the mouse echo of a touch are
  // dropped. Letting the echo through would make one touch count as two presses.
  ASSERT_EQ(input.pointer.size(), 3u);
  EXPECT_EQ(input.pointer[0].type, PointerEvent::Type::Down);
  EXPECT_FLOAT_EQ(input.pointer[0].x, 540);
  EXPECT_FLOAT_EQ(input.pointer[0].y, 960);
  EXPECT_EQ(input.pointer[1].type, PointerEvent::Type::Up);
  EXPECT_FLOAT_EQ(input.pointer[1].x, 54);
  EXPECT_FLOAT_EQ(input.pointer[1].y, 192);
  EXPECT_FLOAT_EQ(input.pointer[2].x, 270);
  EXPECT_FLOAT_EQ(input.pointer[2].y, 1440);

  // Made wider, the screen sits in the middle with bars at the sides.
  SDL_SetWindowSize(native, 1000, 960);
  window.PumpEvents();
  // The left bar is taken off before scaling: (500 - 230) / 0.5 = 540.
  Click(SDL_MOUSEBUTTONDOWN, 230 + 270, 480);
  Click(SDL_MOUSEBUTTONDOWN, 10, 480);  // on the bar: outside the screen
  input = window.PumpEvents();
  ASSERT_EQ(input.pointer.size(), 2u);
  EXPECT_FLOAT_EQ(input.pointer[0].x, 540);
  EXPECT_FLOAT_EQ(input.pointer[0].y, 960);
  // A press on a bar is still delivered, with a position off the screen: (10 - 230) / 0.5 = -440.
  EXPECT_LT(input.pointer[1].x, 0);

  // A frame reaches the window without complaint.
  std::vector<std::uint32_t> frame(1080 * 1920, 0xFF4B1B1Eu);
  // The second argument is the length of a row in bytes: 1080 pixels of 4 bytes each.
  window.ShowFrame(frame.data(), 1080 * 4);
}

TEST_F(SdlWindowTest, KeysMapToTheGamesKeysOncePerPress) {
  // Headless is enough here, since the window reads SDL's event queue even when it has no native
  // window.
  SdlWindow window(/*headless=*/true, "test", log);
  window.PumpEvents();
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_ESCAPE, Key::Back}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
      {SDLK_1, Key::Num1},      {SDLK_2, Key::Num2},       {SDLK_3, Key::Num3},
      {SDLK_4, Key::Num4},      {SDLK_a, Key::A},          {SDLK_b, Key::B},
      {SDLK_c, Key::C},         {SDLK_d, Key::D},          {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_TAB, Key::Tab},
  };
  // One press per pump, so a wrong mapping is reported under the name of its own key.
  for (const auto& [sym, key] : cases) {
    KeyDown(sym);
    const FrameInput input = window.PumpEvents();
    ASSERT_EQ(input.keysDown.size(), 1u) << SDL_GetKeyName(sym);
    EXPECT_EQ(input.keysDown[0], key) << SDL_GetKeyName(sym);
  }
  KeyDown(SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK);  // the phone's back button
  KeyDown(SDLK_e);                              // no meaning to the game
  KeyDown(SDLK_1, SDL_SCANCODE_1, /*repeat=*/true);
  KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, /*repeat=*/true);  // held: keeps deleting
  const FrameInput input = window.PumpEvents();
  // Of the four events two remain, in the order they were pushed. Back is recognised by its
  // scancode, as its keycode is unknown; a repeat is dropped for the digit but kept for Backspace.
  EXPECT_EQ(input.keysDown, (std::vector<Key>{Key::Back, Key::Backspace}));
}

TEST_F(SdlWindowTest, F11PutsTheWindowInFullScreenAndBackAndIsNoKeyOfTheGame) {
  SdlWindow window(/*headless=*/false, "test", log);  // a window of SDL's dummy driver
  ASSERT_TRUE(window.Ok());
  auto* sdlWindow = static_cast<SDL_Window*>(window.NativeWindow());
  window.PumpEvents();
  EXPECT_FALSE(window.Fullscreen());
  KeyDown(SDLK_F11);
  EXPECT_TRUE(window.PumpEvents().keysDown.empty()) << "the window's key, not the game's";
  EXPECT_TRUE(window.Fullscreen());
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  KeyDown(SDLK_F11, SDL_SCANCODE_UNKNOWN, /*repeat=*/true);
  window.PumpEvents();
  EXPECT_TRUE(window.Fullscreen()) << "a held key toggles once";
  KeyDown(SDLK_F11);
  window.PumpEvents();
  EXPECT_FALSE(window.Fullscreen());
  // In SDL 2 this flag is a mask of two bits, one of them shared with ordinary full screen, so
  // false here means both are clear.
  EXPECT_FALSE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Takes effect within the call: the flags are read without pumping events in between.
  window.SetFullscreen(true);  // as the settings switch does
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(SdlWindowTest, TypedTextArrivesAsUtf8AndClosingRequestsQuit) {
  SdlWindow window(/*headless=*/true, "test", log);
  SdlDevice device(&window, log);
  window.PumpEvents();
  // Three text events in one frame must be joined in order. The second piece is a two-byte
  // character and the third holds a three-byte one, so the bytes have to pass through unchanged.
  for (const char* piece : {"Zo", "\xC3\xAB", " \xE2\x9C\x93"}) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, piece, sizeof(e.text.text));
    Push(e);
  }
  FrameInput input = window.PumpEvents();
  EXPECT_EQ(input.text, "Zo\xC3\xAB \xE2\x9C\x93");
  EXPECT_FALSE(device.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  window.PumpEvents();
  EXPECT_TRUE(window.CloseRequested());
  // The device was given the window, so a window asked to close also counts as a request to quit,
  // although device.Quit was not called.
  EXPECT_TRUE(device.QuitRequested());
}

TEST_F(SdlWindowTest, AWindowMinimisedHiddenOrLeftIsPutAwayEvenWhenItIsBackInTheSameFrame) {
  SdlWindow window(/*headless=*/true, "test", log);
  window.PumpEvents();
  auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  struct Case {
    Uint8 event;
    bool putAway;
  };
  for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, true}, Case{SDL_WINDOWEVENT_HIDDEN, true},
                       Case{SDL_WINDOWEVENT_FOCUS_LOST, true}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, false},
                       Case{SDL_WINDOWEVENT_RESTORED, false}, Case{SDL_WINDOWEVENT_MOVED, false}}) {
    SCOPED_TRACE(static_cast<int>(c.event));
    Push(windowEvent(c.event));
    EXPECT_EQ(window.PumpEvents().putAway, c.putAway);
    // The flag belongs to one frame. With no new event the next pump must report false, or the
    // game would be put away again and again.
    EXPECT_FALSE(window.PumpEvents().putAway) << "told once";
  }
  // A page hidden gets no frames: its hiding and its return come in one pump.
  Push(windowEvent(SDL_WINDOWEVENT_HIDDEN));
  // The later SHOWN must not cancel the HIDDEN before it; otherwise the game would not learn that
  // it had been away.
  Push(windowEvent(SDL_WINDOWEVENT_SHOWN));
  EXPECT_TRUE(window.PumpEvents().putAway);
}

// Device tests run without SDL_Init and with a null window. They steer link opening through
// environment variables, which belong to the whole process, so the fixture saves them first and
// puts them back for the tests that follow.
class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PATH"}) {
      const char* v = std::getenv(name);
      // An empty optional records that the variable was not set, which differs from set but empty;
      // TearDown then unsets it instead of restoring a value.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // With both variables gone the starting state is "no desktop"; a test that wants one sets
    // DISPLAY itself.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("trivium-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::filesystem::remove_all(dir_);
  }

  // An xdg-open that writes down how many arguments it got and the first one.
  std::filesystem::path FakeOpener() {
    const auto script = dir_ / "xdg-open";
    // The script writes to a temporary name and then renames it, so a test polling for "opened"
    // cannot find a half-written file. The stream is a temporary, closed at the end of this
    // statement and so before the script can run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (dir_ / "opened.tmp").string()
                          << "\"\nmv \"" << (dir_ / "opened.tmp").string() << "\" \"" << (dir_ / "opened").string()
                          << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The test folder comes first, so the fake is found ahead of an installed xdg-open; the system
    // folders stay because the script needs mv.
    setenv("PATH", (dir_.string() + ":/usr/bin:/bin").c_str(), 1);
    return dir_ / "opened";
  }

  CaptureLog log;
  std::filesystem::path dir_;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SdlDeviceTest, OnlyWebLinksWithAHostAreOpenable) {
  // The scheme may be in either case, a host must follow it, and blanks or line breaks anywhere
  // refuse the link. A leading dash is refused too: a command would read it as an option.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/app", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Path?q=1&r=2", true},
      {"https://example.com/?q=a;b&c=$(id)", true},  // harmless: no shell ever sees it
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=trivium", false},
      {"-https://example.com", false},
      {"https:///nohost", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nline", false},
      {"", false},
  };
  for (const auto& [url, openable] : cases) EXPECT_EQ(SdlDevice::IsOpenableLink(url), openable) << url;
}

TEST_F(SdlDeviceTest, WithoutADesktopALinkIsOnlyLogged) {
  const auto opened = FakeOpener();
  SdlDevice device(nullptr, log);
  device.OpenLink("https://example.com/app");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].message.find("no desktop"), std::string::npos) << log.Lines()[0].message;
  // An opener started by mistake would need a moment to write its file, so the check for its
  // absence waits first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(opened));
}

TEST_F(SdlDeviceTest, OnADesktopTheLinkGoesToXdgOpenAsOneArgument) {
  const auto opened = FakeOpener();
  // The value only has to be present: the fake opener never connects to a display.
  setenv("DISPLAY", ":99", 1);
  SdlDevice device(nullptr, log);
  const std::string url = "https://example.com/?q=a;b&c=$(touch pwned)'\"";
  // Spaces are refused, so this one has none: quotes, semicolons and $( ) stay literal.
  const std::string literal = "https://example.com/?q=a;b&c=$(id)'\"`x`";
  device.OpenLink(literal);
  // A shell starts, writes and renames: seconds on a loaded machine, so the limit is generous.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(opened)) << "xdg-open was not started";
  std::ifstream in(opened);
  std::stringstream text;
  text << in.rdbuf();
  // A count of 1 shows the link was not split, and the unchanged text shows that nothing expanded
  // $(id) or the backticks on the way.
  EXPECT_EQ(text.str(), "1\n" + literal);

  device.OpenLink("file:///etc/passwd");
  device.OpenLink(url);  // has a space: refused
  int refused = 0;
  // Counts over the whole log, so the link opened earlier must not have logged a refusal either.
  for (const auto& line : log.Lines()) refused += line.message.find("refused") != std::string::npos ? 1 : 0;
  EXPECT_EQ(refused, 2);
}

TEST_F(SdlDeviceTest, TheGamesOwnPagesOpenAsInstalledFilesAndNothingOutsideThemDoes) {
  // A page is one name directly under pages/, in lower-case letters, digits or hyphens, ending in
  // .html. Parent steps, subfolders, a leading slash and an empty name all fail.
  const std::pair<const char*, bool> names[] = {
      {"pages/privacy.html", true},   {"pages/help-2.html", true}, {"pages/../etc.html", false},
      {"pages/.html", false},         {"/pages/help.html", false}, {"pages/Help.html", false},
      {"pages/sub/help.html", false}, {"pages/help.htm", false},   {"privacy.html", false},
  };
  for (const auto& [link, page] : names) EXPECT_EQ(SdlDevice::IsGamePage(link), page) << link;

  const auto opened = FakeOpener();
  setenv("DISPLAY", ":99", 1);
  const auto assets = dir_ / "game data";  // a blank, as an installed path may have
  std::filesystem::create_directories(assets / "pages");
  std::ofstream(assets / "pages" / "help.html") << "<p>help</p>";
  SdlDevice device(nullptr, log);
  device.OpenLink("pages/help.html");
  EXPECT_NE(log.Lines().back().message.find("refused"), std::string::npos) << "no pages folder known yet";

  // The root is the folder that contains pages, since the link itself already begins with
  // "pages/".
  device.SetPagesRoot(assets);
  // The name passes the pattern but no such file exists, so the call ends in a log line and the
  // opener is not started.
  device.OpenLink("pages/missing.html");
  EXPECT_NE(log.Lines().back().message.find("not installed"), std::string::npos) << log.Lines().back().message;
  // The same link that was refused above now opens, because the root is known.
  device.OpenLink("pages/help.html");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(opened)) << "xdg-open was not started";
  std::ifstream in(opened);
  std::stringstream text;
  text << in.rdbuf();
  std::string expected = "1\nfile://" + (assets / "pages" / "help.html").string();
  // The path is handed over as a file URL, in which the blank of "game data" has to be written as
  // %20.
  expected.replace(expected.find(' '), 1, "%20");
  EXPECT_EQ(text.str(), expected);
}

TEST_F(SdlDeviceTest, VibrateWithoutAControllerIsALogLineEachTimeAndQuitIsRemembered) {
  SdlDevice device(nullptr, log);
  device.Vibrate();
  device.Vibrate();
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].message.find("vibrate"), std::string::npos) << log.Lines()[1].message;
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  // With a null window there is no close request to consult, so this answer comes from the
  // device's own memory of Quit.
  EXPECT_TRUE(device.QuitRequested());
}

TEST(SdlBackends, HeadlessStartsOnTheDummyDriversWhateverTheEnvironmentSays) {
  // A display driver asked for in the environment must not pull a headless run onto it.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  CaptureLog log;
  {
    // The bundle lives in an inner scope so that it is destroyed before the check below that SDL
    // has shut down.
    auto sdl = CreateSdlBackends({.headless = true, .title = "Trivium", .fontDir = {}}, log);
    ASSERT_TRUE(sdl.Ok()) << sdl.ErrorText();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_TRUE(sdl->window->Headless());
    EXPECT_EQ(sdl->window->NativeWindow(), nullptr);
    EXPECT_TRUE(sdl->audio->HasDevice());
    EXPECT_FALSE(sdl->device->QuitRequested());
    // Before a frame has been drawn, reading the screen returns a failed result that the caller
    // can test.
    EXPECT_FALSE(sdl->renderer->ReadScreen().Ok());
    sdl->renderer->Present();  // nothing to show, nothing breaks
  }
  // Called with 0, SDL_WasInit returns a mask of the subsystems that are running, so 0 means none
  // is left.
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL is shut down with the bundle";
  // The variables outlive this test, so the dummy drivers are put back for later tests in the same
  // process.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace trivium
