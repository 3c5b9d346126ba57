#pragma once
// A plain description of one category of the random-category game, in the same terms as
// its record. The game itself reads the records.
#include <string>

#include "core/types.h"
#include "quiz/download_mode.h"

namespace trivium {

struct Demo2CategoryFormatClass {
  std::string CategoryName = "New";
  SpritePtr CategoryImage;
  DownloadMode Mode = DownloadMode::Online;
  std::string OnlinePath;
  std::string OfflinePath;
  std::string QuestionPref;
  std::string AnswerPref;
  std::string PerformancePref;
  bool ShuffleQuestions = true;
};

}  // namespace trivium
