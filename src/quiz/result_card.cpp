/*
 * Shows a card with the verdict on the judged question, the right answer, the points and, if there
 * is room, an explanation. Start finds the card's parts, OnJudged fills in their texts and
 * colours, and Update reads the controller's state to decide whether the card is up and where it
 * stands. Filling and showing are separate steps, so a judgement alone does not bring the card up.
 */
#include "quiz/result_card.h"

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/number_format.h"
#include "quiz/views.h"

namespace trivium {

namespace {

// Searches depth first, the root included. An element with the right name but no Label gives null,
// and the search then goes on among its siblings, not its children.
Label* LabelNamed(Element* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root->Get<Label>();
  for (const auto& child : root->Children()) {
    if (Label* l = LabelNamed(child.get(), name)) return l;
  }
  return nullptr;
}

}  // namespace

void ResultCard::Reflect(FieldVisitor& v) {
  v.String("RightTitle", RightTitle);
  v.String("WrongTitle", WrongTitle);
  v.String("TimeOutTitle", TimeOutTitle);
  v.String("AnswerPrefix", AnswerPrefix);
  v.String("PointsFormat", PointsFormat);
  v.String("NoPoints", NoPoints);
  v.ColorValue("RightColor", RightColor);
  v.ColorValue("WrongColor", WrongColor);
  v.ColorValue("TimeOutColor", TimeOutColor);
  v.Float("TextTop", TextTop, FieldRole::Editor, {0, 1920});
  v.Float("PictureTop", PictureTop, FieldRole::Editor, {0, 1920});
  v.Float("ExplanationHeight", ExplanationHeight, FieldRole::Editor, {0, 1920});
}

void ResultCard::Start() {
  PlayEffect::Start();
  card_ = GetElement().Child(0);
  title_ = LabelNamed(card_, "ResultTitle");
  answer_ = LabelNamed(card_, "ResultAnswer");
  points_ = LabelNamed(card_, "ResultPoints");
  stripe_ = card_ ? card_->FindChild("ResultStripe") : nullptr;
  explanation_ = card_ ? card_->FindChild("ResultExplanation") : nullptr;
  // The height is taken once, before Update ever stretches the card, so that later sizes start
  // from the scene's own value.
  if (card_) height_ = card_->layout.sizeDelta.y;
  views::Hide(explanation_);
  views::Hide(card_);
}

void ResultCard::OnJudged(const Judgement& j) {
  const bool right = j.kind == JudgementKind::Right;
  views::SetText(title_, right ? RightTitle : j.kind == JudgementKind::Wrong ? WrongTitle : TimeOutTitle);
  const Color& tone = right ? RightColor : j.kind == JudgementKind::Wrong ? WrongColor : TimeOutColor;
  if (title_) title_->color = tone;
  if (auto* stripe = views::Get<Picture>(stripe_)) stripe->color = tone;
  views::SetText(answer_, AnswerPrefix + j.rightAnswer);
  // PointsFormat is appended as it stands, after the plus sign and the number; it is not a pattern
  // to fill in.
  views::SetText(points_, right ? "+" + FormatWhole(j.points) + PointsFormat : NoPoints);
  explained_ = !j.explanation.empty();
  views::SetText(explanation_, j.explanation);
}

// Runs the check at once, so the card need not wait for the next regular Update.
void ResultCard::OnOffered(const Judgement&) { Update(); }

void ResultCard::Update() {
  QuizController* c = Controller();
  if (!c || !card_) return;
  // The offer stands from the after-answer step until the next question or the end: the
  // answer sets are hidden and the continue button or the review panel is up.
  const bool offered = c->Answered && !c->GameOver && !views::Shown(c->LongBarAnswers) &&
                       !views::Shown(c->ShortBarAnswers) &&
                       (views::Shown(c->ContinueButton) || views::Shown(c->ReviewPanel));
  if (offered) {
    // The tops are distances downwards, hence the sign: a top of 300 puts the card at y = -300.
    card_->layout.anchoredPosition.y = -(c->TextOnly ? TextTop : PictureTop);
    // Below a picture there is no room for more without covering the continue button.
    const bool explain = explained_ && c->TextOnly && explanation_;
    // Computed from the stored height, so repeated calls do not add up: 400 with an
    // ExplanationHeight of 200 gives 600 each time, and 400 again without an explanation.
    if (height_ >= 0) card_->layout.sizeDelta.y = height_ + (explain ? ExplanationHeight : 0);
    if (explanation_) explanation_->SetActive(explain);
  }
  // Comes last, so the card is already placed and sized when it appears.
  card_->SetActive(offered);
}

}  // namespace trivium
