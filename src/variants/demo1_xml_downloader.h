#pragma once
// A category button of the category-list game. It carries its category's settings (name,
// where the bank comes from, the keys of its progress) and starts a game of it when pressed.
#include <string>

#include "core/scene/component.h"
#include "quiz/download_mode.h"

namespace trivium {

class Demo1Controller;

class Demo1XmlDownloader final : public ComponentKind<"Demo1XmlDownloader"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  // Starts a game of this category. The button's click reaches it through the listener
  // added at start-up, not through a scene binding (which would find the first button's).
  void LoadXML();

  std::string Name;
  DownloadMode Mode = DownloadMode::Online;
  std::string OnlinePath;
  std::string OfflinePath;
  Element* PerformanceText = nullptr;  // optional
  std::string LevelPrefName;
  std::string AnswerPrefName;
  std::string ScorePrefName;
  bool ShuffleQuestions = true;

 private:
  ComponentRef<Demo1Controller> Controller;
  int listener_ = 0;  // the click listener added at start-up, 0 when none
};

}  // namespace trivium
