/*
 * Links a category button to the game: a click listener added at start-up passes the button's
 * settings to the scene's controller, which begins loading the bank. Start both looks up the
 * controller and registers the listener, and OnDestroy removes it again.
 */
#include "variants/demo1_xml_downloader.h"

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "quiz/views.h"
#include "variants/demo1_controller.h"

namespace trivium {

void Demo1XmlDownloader::Reflect(FieldVisitor& v) {
  v.String("Name", Name);
  // The visitor works on an int, so the mode is copied out and written back; without the
  // write-back a changed value would be lost.
  int mode = static_cast<int>(Mode);
  v.Enum("Mode", mode, kDownloadModeNames);
  Mode = static_cast<DownloadMode>(mode);
  v.String("OnlinePath", OnlinePath);
  v.String("OfflinePath", OfflinePath);
  views::ViewCarrying<Label>(v, "PerformanceText", PerformanceText, ViewNeed::Optional);
  v.String("LevelPrefName", LevelPrefName);
  v.String("AnswerPrefName", AnswerPrefName);
  v.String("ScorePrefName", ScorePrefName);
  v.Bool("ShuffleQuestions", ShuffleQuestions);
}

void Demo1XmlDownloader::Start() {
  Controller = GetScene().FindAny<Demo1Controller>();
  auto* button = GetElement().Get<Button>();
  if (!button) {
    GetHost().log.Error("category button " + GetElement().Path() + " has no Button to listen to");
    return;
  }
  listener_ = button->AddListener([this] { LoadXML(); });
}

void Demo1XmlDownloader::OnDestroy() {
  // Zero means Start found no Button or the listener is already removed, so a repeated call does
  // nothing.
  if (listener_ == 0) return;
  if (auto* button = GetElement().Get<Button>()) button->RemoveListener(listener_);
  listener_ = 0;
}

void Demo1XmlDownloader::LoadXML() {
  Demo1Controller* controller = Controller.Get();
  if (!controller) {
    GetHost().log.Error("category button " + GetElement().Path() + " finds no Demo1Controller in the scene");
    return;
  }
  // PlayGame has its own source numbers, so the enum is not cast: Offline goes as 2. The path a
  // mode doesn't use is passed empty, even if set.
  switch (Mode) {
    case DownloadMode::Online:
      controller->PlayGame(Name, OnlinePath, "", 1, LevelPrefName, AnswerPrefName, ScorePrefName, ShuffleQuestions);
      break;
    case DownloadMode::Offline:
      controller->PlayGame(Name, "", OfflinePath, 2, LevelPrefName, AnswerPrefName, ScorePrefName, ShuffleQuestions);
      break;
    case DownloadMode::Hybrid:
      controller->PlayGame(Name, OnlinePath, OfflinePath, 3, LevelPrefName, AnswerPrefName, ScorePrefName,
                           ShuffleQuestions);
      break;
  }
}

}  // namespace trivium
