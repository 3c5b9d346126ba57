#pragma once
// A game screen for the drawing benchmarks: sixty elements in the game's look (top bar,
// lives gauge, a flag in a rounded frame, a wrapped question, four raised answer buttons,
// a grid of category tiles with pictures, captions), loaded on the simulation host and
// drawn by the real software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/scene/registry.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/sim/sim_host.h"

namespace trivium::bench {

// Joins pieces with append: GCC 12 warns falsely (-Wrestrict) on chains of
// "literal" + std::string in optimised builds.
inline std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out.append(p);
  return out;
}

inline std::string SampleScreenJson() {
  using std::to_string;
  std::string e;
  const auto add = [&](const std::string& element) {
    if (!e.empty()) e += ",\n";
    e += element;
  };
  const auto label = [](const std::string& name, const std::string& box, const std::string& text, int size,
                        const std::string& colour, bool bold = false, const std::string& extra = "") {
    return Cat({R"({"name": ")", name, R"(", "box": )", box, R"(, "components": [{"type": "Label", "text": ")", text,
                R"(", "fontSize": )", to_string(size), R"(, "color": ")", colour, R"(", "bold": )",
                bold ? "true" : "false", extra, "}]}"});
  };
  const auto box = [](int x, int y, int w, int h) {
    return Cat({"[", to_string(x), ", ", to_string(y), ", ", to_string(w), ", ", to_string(h), "]"});
  };
  add(R"({"name": "TopBar", "box": [0, 0, 1080, 240], "components": [{"type": "Picture", "color": "#312E81"}]})");
  add(label("Score", box(48, 48, 300, 144), "Score 1250", 44, "#F8FAFC", true, R"(, "align": "Left")"));
  add(label("Level", box(390, 48, 300, 72), "Level 7", 36, "#C7D2FE", true));
  add(R"({"name": "Lives", "box": [390, 140, 300, 32], "components": [{"type": "Slider", "value": 0.66, "fillColor": "#F43F5E"}]})");
  add(label("Timer", box(732, 48, 300, 144), "0:12", 72, "#F8FAFC", true, R"(, "align": "Right")"));
  add(R"({"name": "Frame", "box": [240, 288, 600, 400], "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28}]})");
  add(R"({"name": "Flag", "box": [264, 312, 552, 352], "components": [{"type": "Picture", "cornerRadius": 16}]})");
  add(label("Question", box(48, 720, 984, 280),
            "Which country flies this flag, adopted on the day it became independent?", 56, "#F8FAFC", false,
            R"(, "maxLines": 4, "shrinkToFit": true)"));
  const char* answers[] = {"Jamaica", "Guyana", "Trinidad and Tobago", "Barbados"};
  for (int i = 0; i < 4; ++i) {
    const int y = 1040 + i * 164;
    add(Cat(
        {R"({"name": "Answer)", to_string(i), R"(", "box": )", box(48, y, 984, 140),
         R"(, "components": [{"type": "Picture", "color": "#FFFFFF", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}]})"}));
    add(label(Cat({"AnswerText", to_string(i)}), box(72, y, 936, 140), answers[i], 44, "#1F2937"));
  }
  // The category grid below the answers, with its pictures, and a row of badges.
  const char* names[] = {"General", "Science", "Geography", "History", "Sport", "Flags"};
  for (int i = 0; i < 6; ++i) {
    const int x = 48 + (i % 3) * 336;
    const int y = 1700 + (i / 3) * 100;
    add(Cat(
        {R"({"name": "Tile)", to_string(i), R"(", "box": )", box(x, y, 312, 88),
         R"(, "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}]})"}));
    add(Cat({R"({"name": "TileIcon)", to_string(i), R"(", "box": )", box(x + 12, y + 12, 64, 64),
             R"(, "components": [{"type": "Picture"}]})"}));
    add(label(Cat({"TileText", to_string(i)}), box(x + 84, y, 220, 88), names[i], 28, "#F8FAFC", true));
  }
  for (int i = 0; i < 12; ++i) {
    add(Cat({R"({"name": "Dot)", to_string(i), R"(", "box": )", box(48 + (i % 6) * 164, 200 + (i / 6) * 30, 24, 24),
             R"(, "components": [{"type": "Picture", "color": "#C7D2FE", "cornerRadius": 12}]})"}));
  }
  for (int i = 0; i < 12; ++i) {
    add(label(Cat({"Caption", to_string(i)}), box(48 + (i % 2) * 500, 990 + (i / 2) * 8, 480, 40),
              Cat({"Caption ", to_string(i)}), 28, "#C7D2FE"));
  }
  add(R"({"name": "Pause", "box": [48, 250, 96, 96], "components": [{"type": "Picture", "color": "#4338CA", "cornerRadius": 28, "shadow": 6}, {"type": "Button"}]})");
  add(label("PauseText", box(48, 250, 96, 96), "II", 44, "#F8FAFC", true));
  add(R"({"name": "Spinner", "box": [940, 250, 96, 96], "components": [{"type": "Animation", "playing": true}]})");
  return Cat({R"({"scene": "bench", "clearColor": "#1E1B4B", "elements": [)", e, "]}"});
}

inline SpritePtr LoadPicture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  SdlImageCodec codec;
  auto bitmap = codec.Decode(bytes);
  if (!bitmap) return nullptr;
  auto picture = std::make_shared<Sprite>();
  picture->name = path;
  picture->bitmap = std::make_shared<Bitmap>(std::move(bitmap).Value());
  return picture;
}

// Loads the screen on `sim` and puts real pictures on its picture elements. Returns the
// element count, or 0 when a picture could not be read.
inline int BuildSampleScreen(sim::SimHost& sim, Scene*& scene) {
  static const ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  scene = &sim.LoadSceneText(SampleScreenJson(), registry);
  const std::string images = std::string(TRIVIUM_BENCH_ASSETS) + "/Images/";
  auto flag = LoadPicture(Cat({images, "flags/jamaica.png"}));
  if (!flag) return 0;
  scene->Find("Flag")->Get<Picture>()->picture = flag;
  const char* icons[] = {"general", "science", "geography", "history", "sport", "flags"};
  for (int i = 0; i < 6; ++i) {
    auto icon = LoadPicture(Cat({images, "categories/", icons[i], ".png"}));
    if (!icon) return 0;
    scene->Find(Cat({"TileIcon", std::to_string(i)}))->Get<Picture>()->picture = icon;
  }
  int count = 0;
  scene->Walk([&](Element&) { ++count; });
  return count - 1;  // the root is no element of the screen
}

// The sample screen loaded on its own simulation host, with the headless window and the
// real renderer that draw it.
struct SampleScreen {
  static bool UseDummyVideo() { return setenv("SDL_VIDEODRIVER", "dummy", 1) == 0; }

  bool dummyVideo = UseDummyVideo();  // before the window is made
  sim::SimHost sim;
  Scene* scene = nullptr;
  int elements = BuildSampleScreen(sim, scene);
  CaptureLog log;
  SdlWindow window{/*headless=*/true, "bench", log};
  SdlRenderer renderer{window, log, std::filesystem::path(TRIVIUM_BENCH_ASSETS) / "fonts"};

  // Draws the first frame, so that text and pictures are in their caches (the steady state
  // every drawing benchmark measures); a screen that could not be built skips the benchmark.
  bool Ready(benchmark::State& state) {
    if (elements < 60) {
      state.SkipWithError("the sample screen could not be built");
      return false;
    }
    renderer.RenderScreen(*scene);
    return true;
  }
};

}  // namespace trivium::bench
