// Drawing through an SDL_Renderer (the browser's way) against the software painter: the
// same scene must look the same, screenshots must stay the software painter's bytes, the
// letterbox must hold the screen, and textures must go with the cache entries they came
// from. SDL's software renderer into memory stands in for the GPU.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log.h"
#include "core/scene/registry.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts";

// Every kind of drawing the game does: rounded and shadowed buttons, a rounded flag, a
// round picture turned, text plain, wrapped, scaled and faded, a partly filled bar, a
// horizontal fill, a text field with its caret, the spinner.
constexpr const char* kEveryKind = R"json(
  {"name": "TopBar", "box": [0, 0, 1080, 240], "components": [{"type": "Picture", "color": "#312E81"}],
   "children": [
     {"name": "Score", "box": [48, 48, 300, 144], "components": [{"type": "Label", "text": "Score 1250", "fontSize": 44, "bold": true, "align": "Left"}]},
     {"name": "Lives", "box": [360, 100, 360, 40], "components": [{"type": "Slider", "value": 0.66, "fillColor": "#F43F5E"}]}
   ]},
  {"name": "Frame", "box": [240, 288, 600, 400], "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28}],
   "children": [{"name": "Flag", "box": [24, 24, 552, 352], "components": [{"type": "Picture", "cornerRadius": 16}]}]},
  {"name": "Question", "box": [48, 720, 984, 300], "components": [{"type": "Label", "text": "Which country's flag is this? A long question that wraps over lines.", "fontSize": 56, "maxLines": 4, "shrinkToFit": true}]},
  {"name": "A0", "box": [48, 1060, 984, 140], "components": [{"type": "Picture", "color": "#16A34A", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
   "children": [{"name": "T", "components": [{"type": "Label", "text": "Jamaica", "fontSize": 44, "color": "#F8FAFC", "bold": true}]}]},
  {"name": "A1", "box": [48, 1224, 984, 140], "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}],
   "children": [{"name": "T", "components": [{"type": "Label", "text": "Mozambique", "fontSize": 44, "color": "#1F2937"}]}]},
  {"name": "Fill", "box": [48, 1400, 984, 40], "components": [{"type": "Picture", "color": "#F59E0B", "cornerRadius": 20, "fillMethod": "Horizontal", "fillAmount": 0.4}]},
  {"name": "Wheel", "box": [700, 1480, 300, 300], "components": [{"type": "Picture", "cornerRadius": 150}]},
  {"name": "Name", "box": [48, 1480, 600, 120], "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28}, {"type": "TextInput", "placeholder": "Your name"}]},
  {"name": "Spinner", "box": [300, 1640, 120, 120], "components": [{"type": "Animation", "playing": true}]},
  {"name": "Backdrop", "box": [0, 0, 1080, 1920], "components": [{"type": "FadeGroup", "alpha": 0.35}, {"type": "Picture", "color": "#000000"}],
   "children": [{"name": "Caption", "box": [48, 200, 984, 80], "components": [{"type": "Label", "text": "Faded caption", "fontSize": 28}]}]}
)json";

SpritePtr LoadFlag(const char* path) {
  SdlImageCodec codec;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto decoded = codec.Decode(bytes);
  if (!decoded.Ok()) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->bitmap = std::make_shared<Bitmap>(std::move(decoded).Value());
  return sprite;
}

class GpuPainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  Scene& Load(const std::string& elements, const std::string& clear = "#1E1B4B") {
    return sim.LoadSceneText(R"({"scene": "test", "clearColor": ")" + clear + R"(", "elements": [)" + elements + "]}",
                             registry);
  }

  sim::SimHost sim;
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  CaptureLog log;
};

struct Difference {
  double meanPerChannel = 0;  // over every pixel
  double farFraction = 0;     // pixels unlike any of the other frame's 3 x 3 around them
};

// Two 1080 x 1920 frames. An edge one pixel over is not counted as far; a shape or colour
// that is not there is. SDL's software triangles round their horizontal edges their own
// way, so about 0.2% of this screen (rows along the tops and bottoms of shapes) is still
// far; a round picture drawn as a pill instead of a circle makes 0.9%.
Difference Compare(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  Difference d;
  const std::size_t pixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  if (got.size() != pixels * 4 || want.size() != pixels * 4) return {255, 1};
  const auto off = [&](std::size_t i, std::size_t j) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[i * 4 + c] - want[j * 4 + c]));
    return worst;
  };
  std::uint64_t sum = 0, far = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
      for (int c = 0; c < 3; ++c) sum += static_cast<std::uint64_t>(std::abs(got[i * 4 + c] - want[i * 4 + c]));
      int best = off(i, i);
      for (int dy = -1; dy <= 1 && best > 48; ++dy) {
        for (int dx = -1; dx <= 1 && best > 48; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= kScreenHeight) continue;
          best = std::min(best, off(i, static_cast<std::size_t>(ny) * kScreenWidth + static_cast<std::size_t>(nx)));
        }
      }
      far += best > 48 ? 1 : 0;
    }
  }
  d.meanPerChannel = static_cast<double>(sum) / (static_cast<double>(pixels) * 3);
  d.farFraction = static_cast<double>(far) / static_cast<double>(pixels);
  return d;
}

TEST_F(GpuPainterTest, DrawsEveryKindAsTheSoftwarePainterDoesAndScreenshotsStayItsBytes) {
  Scene& scene = Load(kEveryKind);
  const SpritePtr flag = LoadFlag(TRIVIUM_TEST_ASSETS "/Images/flags/jamaica.png");
  ASSERT_TRUE(flag);
  scene.Find("Flag")->Get<Picture>()->picture = flag;
  scene.Find("Wheel")->Get<Picture>()->picture = flag;
  scene.Find("Name")->Get<TextInput>()->focused = true;
  scene.Find("A1")->scale = {0.93f, 0.93f, 1};
  scene.Find("Wheel")->rotation = 33;

  SdlWindow headless{/*headless=*/true, "test", log};
  SdlRenderer software{headless, log, kFonts};
  software.RenderScreen(scene);
  auto expected = software.ReadScreen();
  ASSERT_TRUE(expected.Ok()) << expected.ErrorText();

  auto window = SdlWindow::Offscreen(kScreenWidth, kScreenHeight, log);
  SdlRenderer gpu{*window, log, kFonts, Painting::Gpu};
  ASSERT_EQ(gpu.Paints(), Painting::Gpu);
  gpu.RenderScreen(scene);
  gpu.Present();
  const Difference d = Compare(window->DrawnPixels(), expected->rgba);
  EXPECT_LT(d.meanPerChannel, 1.0);
  EXPECT_LT(d.farFraction, 0.004);
  EXPECT_GT(gpu.Stats().texturesAlive, 0);

  auto shot = gpu.ReadScreen();
  ASSERT_TRUE(shot.Ok()) << shot.ErrorText();
  EXPECT_TRUE(shot->rgba == expected->rgba) << "a screenshot must be the software painter's frame";
}

TEST_F(GpuPainterTest, TheScreenSitsInItsLetterboxAndNothingSpillsIntoTheBars) {
  // Red reaches past every edge of the screen; a 540 x 1080 window shows the screen at half
  // size with 60-pixel bars above and below.
  Scene& scene = Load(
      R"({"name": "Over", "box": [-40, -40, 1160, 2000], "components": [{"type": "Picture", "color": "#FF0000", "cornerRadius": 30}]},
                         {"name": "Blue", "box": [100, 200, 300, 400], "components": [{"type": "Picture", "color": "#0000FF"}]})");
  auto window = SdlWindow::Offscreen(540, 1080, log);
  window->SetLetterboxColor(0, 1, 0);
  SdlRenderer gpu{*window, log, kFonts, Painting::Gpu};
  gpu.RenderScreen(scene);
  const std::vector<std::uint8_t> pixels = window->DrawnPixels();
  ASSERT_EQ(pixels.size(), 540u * 1080u * 4u);
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  for (int x = 0; x < 540; x += 7) {
    EXPECT_EQ(at(x, 59), (std::array<int, 3>{0, 255, 0})) << "top bar at " << x;
    EXPECT_EQ(at(x, 1020), (std::array<int, 3>{0, 255, 0})) << "bottom bar at " << x;
    EXPECT_EQ(at(x, 60), (std::array<int, 3>{255, 0, 0})) << "screen's top row at " << x;
  }
  EXPECT_EQ(at(125, 230), (std::array<int, 3>{0, 0, 255}));  // (250, 340) on the screen
  EXPECT_EQ(at(45, 230), (std::array<int, 3>{255, 0, 0}));   // left of the blue box
  EXPECT_EQ(at(125, 370), (std::array<int, 3>{255, 0, 0}));  // below it
}

TEST_F(GpuPainterTest, TexturesAreMadeOnceAndGoWithTheirCacheEntries) {
  Scene& scene = Load(
      R"({"name": "Title", "box": [0, 0, 1080, 200], "components": [{"type": "Label", "text": "Question 1", "fontSize": 60}]},
                         {"name": "Flag", "box": [100, 400, 400, 300], "components": [{"type": "Picture", "cornerRadius": 20}]})");
  SpritePtr flag = LoadFlag(TRIVIUM_TEST_ASSETS "/Images/flags/jamaica.png");
  ASSERT_TRUE(flag);
  scene.Find("Flag")->Get<Picture>()->picture = flag;
  auto window = SdlWindow::Offscreen(270, 480, log);
  SdlRenderer gpu{*window, log, kFonts, Painting::Gpu};
  for (int i = 0; i < 5; ++i) gpu.RenderScreen(scene);
  EXPECT_EQ(gpu.Stats().texturesMade, 2);  // the text and the picture, once
  EXPECT_EQ(gpu.Stats().texturesAlive, 2);

  // The picture's owner lets go: its entry, and the texture with it, go at the next sweep.
  scene.Find("Flag")->Get<Picture>()->picture = nullptr;
  flag.reset();
  // A text that changes every frame leaves entries that age out after 300 unused frames.
  for (int i = 0; i < 400; ++i) {
    scene.Find("Title")->Get<Label>()->text = "Question " + std::to_string(2 + i % 3);
    gpu.RenderScreen(scene);
  }
  const SdlRenderer::CacheStats stats = gpu.Stats();
  EXPECT_EQ(stats.pictureEntries, 0);
  EXPECT_EQ(stats.texturesAlive, stats.textEntries) << "a texture for each text entry, no more";
  EXPECT_EQ(stats.texturesMade, 2 + 3);  // each of the three texts once
}

TEST_F(GpuPainterTest, AHeadlessWindowHasNoRendererSoGpuPaintingFallsBackToSoftware) {
  SdlWindow headless{/*headless=*/true, "test", log};
  SdlRenderer renderer{headless, log, kFonts, Painting::Gpu};
  EXPECT_EQ(renderer.Paints(), Painting::Software);
  Scene& scene =
      Load(R"({"name": "Red", "box": [0, 0, 10, 10], "components": [{"type": "Picture", "color": "#FF0000"}]})");
  renderer.RenderScreen(scene);
  auto shot = renderer.ReadScreen();
  ASSERT_TRUE(shot.Ok());
  EXPECT_EQ(shot->rgba[0], 255);
}

}  // namespace
}  // namespace trivium
