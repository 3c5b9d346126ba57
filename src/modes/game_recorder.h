#pragma once
// Keeps what the modes need of the two games as they are played: each question answered
// wrong or timed out joins the practice deck, and each game that ends goes into the record
// of its category (games, questions, right answers, score, the best run of right answers).
// It only watches the game's controller and writes to the modes' own store.
#include "core/scene/component.h"
#include "quiz/judgement.h"

namespace trivium {

class ModesController;
class QuizController;

class GameRecorder final : public ComponentKind<"GameRecorder"> {
 public:
  void Start() override;
  void Update() override;

 private:
  QuizController* Controller() const;
  ModesController* Modes() const;
  void OnJudged(const Judgement& judgement);
  std::string Category() const;

  mutable ComponentRef<QuizController> controller_;
  mutable ComponentRef<ModesController> modes_;
  bool listening_ = false;
  bool onGameOver_ = false;  // the game-over panel was up in the last frame
};

}  // namespace trivium
