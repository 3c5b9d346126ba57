/*
 * Each judgement compares the stored level with the one last seen and, when a right answer raised
 * it, pops the banner in. Update then scales the banner, hides it after Seconds or at game over,
 * and refreshes the remembered level while a question is being presented.
 */
#include "quiz/level_up_banner.h"

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/views.h"

namespace trivium {

void LevelUpBanner::Reflect(FieldVisitor& v) {
  v.Float("Seconds", Seconds, FieldRole::Editor, {0.1f, 10});
  v.Float("PopSeconds", PopSeconds, FieldRole::Editor, {0.01f, 2});
  v.String("Format", Format);
  v.SoundRef("Jingle", Jingle);
}

void LevelUpBanner::Start() {
  PlayEffect::Start();
  banner_ = GetElement().Child(0);
  views::Hide(banner_);
}

void LevelUpBanner::OnJudged(const Judgement& judgement) {
  QuizController* c = Controller();
  if (!c) return;
  const int level = c->StoredLevel();
  // The level before this judgement is the one the previous frames saw.
  const int before = level_;
  level_ = level;
  // A remembered level of 0 means none was seen yet, so there is nothing to compare with and no
  // banner.
  if (judgement.kind != JudgementKind::Right || before <= 0 || level <= before || !banner_) return;
  std::string text = Format;
  if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(level));
  if (Element* label = banner_->Child(0)) views::SetText(label, text);
  start_ = Now();
  views::Show(banner_);
  if (auto* player = GetElement().Get<SoundPlayer>(); player && Jingle) player->PlayOneShot(Jingle);
  // Sets the starting scale of about 0.6 in this very frame, in place of the one the last pop-in
  // left.
  Update();
}

void LevelUpBanner::Update() {
  QuizController* c = Controller();
  if (!c) return;
  // While a question is put on screen the stored level is the one the caption shows.
  if (c->Presenting()) level_ = c->StoredLevel();
  if (start_ < 0 || !banner_) return;
  const double now = Now();
  if (c->GameOver || EffectProgress(now, start_, Seconds) >= 1) {
    start_ = -1;
    views::Hide(banner_);
    return;
  }
  const float s = PopScale(now, start_, PopSeconds);
  banner_->scale = {s, s, 1};
}

}  // namespace trivium
