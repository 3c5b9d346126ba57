#pragma once
// A plain description of one category of the category-list game, with the same settings
// as its button. The game itself reads them from the buttons.
#include <string>

#include "core/types.h"
#include "quiz/download_mode.h"

namespace trivium {

struct Demo1CategoryFormatClass {
  std::string CategoryName = "New";
  SpritePtr CategoryImage;
  DownloadMode Mode = DownloadMode::Online;
  std::string OnlinePath;
  std::string OfflinePath;
  std::string LevelPrefName;
  std::string AnswerPrefName;
  std::string ScorePrefName;
  bool ShuffleQuestions = true;
};

}  // namespace trivium
