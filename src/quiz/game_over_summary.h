#pragma once
// The game-over card celebrates: the points won count up from 0 beside the score, "New
// best!" shows when the stored high score was beaten, and a summary line gives the right
// answers of the questions judged, the accuracy and the best streak. The score texts of the
// card are never touched nor covered: the player reads the real score at once, and the count
// runs on an element of its own beside them, hidden when it ends.
#include "quiz/play_effect.h"

namespace trivium {

class Label;

class GameOverSummary final : public ComponentKind<"GameOverSummary", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

  Element* ScoreCountUp = nullptr;  // beside the score label; its first child counts
  std::string CountPrefix = "+";    // before the counted number
  Element* NewBest = nullptr;
  Element* Summary = nullptr;  // the summary line
  float CountSeconds = 1.2f;
  float PopSeconds = 0.35f;
  std::string RightWord = " right";
  std::string StreakWords = "best streak ";
  std::string Separator = "  \u00b7  ";

 private:
  void Finish();
  Label* count_ = nullptr;
  float target_ = 0;
  double start_ = -1;  // scaled time at which the card came up; negative when nothing runs
};

// "7 / 10 right  ·  70 %  ·  best streak 4" (the accuracy rounded, 0 % with nothing judged).
std::string SummaryLine(const GameTally& tally, const std::string& rightWord, const std::string& streakWords,
                        const std::string& separator);

}  // namespace trivium
