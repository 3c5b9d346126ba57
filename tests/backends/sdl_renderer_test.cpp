// The software renderer, headless on SDL's dummy video driver: what lands where on the
// screen, what a capture sees, and that text is not rasterised again every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "core/lazy_pixels.h"
#include "core/log.h"
#include "core/scene/registry.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

// Ints rather than bytes, so a failure message streams the channels as numbers; a std::uint8_t
// would come out as a character.
struct Rgba {
  int r, g, b, a;
};

// Rows lie one after another without padding, four bytes to a pixel. With a width of 1080, pixel
// (101, 201) starts at byte (201 * 1080 + 101) * 4 = 868724. The coordinates are not checked, so a
// caller must stay inside the bitmap.
Rgba At(const Bitmap& b, int x, int y) {
  const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Compares each colour channel on its own and leaves alpha out; a test that cares about alpha has
// to check it separately. The tolerance absorbs rounding: half of 255 is 127.5, and both 127 and
// 128 pass for 128.
bool Near(Rgba c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

::testing::AssertionResult IsColour(Rgba c, int r, int g, int b, int tolerance = 3) {
  if (Near(c, r, g, b, tolerance)) return ::testing::AssertionSuccess();
  // The failure text also gives the alpha, which Near did not compare, because it often tells why
  // a blended colour came out wrong.
  return ::testing::AssertionFailure() << "pixel is (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a
                                       << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Pixels in a rectangle that differ from the given colour.
int CountDifferent(const Bitmap& b, int x0, int y0, int x1, int y1, int r, int g, int bl) {
  // The far edges x1 and y1 are exclusive, so neighbouring rectangles share no pixel and an empty
  // range counts 0. The fixed tolerance of 8 keeps slight blending errors out of the count.
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += Near(At(b, x, y), r, g, bl, 8) ? 0 : 1;
  }
  return n;
}

// GoogleTest builds a new fixture for each test, so the clock, the renderer's caches and its
// counters start afresh. That is why tests can expect exact counts from Stats().
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // The elements are the inside of a JSON array: objects parted by commas, without the outer
  // brackets. The clear colour is black unless a test gives another, so that in most tests
  // whatever is not black was drawn by an element.
  Scene& Load(const std::string& elements, const std::string& clear = "#000000") {
    // The raw strings end and begin in the middle of a JSON string: the quote before clear opens
    // the colour's value and the one after it closes it. The caller passes the bare colour, such
    // as #1E1B4B, without quotes.
    return sim.LoadSceneText(R"({"scene": "test", "clearColor": ")" + clear + R"(", "elements": [)" + elements + "]}",
                             registry);
  }

  // Draws one frame and reads it back without presenting it. Each call renders again, so a change
  // made to the scene between two calls shows in the second bitmap, and the first one stays as it
  // was for comparison.
  Bitmap Screen(Scene& scene) {
    renderer.RenderScreen(scene);
    auto screen = renderer.ReadScreen();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a Bitmap. A failed read is recorded here and an empty bitmap goes back
    // to the caller.
    EXPECT_TRUE(screen.Ok()) << screen.ErrorText();
    return screen.Ok() ? std::move(screen).Value() : Bitmap{};
  }

  sim::SimHost sim;
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  CaptureLog log;
  // The order of these members matters: C++ builds them from top to bottom, the window takes the
  // log, and the renderer takes both. They are destroyed in reverse, so the renderer goes before
  // the window it draws to.
  SdlWindow window{/*headless=*/true, "test", log};
  SdlRenderer renderer{window, log, std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts"};
};

TEST_F(SdlRendererTest, ARedPictureElementFillsItsRectangleAndNothingElse) {
  // A box is left, top, width, height. This one covers x 100..399 and y 200..599.
  Scene& scene = Load(R"({"name": "Red", "box": [100, 200, 300, 400],
                          "components": [{"type": "Picture", "color": "#FF0000"}]})");
  const Bitmap screen = Screen(scene);
  // ASSERT, because the pixel reads below index by width and would be meaningless, or out of
  // range, on a bitmap of another size.
  ASSERT_EQ(screen.width, 1080);
  ASSERT_EQ(screen.height, 1920);
  // The probes stand a pixel or two to either side of each edge and not on it, so smoothing along
  // the edge cannot decide the test: x 398 is inside, x 402 is outside.
  EXPECT_TRUE(IsColour(At(screen, 101, 201), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 398, 598), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 250, 400), 255, 0, 0));
  EXPECT_EQ(At(screen, 250, 400).a, 255);
  EXPECT_TRUE(IsColour(At(screen, 98, 400), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 402, 400), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 250, 198), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 250, 602), 0, 0, 0));
}

TEST_F(SdlRendererTest, FadeGroupAlphaMultipliesIntoTheSubtreeAndZeroHidesIt) {
  Scene& scene = Load(R"({"name": "Group", "components": [{"type": "FadeGroup", "alpha": 0.5}],
                          "children": [{"name": "Red", "box": [0, 0, 200, 200],
                                        "components": [{"type": "Picture", "color": "#FF0000"}]}]})");
  // 255 * 0.5 is 127.5, over a black background. The picture has no alpha of its own, so the
  // dimming can only come from the group above it.
  EXPECT_TRUE(IsColour(At(Screen(scene), 100, 100), 128, 0, 0));
  // Changed on the live component, without loading the scene again: the next frame has to read the
  // group's new value.
  scene.Find("Group")->Get<FadeGroup>()->alpha = 0;
  EXPECT_TRUE(IsColour(At(Screen(scene), 100, 100), 0, 0, 0));
}

TEST_F(SdlRendererTest, InactiveElementsAndOffscreenCanvasesAreNotOnTheScreen) {
  // The card would fill the whole screen with green and the hidden box its top-left 500 x 500 with
  // red. The probe at (100, 100) lies under both; the one at (800, 1500) lies under the card
  // alone.
  Scene& scene = Load(R"({"name": "Capture", "offscreen": true, "children": [
                           {"name": "Card", "box": [0, 0, 1080, 1920], "components": [{"type": "Picture", "color": "#00FF00"}]}]},
                         {"name": "Hidden", "active": false, "box": [0, 0, 500, 500],
                          "components": [{"type": "Picture", "color": "#FF0000"}]})");
  const Bitmap screen = Screen(scene);
  EXPECT_TRUE(IsColour(At(screen, 100, 100), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 800, 1500), 0, 0, 0));
}

TEST_F(SdlRendererTest, RenderCanvasDrawsOnlyThatCanvasAtTheAskedSizeEvenWhenOffscreen) {
  // The card takes the top-left quarter of a 1080 x 1920 layout and the other element the
  // bottom-right quarter, so one probe in the middle of each quarter tells what was drawn and what
  // was left out.
  Scene& scene = Load(R"({"name": "Capture", "offscreen": true, "children": [
                           {"name": "Card", "box": [0, 0, 540, 960], "components": [{"type": "Picture", "color": "#00FF00"}]}]},
                         {"name": "Other", "box": [540, 960, 540, 960],
                          "components": [{"type": "Picture", "color": "#FF0000"}]})",
                      "#1E1B4B");
  // The layout's own size, exactly half of it, and an odd size with another aspect ratio. At 333 x
  // 777 the probes fall on (83, 194) and (249, 582).
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{333, 777}}) {
    auto bitmap = renderer.RenderCanvas(*scene.Find("Capture"), w, h);
    ASSERT_TRUE(bitmap.Ok()) << bitmap.ErrorText();
    ASSERT_EQ(bitmap->width, w);
    ASSERT_EQ(bitmap->height, h);
    // Four bytes a pixel and no padding at the row ends, which is the layout At relies on.
    ASSERT_EQ(bitmap->rgba.size(), static_cast<std::size_t>(w) * h * 4);
    EXPECT_TRUE(IsColour(At(*bitmap, w / 4, h / 4), 0, 255, 0)) << w << "x" << h;
    // The other canvas is not in the capture: the scene's clear colour is.
    EXPECT_TRUE(IsColour(At(*bitmap, w * 3 / 4, h * 3 / 4), 0x1E, 0x1B, 0x4B)) << w << "x" << h;
  }
  // A size of zero gives a failed Result, not an empty bitmap that a caller could take for a
  // picture.
  EXPECT_FALSE(renderer.RenderCanvas(*scene.Find("Capture"), 0, 100).Ok());
}

TEST_F(SdlRendererTest, HorizontalFillDrawsOnlyTheLeftPart) {
  // 0.3 of the 1000 px width is 300, so the edge of the fill lies between the probes at x 290 and
  // x 310.
  Scene& scene = Load(R"({"name": "Gauge", "box": [0, 0, 1000, 100],
                          "components": [{"type": "Picture", "color": "#FFFFFF", "fillMethod": "Horizontal", "fillAmount": 0.3}]})");
  const Bitmap screen = Screen(scene);
  EXPECT_TRUE(IsColour(At(screen, 10, 50), 255, 255, 255));
  EXPECT_TRUE(IsColour(At(screen, 290, 50), 255, 255, 255));
  EXPECT_TRUE(IsColour(At(screen, 310, 50), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 900, 50), 0, 0, 0));
}

TEST_F(SdlRendererTest, RoundedCornersLeaveTheCornerPixelsAndShadowIsADarkerEdgeBelow) {
  Scene& scene = Load(R"({"name": "Button", "box": [100, 100, 400, 140],
                          "components": [{"type": "Picture", "color": "#F59E0B", "cornerRadius": 28, "shadow": 6},
                                         {"type": "Button"}]})");
  Bitmap screen = Screen(scene);
  // The arc of the 28 px corner is centred on (128, 128). Pixel (101, 101) is 27 px away on both
  // axes, about 38 px in a straight line, and so lies outside it.
  EXPECT_TRUE(IsColour(At(screen, 101, 101), 0, 0, 0, 8));        // outside the arc
  EXPECT_TRUE(IsColour(At(screen, 300, 101), 0xF5, 0x9E, 0x0B));  // the straight top edge
  EXPECT_TRUE(IsColour(At(screen, 300, 170), 0xF5, 0x9E, 0x0B));
  // The face covers y 100..239 and the shadow shows for 6 px under it, y 240..245. The probe at
  // 243 is in that strip and the one at 250 is past it.
  const Rgba edge = At(screen, 300, 243);  // below the face, within the 6 px shadow
  // Red must lie between 40 and 205: darker than the face's 245, yet lighter than the black
  // background, so a missing shadow fails as surely as one in the face's colour.
  EXPECT_LT(edge.r, 0xF5 - 40);
  EXPECT_GT(edge.r, 40);
  EXPECT_TRUE(IsColour(At(screen, 300, 250), 0, 0, 0));

  // Set directly on the component, with no touch sent through the simulator: this tests how a
  // pressed button is drawn, not how it comes to be pressed.
  scene.Find("Button")->Get<Button>()->pressed = true;
  screen = Screen(scene);
  const Rgba pressed = At(screen, 300, 170);
  // The pressed face must be visibly darker, with red under 225, but still recognisable as the
  // same button, with red over 128.
  EXPECT_LT(pressed.r, 0xF5 - 20);
  EXPECT_GT(pressed.r, 0x80);
}

TEST_F(SdlRendererTest, TheButtonTheKeysReachedIsRingedInAmberAndOnlyThatOne) {
  // Indigo and white buttons, as on the game's screens; Tab goes through them in scene order.
  Scene& scene = Load(R"({"name": "First", "box": [100, 100, 400, 140],
                          "components": [{"type": "Picture", "color": "#4338CA"}, {"type": "Button"}]},
                         {"name": "Second", "box": [100, 400, 400, 140],
                          "components": [{"type": "Picture", "color": "#FFFFFF"}, {"type": "Button"}]})");
  // The ring stands 6 px outside the button and is 8 px wide: x 86..93 on the left, y 86..93
  // above. Pixels: left of each button, above it, and inside it (never covered).
  const auto ringed = [](const Bitmap& s, int top) {
    // The first probe is half-way down the 140 px button, in the left bar of the ring; the second
    // is in the bar above. For the button at y 100 they are (89, 170) and (300, 89), both inside
    // the 86..93 band.
    return Near(At(s, 89, top + 70), 245, 158, 11, 8) && Near(At(s, 300, top - 11), 245, 158, 11, 8);
  };
  const auto bare = [](const Bitmap& s, int top) {
    // Not simply the opposite of ringed: both probes must be black, so a ring with one side
    // missing satisfies neither check.
    return Near(At(s, 89, top + 70), 0, 0, 0, 8) && Near(At(s, 300, top - 11), 0, 0, 0, 8);
  };
  Bitmap screen = Screen(scene);
  EXPECT_TRUE(bare(screen, 100) && bare(screen, 400)) << "no ring before a key moves the focus";

  sim.PressKey(Key::Tab);
  // The focus is checked before the pixels, so a failure tells whether the key went to the wrong
  // place or the ring was drawn wrongly.
  ASSERT_EQ(scene.KeyFocus(), scene.Find("First")->Get<Button>());
  screen = Screen(scene);
  EXPECT_TRUE(ringed(screen, 100));
  EXPECT_TRUE(bare(screen, 400));
  EXPECT_TRUE(IsColour(At(screen, 300, 170), 0x43, 0x38, 0xCA)) << "the ring leaves the button's face alone";

  sim.PressKey(Key::Tab);
  ASSERT_EQ(scene.KeyFocus(), scene.Find("Second")->Get<Button>());
  screen = Screen(scene);
  EXPECT_TRUE(bare(screen, 100));
  EXPECT_TRUE(ringed(screen, 400));
  EXPECT_TRUE(IsColour(At(screen, 300, 470), 255, 255, 255));

  // The second button held the focus a moment ago. Its ring has to go with it when it is switched
  // off, without another key being pressed.
  scene.Find("Second")->SetActive(false);  // a button a finger cannot reach keeps no ring
  screen = Screen(scene);
  EXPECT_TRUE(bare(screen, 400));
}

TEST_F(SdlRendererTest, TheCaretStandsWhereTheArrowKeysPutIt) {
  Scene& scene = Load(R"({"name": "Name", "box": [48, 1000, 600, 120],
                          "components": [{"type": "Picture", "color": "#FFFFFF"}, {"type": "TextInput", "text": "WWWW"}]})");
  TextInput& field = *scene.Find("Name")->Get<TextInput>();
  field.focused = true;  // the clock stands at 0: the caret is in its visible half-second
  // Ink in a column of the field's middle row band, between x0 and x1.
  const auto inkBetween = [](const Bitmap& s, int x0, int x1) {
    // The field is white, so whatever is not white counts as ink, letter or caret alike. The band
    // y 1040..1079 lies well inside the field's 1000..1119 and keeps its top and bottom edges out
    // of the count.
    return CountDifferent(s, x0, 1040, x1, 1080, 255, 255, 255) > 0;
  };
  const Bitmap atEnd = Screen(scene);
  // The text starts 24 px in (x 72); before it, only a caret at the start would be drawn.
  EXPECT_FALSE(inkBetween(atEnd, 60, 73));
  // caretBack counts characters back from the end of the text: 0 is after the last letter, and 4
  // in the four-letter WWWW is before the first.
  field.caretBack = 4;
  const Bitmap atStart = Screen(scene);
  EXPECT_TRUE(inkBetween(atStart, 72, 78)) << "the caret before the first letter";
  int lastInkAtEnd = 0, lastInkAtStart = 0;
  // The letters stand in the same place in both frames, so the last column with ink is the caret
  // in one and the end of the last W in the other. The scan stops at 640, short of the field's
  // right edge at 648.
  for (int x = 72; x < 640; ++x) {
    if (inkBetween(atEnd, x, x + 1)) lastInkAtEnd = x;
    if (inkBetween(atStart, x, x + 1)) lastInkAtStart = x;
  }
  // A margin of more than 2 px, so that a difference in the smoothing of the last letter does not
  // pass for a caret.
  EXPECT_GT(lastInkAtEnd, lastInkAtStart + 2) << "the caret after the text is gone";
}

TEST_F(SdlRendererTest, ScaleShrinksAboutThePivotAndZeroScaleDrawsNothing) {
  // A box's pivot is its top-left corner.
  Scene& scene = Load(R"({"name": "Tile", "box": [100, 100, 400, 400],
                          "components": [{"type": "Picture", "color": "#FFFFFF"}]})");
  Element& tile = *scene.Find("Tile");
  // Half of 400 is 200, measured from the fixed corner (100, 100): the tile now covers 100..299 on
  // both axes, so 298 is inside and 302 is outside.
  tile.scale = {0.5f, 0.5f, 1};
  Bitmap screen = Screen(scene);
  EXPECT_TRUE(IsColour(At(screen, 150, 150), 255, 255, 255));
  EXPECT_TRUE(IsColour(At(screen, 298, 298), 255, 255, 255));
  EXPECT_TRUE(IsColour(At(screen, 302, 200), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 450, 450), 0, 0, 0));
  tile.scale = {0, 0, 1};
  // The area counted holds the whole unscaled tile, 100..499, with a margin around it, so a stray
  // line or dot at the pivot would be found too.
  EXPECT_EQ(CountDifferent(Screen(scene), 0, 0, 600, 600, 0, 0, 0), 0);
}

TEST_F(SdlRendererTest, PictureIsLetterboxedAndTintedByItsColour) {
  Scene& scene = Load(R"({"name": "Frame", "box": [0, 0, 800, 400],
                          "components": [{"type": "Picture", "color": "#FF8080", "preserveAspect": true}]})");
  // A square picture, white on its left half and transparent on its right.
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = bitmap->height = 8;
  // All zero bytes make every pixel transparent black; the loop below then fills in only the left
  // half.
  bitmap->rgba.assign(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y) {
    // Four bytes of 255 make one opaque white pixel. White multiplied by the tint gives the tint
    // itself, so the probe can expect the element's colour unchanged.
    for (int x = 0; x < 4; ++x) std::fill_n(&bitmap->rgba[(y * 8 + x) * 4], 4, 255);
  }
  auto picture = std::make_shared<Sprite>();
  picture->name = "bitmap";
  picture->bitmap = bitmap;
  scene.Find("Frame")->Get<Picture>()->picture = picture;
  const Bitmap screen = Screen(scene);
  // Shown 400 x 400 in the middle of the 800-wide frame: 200..600.
  EXPECT_TRUE(IsColour(At(screen, 100, 200), 0, 0, 0));
  // The picture's white half covers x 200..399 and its transparent half 400..599. The probes at
  // 100 and 700 are in the empty bars to the sides, and the one at 500 is inside the picture where
  // it lets the background through.
  EXPECT_TRUE(IsColour(At(screen, 250, 200), 255, 128, 128, 4));
  EXPECT_TRUE(IsColour(At(screen, 500, 200), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(screen, 700, 200), 0, 0, 0));
}

TEST_F(SdlRendererTest, APictureTheWorkerStillDecodesLeavesItsBoxEmptyButACaptureShowsIt) {
  Scene& scene = Load(R"({"name": "Box", "box": [0, 0, 400, 400],
                          "components": [{"type": "Picture", "color": "#FFFFFF", "drawWithoutPicture": true}]})");
  auto picture = std::make_shared<Sprite>();
  picture->name = "Images/red";
  // The first argument makes the pixels when they are wanted and the second is told when that
  // fails. This decode cannot fail, so there is nobody to tell.
  picture->lazy = std::make_shared<LazyPixels>(
      [] {
        Bitmap red;
        red.width = red.height = 4;
        red.rgba.resize(4 * 4 * 4);
        // resize left all the bytes at zero, so setting the first and the fourth of each pixel
        // gives opaque red.
        for (std::size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
        return Result<Bitmap>(std::move(red));
      },
      nullptr);
  sim::SimWorker worker;
  // Set before the decode is handed over, so that the job stays queued and the picture is still
  // without pixels when the first frame is drawn.
  worker.holdJobs = true;
  picture->DecodeOn(worker);
  scene.Find("Box")->Get<Picture>()->picture = picture;

  // drawWithoutPicture lets the element draw as a plain white box when it has no picture. This one
  // has a picture that is merely not ready, and the white box must not flash up in its place.
  EXPECT_EQ(CountDifferent(Screen(scene), 0, 0, 400, 400, 0, 0, 0), 0) << "neither the picture nor a white box";
  // The worker is still holding its job, so the capture cannot count on it and has to get the
  // pixels decoded itself.
  auto capture = renderer.RenderCanvas(*scene.Find("Box"), 1080, 1920);
  ASSERT_TRUE(capture.Ok()) << capture.ErrorText();
  EXPECT_TRUE(IsColour(At(capture.Value(), 200, 200), 255, 0, 0)) << "the capture waited for the pixels";
  EXPECT_TRUE(IsColour(At(Screen(scene), 200, 200), 255, 0, 0)) << "and the screen has them from then on";
}

TEST_F(SdlRendererTest, LabelTextIsDrawnInItsColourAndCachedAcrossFrames) {
  Scene& scene = Load(R"({"name": "Title", "box": [0, 0, 1080, 200],
                          "components": [{"type": "Label", "text": "Trivium ✓ ✗", "fontSize": 72, "bold": true,
                                          "color": "#FFFF00"}]})");
  Bitmap screen = Screen(scene);
  int yellow = 0;
  for (int y = 0; y < 200; ++y) {
    // Only nearly pure yellow counts. The smoothed pixels at the edges of the letters are darker
    // and are left out, so the total stays below the area the text really covers.
    for (int x = 0; x < 1080; ++x) yellow += Near(At(screen, x, y), 255, 255, 0, 10) ? 1 : 0;
  }
  EXPECT_GT(yellow, 2000) << "the title's glyphs should cover a few thousand pixels";
  EXPECT_EQ(CountDifferent(screen, 0, 300, 1080, 1920, 0, 0, 0), 0);
  // Taken after the first frame, so the comparisons below see only the work that later frames add.
  const int rasterised = renderer.Stats().textRasterised;
  for (int i = 0; i < 5; ++i) Screen(scene);
  scene.Find("Title")->Get<Label>()->color = {0, 1, 1, 0.5f};  // a colour change reuses the glyphs
  screen = Screen(scene);
  EXPECT_EQ(renderer.Stats().textRasterised, rasterised);
  scene.Find("Title")->Get<Label>()->text = "Changed";
  Screen(scene);
  // Exactly one more: the new text is rasterised once, on the frame that first shows it.
  EXPECT_EQ(renderer.Stats().textRasterised, rasterised + 1);
}

// A frame that shows many new texts and pictures makes them side by side on helper threads
// (a picture asked for ahead included); what it draws is byte for byte what frames that
// show them one at a time draw, and a picture that cannot be decoded is still told once,
// on the frame thread.
TEST_F(SdlRendererTest, ManyNewTextsAndPicturesAtOnceDrawAsTheyDoOneAtATime) {
  // Eight labels, 150 px apart and 140 px high, from y 40 down to 1230, then a row of four
  // pictures from y 1300. Nothing overlaps, and sizes of 24, 36, 48 and 60 with alternating bold
  // keep the labels' work varied.
  std::string elements;
  const char* texts[] = {"Trivium",         "Ada 王 さ 한", "PLAY", "Fifteen seconds a question, three lives",
                         "✓ right ✗ wrong", "Settings",     "Home", "Profile"};
  for (int i = 0; i < 8; ++i) {
    if (!elements.empty()) elements += ",";
    elements += R"({"name": "T)" + std::to_string(i) + R"(", "box": [40, )" + std::to_string(40 + 150 * i) +
                R"(, 1000, 140], "components": [{"type": "Label", "text": ")" + texts[i] + R"(", "fontSize": )" +
                std::to_string(24 + 12 * (i % 4)) + R"(, "bold": )" + (i % 2 ? "true" : "false") +
                R"(, "wrap": true, "color": "#FFFFFF"}]})";
  }
  for (int i = 0; i < 4; ++i) {
    elements += R"(, {"name": "P)" + std::to_string(i) + R"(", "box": [)" + std::to_string(40 + 250 * i) +
                R"(, 1300, 230, 170], "components": [{"type": "Picture", "color": "#FFFFFF", "preserveAspect": )" +
                (i % 2 ? "true" : "false") + "}]}";
  }
  const auto gradient = [](int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Every seventh column is partly transparent, with alpha 90, so the comparison also covers
        // blending and not just opaque copies.
        b.rgba.insert(b.rgba.end(), {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                     120, static_cast<std::uint8_t>(x % 7 ? 255 : 90)});
      }
    }
    return b;
  };
  // One entry for each failed decode, holding the thread it was reported on, so a single
  // comparison checks both how often and where.
  std::vector<std::thread::id> toldOn;
  const auto frame = std::this_thread::get_id();
  // Made pictures, decoded ones and one that cannot be decoded.
  const auto pictures = [&] {
    // Makes new sprites on each call. The second half of the test needs pictures nobody has
    // decoded yet; with the first set it would find the pixels already there.
    std::vector<std::shared_ptr<Sprite>> made(4);
    for (auto& sprite : made) sprite = std::make_shared<Sprite>();
    made[0]->bitmap = std::make_shared<Bitmap>(gradient(256, 256));
    made[1]->lazy = std::make_shared<LazyPixels>([&] { return Result<Bitmap>(gradient(97, 300)); }, nullptr);
    made[2]->lazy = std::make_shared<LazyPixels>([&] { return Result<Bitmap>(gradient(640, 64)); }, nullptr);
    // Fails instead of returning pixels, so the frame must go on and draw the other eleven things
    // without it.
    made[3]->lazy =
        std::make_shared<LazyPixels>([] { return Result<Bitmap>(MakeError("not a picture")); },
                                     [&](const std::string&) { toldOn.push_back(std::this_thread::get_id()); });
    return made;
  };

  Scene& atOnce = Load(elements);
  auto shown = pictures();
  for (int i = 0; i < 4; ++i)
    atOnce.Find("P" + std::to_string(i))->Get<Picture>()->picture = shown[static_cast<std::size_t>(i)];
  sim::SimWorker ahead;  // one asked for ahead and still in the worker's queue: taken from it
  ahead.holdJobs = true;
  // The worker holds its jobs, so a frame that waited for this one would never end. It has to take
  // the decode over and still count it among those made side by side.
  shown[2]->DecodeAheadOn(ahead);
  const Bitmap together = Screen(atOnce);
  EXPECT_EQ(renderer.Stats().textRasterised, 8);
  // Eight texts and three pictures; the fourth picture fails to decode and is not counted.
  EXPECT_EQ(renderer.Stats().madeSideBySide, 8 + 3) << "every text and every picture that decodes";
  // Checked before the second set of pictures is drawn, since its failing picture reports into the
  // same vector.
  EXPECT_EQ(toldOn, std::vector<std::thread::id>{frame});

  // A second renderer has caches and counters of its own, so nothing the first one made can help
  // it or be counted for it.
  SdlRenderer single{window, log, std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts"};
  Scene& oneByOne = Load(elements);
  auto again = pictures();
  std::vector<Element*> all;
  for (int i = 0; i < 8; ++i) all.push_back(oneByOne.Find("T" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) {
    all.push_back(oneByOne.Find("P" + std::to_string(i)));
    all.back()->Get<Picture>()->picture = again[static_cast<std::size_t>(i)];
  }
  // All twelve start hidden and are switched on one a frame, staying on. Each frame thus has one
  // new thing to make, and the last shows the same twelve as the single frame above.
  for (Element* e : all) e->SetActive(false);
  for (Element* e : all) {
    e->SetActive(true);
    single.RenderScreen(oneByOne);
  }
  EXPECT_EQ(single.Stats().madeSideBySide, 0) << "one new thing a frame is made where it is drawn";
  auto apart = single.ReadScreen();
  ASSERT_TRUE(apart.Ok()) << apart.ErrorText();
  // Every byte must match, with no tolerance: for a 1080 x 1920 screen that is 8,294,400 of them.
  EXPECT_TRUE(together.rgba == apart.Value().rgba) << "the frame that made them side by side draws otherwise";
}

TEST_F(SdlRendererTest, TheFallBackFaceOpensOnlyForACharacterTheMainFontLacks) {
  Scene& scene = Load(R"({"name": "Name", "box": [0, 0, 1080, 200],
                          "components": [{"type": "Label", "text": "Zoë – café ✓", "fontSize": 64}]})");
  Screen(scene);
  EXPECT_EQ(renderer.Stats().fallbackFontsOpen, 0) << "DejaVu Sans has all of these";
  scene.Find("Name")->Get<Label>()->text = "李小龍";
  const Bitmap screen = Screen(scene);
  // Three characters are missing from the main font, yet the fall-back is open once: it is kept
  // and not opened anew for each character.
  EXPECT_EQ(renderer.Stats().fallbackFontsOpen, 1);
  EXPECT_GT(CountDifferent(screen, 0, 0, 1080, 200, 0, 0, 0), 500) << "the name is drawn";
}

TEST_F(SdlRendererTest, TheCheckAndCrossMarksHaveRealGlyphs) {
  // A missing glyph is drawn as the same hollow box for both: the two must differ.
  Scene& scene = Load(R"({"name": "Mark", "box": [0, 0, 300, 300],
                          "components": [{"type": "Label", "text": "✓", "fontSize": 200, "color": "#FFFFFF"}]})");
  const Bitmap check = Screen(scene);
  scene.Find("Mark")->Get<Label>()->text = "✗";
  const Bitmap cross = Screen(scene);
  int differing = 0;
  // The two marks are compared over the label's whole 300 x 300 box. Two identical missing-glyph
  // boxes would give 0, and the tolerance of 40 keeps small differences in smoothing from adding
  // up to a false pass.
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x)
      differing += Near(At(check, x, y), At(cross, x, y).r, At(cross, x, y).g, At(cross, x, y).b, 40) ? 0 : 1;
  }
  EXPECT_GT(differing, 500);
}

// Characters DejaVu Sans lacks come from the fall-back font glyph by glyph: a player's
// name in Chinese, Japanese or Korean shows its own characters, not the same empty box
// for each, and Latin letters beside them stay in DejaVu Sans.
TEST_F(SdlRendererTest, NamesInChineseJapaneseAndKoreanDrawTheirOwnGlyphs) {
  const auto differing = [](const Bitmap& a, const Bitmap& b) {
    // The loops cover the label's 600 x 300 box and nothing else, so both bitmaps must be at least
    // that large.
    int n = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 600; ++x) n += Near(At(a, x, y), At(b, x, y).r, At(b, x, y).g, At(b, x, y).b, 40) ? 0 : 1;
    }
    return n;
  };
  Scene& scene = Load(R"({"name": "Name", "box": [0, 0, 600, 300],
                          "components": [{"type": "Label", "text": "", "fontSize": 160, "color": "#FFFFFF"}]})");
  Label& label = *scene.Find("Name")->Get<Label>();
  // Two different characters for each script. Either one alone could be a missing-glyph box and
  // still leave ink on the screen; only the comparison within a pair shows that each has its own
  // shape.
  const struct {
    const char* script;
    const char* one;
    const char* other;
  } pairs[] = {{"Chinese", "王", "明"}, {"Japanese", "さ", "く"}, {"Korean", "한", "글"}};
  for (const auto& p : pairs) {
    label.text = p.one;
    const Bitmap one = Screen(scene);
    label.text = p.other;
    const Bitmap other = Screen(scene);
    EXPECT_GT(differing(one, other), 500) << p.script << ": two characters drawn alike, as missing glyphs are";
  }

  // Without the fall-back font the same character is DejaVu's empty box: the two differ.
  const std::filesystem::path bare =
      std::filesystem::temp_directory_path() / ("trivium-fonts-" + std::to_string(::getpid()));
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  std::filesystem::create_directories(bare);
  // Only the regular and bold main faces are copied, so a renderer given this folder finds no
  // fall-back font in it.
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::filesystem::copy_file(std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts" / file, bare / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  label.text = "Ada 王";
  const Bitmap withFallback = Screen(scene);
  {
    // Lives in a block of its own so that it is destroyed, and lets go of any font file it has
    // open, before the folder is removed below.
    SdlRenderer boxes{window, log, bare};
    boxes.RenderScreen(scene);
    auto screen = boxes.ReadScreen();
    ASSERT_TRUE(screen.Ok());
    EXPECT_GT(differing(withFallback, screen.Value()), 500) << "the fall-back draws what DejaVu Sans has not";
  }
  std::filesystem::remove_all(bare);
}

TEST_F(SdlRendererTest, LongTextWrapsWithinTheRectAndShrinkToFitKeepsItInside) {
  const std::string text =
      "Which river flows through more countries than any other river in the whole wide world today?";
  Scene& scene = Load(R"({"name": "Question", "box": [100, 100, 600, 300],
                          "components": [{"type": "Label", "text": ")" +
                      text + R"(", "fontSize": 56, "maxLines": 4, "shrinkToFit": true, "color": "#FFFFFF"}]})");
  const Bitmap screen = Screen(scene);
  // Makes sure a good deal of text is there: without it, the four checks for spilling below would
  // also pass on an empty label.
  EXPECT_GT(CountDifferent(screen, 100, 100, 700, 400, 0, 0, 0), 3000);
  // Nothing spills outside the label's rectangle.
  EXPECT_EQ(CountDifferent(screen, 0, 0, 1080, 98, 0, 0, 0), 0);
  // The label covers x 100..699 and y 100..399. The strips checked on all four sides begin about 2
  // px outside it, which leaves room for a smoothed edge.
  EXPECT_EQ(CountDifferent(screen, 0, 402, 1080, 1920, 0, 0, 0), 0);
  EXPECT_EQ(CountDifferent(screen, 0, 0, 98, 1920, 0, 0, 0), 0);
  EXPECT_EQ(CountDifferent(screen, 702, 0, 1080, 1920, 0, 0, 0), 0);
}

// The bounding box of the pixels that differ from black.
struct Ink {
  // Starts inside out, with the minimum huge and the maximum at -1, so the first pixel found sets
  // all four sides. With no ink at all it stays that way and Height() comes out negative.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  // Both ends are pixels that hold ink, hence the + 1: ink on rows 10 to 12 is 3 high.
  int Height() const { return y1 - y0 + 1; }
};
Ink InkOf(const Bitmap& b) {
  Ink ink;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      // Faint pixels within 30 of black are not counted, so the box hugs the visible strokes. It
      // works only for scenes with a black background.
      if (Near(At(b, x, y), 0, 0, 0, 30)) continue;
      ink.x0 = std::min(ink.x0, x);
      ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x);
      ink.y1 = std::max(ink.y1, y);
    }
  }
  return ink;
}

TEST_F(SdlRendererTest, LineBreaksAlignmentAndMaxLinesShapeTheText) {
  Scene& scene = Load(R"({"name": "Text", "box": [100, 100, 800, 600],
                          "components": [{"type": "Label", "text": "Hello", "fontSize": 40, "color": "#FFFFFF"}]})");
  Label& label = *scene.Find("Text")->Get<Label>();
  const Ink one = InkOf(Screen(scene));
  label.text = "Hello\nHello";
  const Ink two = InkOf(Screen(scene));
  // The height runs from the top of the first line to the bottom of the second. Lines are set
  // further apart than the letters are high, so two lines reach at least twice the ink of one,
  // less 4 px for rounding.
  EXPECT_GT(two.Height(), one.Height() * 2 - 4) << "a line break starts a second line";

  label.text = "Hello";
  label.align = static_cast<int>(TextAlign::Left);
  const Ink left = InkOf(Screen(scene));
  label.align = static_cast<int>(TextAlign::Right);
  const Ink right = InkOf(Screen(scene));
  // The label spans x 100..899. Ink must begin within 10 px of its left edge here and end within
  // 10 px of its right edge below.
  EXPECT_LT(left.x0, 110);
  EXPECT_GT(right.x1, 890);
  // Taken from the first frame, before any alignment was set, so this also fixes centring as the
  // default.
  EXPECT_GT(one.x0, 350);  // centred
  EXPECT_LT(one.x1, 650);

  // Words that wrap into several lines, cut to two, the second ending in an ellipsis.
  label.align = static_cast<int>(TextAlign::Center);
  label.text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
  // Narrows the label from 800 to 300 px, so it now spans x 100..399 and the text no longer fits
  // on one line. The height stays at 600, leaving room for all the wrapped lines.
  scene.Find("Text")->layout.sizeDelta = {300, 600};
  const Ink wrapped = InkOf(Screen(scene));
  label.maxLines = 2;
  const Ink cut = InkOf(Screen(scene));
  EXPECT_GT(wrapped.Height(), one.Height() * 4);
  EXPECT_LT(cut.Height(), one.Height() * 3);
  EXPECT_GE(cut.x0, 100);
  // The ellipsis takes up width too: the second line has to be cut early enough for the dots to
  // stay inside the box.
  EXPECT_LE(cut.x1, 400);
}

TEST_F(SdlRendererTest, SpinnerTurnsWithTheUnscaledClockOnlyWhilePlaying) {
  Scene& scene = Load(R"({"name": "Loading", "box": [440, 860, 200, 200],
                          "components": [{"type": "Animation", "playing": true, "color": "#FFFFFF"}]})");
  const Bitmap first = Screen(scene);
  EXPECT_GT(CountDifferent(first, 440, 860, 640, 1060, 0, 0, 0), 200);
  // A spinner driven by the scaled clock would stand still from here on, the two frames would be
  // alike, and moved would stay at 0.
  sim.clock.SetTimeScale(0);  // the pause freezes the game, not the spinner
  sim.Step(15);
  const Bitmap later = Screen(scene);
  int moved = 0;
  for (int y = 860; y < 1060; ++y) {
    for (int x = 440; x < 640; ++x)
      moved += Near(At(first, x, y), At(later, x, y).r, At(later, x, y).g, At(later, x, y).b, 30) ? 0 : 1;
  }
  EXPECT_GT(moved, 100);
  // A stopped spinner is not left standing at its last angle: its whole box has to be empty.
  scene.Find("Loading")->Get<Animation>()->Stop();
  EXPECT_EQ(CountDifferent(Screen(scene), 440, 860, 640, 1060, 0, 0, 0), 0);
}

// Before anything is drawn there is no frame to give back, and the caller gets a failed Result
// rather than a black picture.
TEST_F(SdlRendererTest, ReadScreenFailsBeforeTheFirstFrame) { EXPECT_FALSE(renderer.ReadScreen().Ok()); }

// A quitting game lets the screen and the caches go on a thread while it tears down the
// rest: from then on nothing is drawn, and the renderer still closes cleanly.
TEST_F(SdlRendererTest, AfterBeginReleaseNothingIsDrawnAndTheCachesAreGone) {
  Scene& scene = Load(R"({"name": "Title", "box": [0, 0, 1080, 200],
                          "components": [{"type": "Label", "text": "Trivium", "fontSize": 72, "color": "#FFFF00"}]})");
  ASSERT_EQ(Screen(scene).width, 1080);
  // Shows that the cache really held something, so that the 0 after the release means it was
  // emptied.
  ASSERT_EQ(renderer.Stats().textEntries, 1);
  renderer.BeginRelease();
  renderer.BeginRelease();  // a second call changes nothing
  EXPECT_EQ(renderer.Stats().textEntries, 0);
  // Drawing and presenting must stay harmless after the release, since a closing game may still
  // run a frame or two.
  renderer.RenderScreen(scene);
  renderer.Present();
  EXPECT_FALSE(renderer.ReadScreen().Ok());
  // The counter outlives the caches: it still shows the one text from before, and a frame that had
  // laid the text out again would make it 2.
  EXPECT_EQ(renderer.Stats().textRasterised, 1) << "nothing laid out again";
}

// Renders a screen in the game's look to sdl_look.png in the build folder, to be looked at.
TEST_F(SdlRendererTest, SampleScreenInTheGamesLookRendersEveryKind) {
  // The raw string has the delimiter json because its text holds a bracket followed by a quote, in
  // "Portugal (pressed)", which would end a plain raw string there.
  Scene& scene = Load(R"json(
    {"name": "TopBar", "box": [0, 0, 1080, 240], "components": [{"type": "Picture", "color": "#312E81"}],
     "children": [
       {"name": "Score", "box": [48, 48, 300, 144], "components": [{"type": "Label", "text": "Score 1250", "fontSize": 44, "bold": true, "align": "Left"}]},
       {"name": "Timer", "box": [732, 48, 300, 144], "components": [{"type": "Label", "text": "0:05", "fontSize": 72, "bold": true, "align": "Right", "color": "#F59E0B"}]},
       {"name": "Lives", "box": [360, 100, 360, 40], "components": [{"type": "Slider", "value": 0.66, "fillColor": "#F43F5E"}]}
     ]},
    {"name": "PictureFrame", "box": [240, 288, 600, 400], "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28}],
     "children": [{"name": "Flag", "box": [24, 24, 552, 352], "components": [{"type": "Picture", "cornerRadius": 16}]}]},
    {"name": "Question", "box": [48, 720, 984, 300], "components": [{"type": "Label", "text": "Which country's flag is this? It has a long question so that it wraps over several lines and shrinks to fit.", "fontSize": 56, "maxLines": 4, "shrinkToFit": true}]},
    {"name": "A0", "box": [48, 1060, 984, 140], "components": [{"type": "Picture", "color": "#16A34A", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
     "children": [{"name": "T", "components": [{"type": "Label", "text": "✓ Jamaica", "fontSize": 44, "color": "#F8FAFC", "bold": true}]}]},
    {"name": "A1", "box": [48, 1224, 984, 140], "components": [{"type": "Picture", "color": "#DC2626", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
     "children": [{"name": "T", "components": [{"type": "Label", "text": "✗ Argentina", "fontSize": 44, "color": "#F8FAFC", "bold": true}]}]},
    {"name": "A2", "box": [48, 1388, 984, 140], "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
     "children": [{"name": "T", "components": [{"type": "Label", "text": "Portugal (pressed)", "fontSize": 44, "color": "#1F2937"}]}]},
    {"name": "A3", "box": [48, 1552, 984, 140], "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
     "children": [{"name": "T", "components": [{"type": "Label", "text": "Mozambique", "fontSize": 44, "color": "#1F2937"}]}]},
    {"name": "Name", "box": [48, 1730, 600, 120], "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28}, {"type": "TextInput", "placeholder": "Your name"}]},
    {"name": "Spinner", "box": [880, 1730, 120, 120], "components": [{"type": "Animation", "playing": true}]},
    {"name": "Backdrop", "box": [0, 0, 1080, 1920], "components": [{"type": "FadeGroup", "alpha": 0.35}, {"type": "Picture", "color": "#000000"}],
     "children": [{"name": "Caption", "box": [48, 200, 984, 80], "components": [{"type": "Label", "text": "Faded caption\non two lines", "fontSize": 28}]}]}
  )json",
                      "#1E1B4B");
  SdlImageCodec codec;
  std::ifstream file(TRIVIUM_TEST_ASSETS "/Images/flags/jamaica.png", std::ios::binary);
  // The extra brackets around the first iterator keep the compiler from reading this line as the
  // declaration of a function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto flag = codec.Decode(bytes);
  ASSERT_TRUE(flag.Ok()) << flag.ErrorText();
  auto picture = std::make_shared<Sprite>();
  picture->name = "Images/flags/jamaica";
  // Moves the pixels out of the result instead of copying them; flag is not used again after this.
  picture->bitmap = std::make_shared<Bitmap>(std::move(flag).Value());
  scene.Find("Flag")->Get<Picture>()->picture = picture;
  // The states that the scene text does not set, pressed, focused and half-way through a pulse,
  // are put on by hand so that the sample shows them as well.
  scene.Find("A2")->Get<Button>()->pressed = true;
  scene.Find("Name")->Get<TextInput>()->focused = true;
  scene.Find("A3")->scale = {0.93f, 0.93f, 1};  // mid-pulse: drawn from the unscaled text

  const Bitmap screen = Screen(scene);
  // The flag's middle is drawn (Jamaica's is green, gold and black, never indigo).
  const Rgba middle = At(screen, 540, 488);
  EXPECT_FALSE(Near(middle, 0x43, 0x38, 0xCA, 30));
  auto png = codec.EncodePng(screen);
  ASSERT_TRUE(png.Ok());
  // Opened as binary so that no byte of the PNG is changed as a line ending on platforms that do
  // so.
  std::ofstream(std::filesystem::path(TRIVIUM_BINARY_DIR) / "sdl_look.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

}  // namespace
}  // namespace trivium

namespace trivium {
namespace {

// Frames drawn again only where they changed are, byte for byte, the frames drawn whole:
// through moves, pulses, fades, texts that change, elements that come and go, and turns.
TEST_F(SdlRendererTest, AFrameDrawnOnlyWhereItChangedIsTheWholeFrameByteForByte) {
  // Each element has one kind of change in store: the card moves, the title comes and goes, the
  // pulse scales with its caption, the fader fades and the counter changes its text. The backdrop
  // stays still and has to be restored wherever something moves away.
  const std::string elements = R"(
    {"name": "Back", "box": [0, 0, 1080, 1920], "components": [{"type": "Picture", "color": "#1E1B4B"}]},
    {"name": "Card", "box": [100, 300, 880, 500],
     "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28, "shadow": 6}]},
    {"name": "Title", "box": [100, 350, 880, 120],
     "components": [{"type": "Label", "text": "Trivium", "fontSize": 72, "bold": true, "color": "#F8FAFC"}]},
    {"name": "Pulse", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                               "pos": [540, -1100], "size": [600, 176]},
     "components": [{"type": "Picture", "color": "#F59E0B", "cornerRadius": 28}],
     "children": [{"name": "Caption", "box": [0, 0, 600, 176],
                   "components": [{"type": "Label", "text": "PLAY", "fontSize": 64, "bold": true,
                                   "color": "#1F2937"}]}]},
    {"name": "Fader", "box": [200, 1400, 400, 200], "components": [{"type": "FadeGroup", "alpha": 1}],
     "children": [{"name": "Dot", "box": [0, 0, 200, 200],
                   "components": [{"type": "Picture", "color": "#16A34A", "cornerRadius": 100}]}]},
    {"name": "Counter", "box": [600, 1400, 400, 120],
     "components": [{"type": "Label", "text": "15''", "fontSize": 56, "color": "#F8FAFC"}]})";
  Scene& scene = Load(elements, "#1E1B4B");
  // The fixture's renderer is left in its usual mode and gives the whole frames to compare with.
  // This one draws the same scene with caches and a previous frame of its own.
  SdlRenderer changes{window, log, std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts"};
  changes.SetDrawOnlyChanges(true);

  Element& pulse = *scene.Find("Pulse");
  for (int frame = 0; frame < 48; ++frame) {
    SCOPED_TRACE(frame);
    // Grows from 0.94 to 1 over twelve frames and then jumps back; frame 6 gives about 0.973. The
    // scale differs from one frame to the next, so no compared frame is free of change. When it
    // jumps back, the pulse uncovers pixels that must be drawn again from what lies beneath.
    const float s = 0.94f + 0.06f * static_cast<float>((frame % 12)) / 11.0f;
    pulse.scale = {s, s, 1};
    // Drops from 1 to 0 at frame 20, climbs by 0.1 a frame to 0.9 at frame 29, and is 1 again from
    // frame 30. Both the sudden vanishing and the slow return are covered.
    scene.Find("Fader")->Get<FadeGroup>()->alpha = frame >= 20 && frame < 30 ? (frame - 20) / 10.0f : 1;
    // A new text every eighth frame: 15 at frame 0, 14 at frame 8, down to 10 at frame 40.
    if (frame % 8 == 0) scene.Find("Counter")->Get<Label>()->text = std::to_string(15 - frame / 8) + "''";
    // Hidden for frames 36 to 40, so the card behind it has to be repaired when it goes, and the
    // title drawn again when it is back.
    scene.Find("Title")->SetActive(frame < 36 || frame > 40);
    // The vertical axis points up, so -300 is the place the box gave it and -320 is 20 px lower.
    // The title stands on the card and overlaps the area that has to be drawn again.
    scene.Find("Card")->layout.anchoredPosition.y = frame > 42 ? -320.0f : -300.0f;
    // Frames 11 to 15 are changed but not drawn. Frame 16 then has to cover everything since frame
    // 10, which is what the renderer last put on its screen, and not just the latest step.
    if (frame > 10 && frame < 16) continue;  // changes that pile up over frames not drawn
    // Both renderers draw the same state of the scene before either is read, so a difference can
    // only come from how they draw.
    renderer.RenderScreen(scene);
    changes.RenderScreen(scene);
    auto whole = renderer.ReadScreen();
    auto part = changes.ReadScreen();
    ASSERT_TRUE(whole.Ok() && part.Ok());
    ASSERT_TRUE(whole.Value().rgba == part.Value().rgba);
  }
  changes.RenderScreen(scene);  // nothing changed since the last frame
  const auto counts = changes.Changes();
  // The extra frame above is the one sure to be unchanged: the pulse has kept its scale since
  // frame 47.
  EXPECT_GE(counts.framesUnchanged, 1);
  // 48 frames less the 5 skipped leaves 43. Drawn whole they would come to 89,164,800 pixels, and
  // the limit is a quarter of that, 22,291,200. The pulse at full size is 600 x 176, about a
  // twentieth of the screen.
  EXPECT_LT(counts.pixelsDrawn, 43LL * 1080 * 1920 / 4) << "a pulse redraws the pulse, not the screen";
}

}  // namespace
}  // namespace trivium
