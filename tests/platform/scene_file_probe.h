/*
 * Reflect gives a visitor each field's name together with a reference to the member, so the same
 * list serves for filling the probe from a file and for reading it back. Operations turns calls
 * made by name into plain counters and lists that a test compares afterwards. ProbeRegistry puts
 * the probe beside the engine's own kinds: its factory builds one and gives it the test's counter
 * before the scene can awake it.
 */
#pragma once
// A component with one field of every kind the scene files know, and a few operations, for
// the loader's tests. Awake counts into a number the test owns, so a test can tell whether
// a scene that failed to load ever started.
#include <array>
#include <string>
#include <vector>

#include "core/scene/component.h"
#include "core/scene/element.h"
#include "core/scene/registry.h"
#include "core/scene/ui.h"

namespace trivium::testing {

enum class ProbeMode { Online, Offline, Hybrid };
// Mode is an int that indexes this array, so the names must stand in the enum's order: 2 is Hybrid
// in both.
inline constexpr std::array<const char*, 3> kProbeModeNames{"Online", "Offline", "Hybrid"};

class ProbeController final : public ComponentKind<"ProbeController"> {
 public:
  void Reflect(FieldVisitor& v) override {
    v.Int("Lives", Lives, FieldRole::Editor, {0, 10});
    v.Float("Delay", Delay, FieldRole::Editor, {0, 5});
    v.Bool("Shuffle", Shuffle);
    v.String("Name", Name);
    v.StringList("Captions", Captions);
    v.ColorValue("Tint", Tint);
    v.Vector3("Grow", Grow);
    v.Enum("Mode", Mode, kProbeModeNames);
    v.PictureRef("Flag", Flag);
    v.PictureList("Avatars", Avatars);
    v.SoundRef("Ding", Ding);
    v.View("Screen", Screen, ViewNeed::Required);
    v.View(
        "Title", Title, ViewNeed::Optional, [](const Element& e) { return e.Get<Label>() != nullptr; }, "label");
    v.View("ErrorPanel", ErrorPanel, ViewNeed::Optional);
    v.Int("Score", Score, FieldRole::State);
  }

  void Operations(OperationTable& ops) override {
    // The handlers capture this, so they may be called only while the probe lives.
    ops.Add("StartGame", [this] { ++starts; });
    ops.AddInt("Answers", [this](int i) { answers.push_back(i); });
    ops.AddFloat("SetVolume", [this](float f) { volume = f; });
    ops.AddString("URL", [this](const std::string& s) { links.push_back(s); });
  }

  void Awake() override {
    if (awakeCount) ++*awakeCount;
  }

  int Lives = 3;
  float Delay = 0.5f;
  bool Shuffle = false;
  std::string Name = "probe";
  std::vector<std::string> Captions;
  Color Tint = Color::White();
  Vec3 Grow{1, 1, 1};
  int Mode = 1;
  SpritePtr Flag;
  std::vector<SpritePtr> Avatars;
  SoundClipPtr Ding;
  Element* Screen = nullptr;
  Element* Title = nullptr;
  Element* ErrorPanel = nullptr;
  int Score = 0;

  int starts = 0;
  std::vector<int> answers;
  float volume = 0;
  std::vector<std::string> links;
  int* awakeCount = nullptr;
};

inline ComponentRegistry ProbeRegistry(int* awakeCount = nullptr) {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  // The pointer is copied into the factory and on into each probe, so the number it points to must
  // outlive every Awake.
  registry.Register("ProbeController", [awakeCount] {
    auto probe = std::make_unique<ProbeController>();
    probe->awakeCount = awakeCount;
    return probe;
  });
  return registry;
}

}  // namespace trivium::testing
