#pragma once
// A component that writes each lifecycle call into a journal the test owns, as
// "Awake Panel", "OnEnable Panel", ..., and runs optional hooks from Start and Update,
// so a test can watch the scene drive its components frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "core/routine.h"
#include "core/scene/component.h"
#include "core/scene/element.h"

namespace trivium::testing {

using Journal = std::vector<std::string>;

class LifecycleProbe final : public ComponentKind<"LifecycleProbe"> {
 public:
  explicit LifecycleProbe(Journal* journal = nullptr) : journal_(journal) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Operations(OperationTable& ops) override {
    ops.Add("Ping", [this] { ++pings; });
    ops.AddInt("Pick", [this](int i) { picked.push_back(i); });
    ops.AddFloat("SetLevel", [this](float f) { level = f; });
    ops.AddString("Rename", [this](const std::string& s) { renamed = s; });
  }

  void Ping() { ++pings; }

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  int updates = 0;
  int pings = 0;
  std::vector<int> picked;
  float level = 0;
  std::string renamed;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(std::string(what) + " " + GetElement().Name());
  }
  Journal* journal_;
};

// A routine that waits `seconds` of scaled time and then runs `then`.
inline Routine AfterSeconds(double seconds, std::function<void()> then) {
  co_await WaitSeconds{seconds};
  then();
}

}  // namespace trivium::testing
