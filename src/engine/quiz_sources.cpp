// Question banks that come from the web, and the pictures of such banks. This build plays
// the built-in banks; a category that asks for a download says so on the error panel.
#include <algorithm>

#include "engine/quiz_controller.h"
#include "engine/views.h"
#include "platform/host.h"
#include "platform/log.h"

namespace trivium {

using namespace views;

Routine QuizController::DownlaodXML(std::string OnlineXML) {
  GetHost().log.Error("cannot download the question bank \"" + OnlineXML + "\": downloaded banks are not available");
  ShowBankError();
  co_return;
}

Routine QuizController::HybridMode(std::string OnlinePath, std::string OfflinePath) {
  GetHost().log.Error("cannot download the question bank \"" + OnlinePath + "\" (built-in copy \"" + OfflinePath +
                      "\"): downloaded banks are not available");
  ShowBankError();
  co_return;
}

void QuizController::StartCacheImages() {
  GetHost().log.Error("the pictures of a downloaded bank cannot be cached: downloaded banks are not available");
}

void QuizController::RetryImageDownload() {
  const int at = QuestionOnScreen();
  if (at >= 0 && static_cast<std::size_t>(at) < Questions.size()) {
    const Velmora& question = Questions[static_cast<std::size_t>(at)];
    const bool faulty = HasPicture(question) &&
                        std::find(FaultyLinks.begin(), FaultyLinks.end(), *question.Image) != FaultyLinks.end();
    if (faulty && !SkipFaultyQuestion()) return;
  }
  if (CacheFailed) StartCacheImages();
  Hide(ImageErrorPanel);
  StartNextQuestion();
}

}  // namespace trivium
