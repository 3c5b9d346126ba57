#pragma once
// A category record of the random-category game: the settings of one category, placed on
// an element of the scene. It has no behaviour; the controller finds the records at
// start-up and the roulette picks among them.
#include <string>

#include "core/scene/component.h"
#include "core/types.h"
#include "quiz/download_mode.h"

namespace trivium {

class Demo2XmlDownloader final : public ComponentKind<"Demo2XmlDownloader"> {
 public:
  void Reflect(FieldVisitor& v) override;

  std::string Name;
  SpritePtr CategoryImage;
  DownloadMode Mode = DownloadMode::Online;
  std::string OnlinePath;
  std::string OfflinePath;
  Element* PerformanceText = nullptr;  // every record has one: the profile page fills it
  std::string QuestionPref;
  std::string AnswerPref;
  std::string PerformancePref;
  bool ShuffleQuestions = true;
};

}  // namespace trivium
