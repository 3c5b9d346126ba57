/*
 * Hands each setting of a category record to a field visitor under its own name.
 */
#include "variants/demo2_xml_downloader.h"

#include "core/scene/ui.h"
#include "quiz/views.h"

namespace trivium {

void Demo2XmlDownloader::Reflect(FieldVisitor& v) {
  v.String("Name", Name);
  v.PictureRef("CategoryImage", CategoryImage);
  // The visitor takes an int, so the mode goes out as one and is cast back, which carries a
  // changed value into the field.
  int mode = static_cast<int>(Mode);
  v.Enum("Mode", mode, kDownloadModeNames);
  Mode = static_cast<DownloadMode>(mode);
  v.String("OnlinePath", OnlinePath);
  v.String("OfflinePath", OfflinePath);
  views::ViewCarrying<Label>(v, "PerformanceText", PerformanceText);
  v.String("QuestionPref", QuestionPref);
  v.String("AnswerPref", AnswerPref);
  v.String("PerformancePref", PerformancePref);
  v.Bool("ShuffleQuestions", ShuffleQuestions);
}

}  // namespace trivium
