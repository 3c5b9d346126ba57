#include "quiz/level_progress.h"

#include <algorithm>
#include <string>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/level_rule.h"
#include "quiz/views.h"

namespace trivium {

void LevelProgress::Reflect(FieldVisitor& v) {
  v.View("Caption", Caption, ViewNeed::Optional);
  v.String("Prefix", Prefix);
}

void LevelProgress::Start() {
  PlayEffect::Start();
  bar_ = GetElement().Get<Picture>();
}

void LevelProgress::Update() {
  QuizController* c = Controller();
  if (!c) return;
  // The store holds the level of the game being played in both variants (the random game
  // keeps one for all categories, and reads it only when it scores).
  const int level = std::max(1, c->StoredLevel());
  const int correct = std::max(0, c->StoredCorrectAnswers());
  if (bar_)
    bar_->fillAmount =
        std::clamp(static_cast<float>(correct) / static_cast<float>(RightAnswersToPassLevel(level)), 0.0f, 1.0f);
  views::SetText(Caption, Prefix + std::to_string(level));
}

}  // namespace trivium
