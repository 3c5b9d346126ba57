// One question from its countdown to the move on: the countdown and its ticking warning,
// judging a press or a time-out, the marks, score, level and lives, the screenshot and
// the after-answer step, the review panel, and checkLives.
#include <array>

#include "core/log.h"
#include "core/scene/element.h"
#include "core/services/device.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/image.h"
#include "core/services/prefs.h"
#include "quiz/answer_mark.h"
#include "quiz/cam_screenshot.h"
#include "quiz/number_format.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

Routine QuizController::UpdateTimer() {
  if (Answered) {
    ticking = false;
    co_return;
  }
  if (!TimeIsUp()) {
    if (GameOver) co_return;
    co_await WaitSeconds{1};
    if (Answered || GameOver) {
      if (ticking) StopSound();
      ticking = false;
      co_return;
    }
    const bool tickingStarts = CountSecond();
    SetTimerText();
    if (tickingStarts) {
      StopSound();
      PlayClip(TickingSound);
    }
    // The next step runs its first part now, so the time-out comes in the frame in which
    // the label reaches 0''.
    Timer = GetHost().scheduler.Start(this, UpdateTimer());
    co_return;
  }
  if (GameOver) co_return;
  TimeOutQuestion();
  ticking = false;
}

void QuizController::TimeOutQuestion() {
  Host& host = GetHost();
  FadeGroup* longSet = Get<FadeGroup>(LongBarAnswers);
  FadeGroup* shortSet = Get<FadeGroup>(ShortBarAnswers);
  if (rules_.timeOutLocksBothSets) {
    if (longSet) longSet->interactable = false;
    if (shortSet) shortSet->interactable = false;
  } else if (FadeGroup* active = TextOnly ? longSet : shortSet) {
    active->interactable = false;
  }
  const Judgement& judgement = JudgeTimeOut(host.prefs);

  StopSound();
  PlayClip(FailSound);
  if (CanVibrate) host.device.Vibrate();

  InputCorrect();
  SetLives();
  captureCall_ = host.scheduler.Invoke(this, &QuizController::CaptureScreenshot, 0.5);
  judgements_.Publish(judgement);
}

void QuizController::Answers(int ButtonIndex) {
  // Only the open question takes a press; its set stops taking input below, so a second
  // press never reaches here from the screen.
  if (!CanJudge()) return;
  Host& host = GetHost();
  if (auto* set = Get<FadeGroup>(TextOnly ? LongBarAnswers : ShortBarAnswers)) set->interactable = false;

  // The round judges, scores and takes the life; the screen then shows it.
  const Judgement& judgement = JudgePress(ButtonIndex, host.prefs);
  StopSoundIfPlaying();
  if (judgement.kind == JudgementKind::Right) {
    PlayClip(CorrectSound);
    InputCorrect();
  } else {
    PlayClip(FailSound);
    if (CanVibrate) host.device.Vibrate();
    InputWrong(ButtonIndex);
    InputCorrect();
    SetLives();
  }
  captureCall_ = host.scheduler.Invoke(this, &QuizController::CaptureScreenshot, 0.5);
  judgements_.Publish(judgement);
}

namespace {

// Colours the button in the set on screen and its twin in the screenshot copy, so the captured
// picture carries the same marks. Index 0 of a label pair belongs to the text-only set, index 1 to
// the picture set.
void Mark(QuizController& c, int k, const Color& color) {
  if (k < 0 || k > 3) return;  // no such button: nothing is marked
  const auto button = static_cast<std::size_t>(k);
  const std::size_t set = c.TextOnly ? 0 : 1;
  SetButtonColor((*c.AnswerLabelPairs(false)[button])[set], color);
  SetButtonColor((*c.AnswerLabelPairs(true)[button])[set], color);
}

}  // namespace

void QuizController::InputCorrect() { Mark(*this, CorrectAnswer, CorrectColor); }

void QuizController::InputWrong(int ButtonPressed) { Mark(*this, ButtonPressed, FailColor); }

void QuizController::SetLives() {
  if (auto* fill = Get<Picture>(LifeFill)) {
    fill->fillAmount = LifeFraction();
  }
  SetText(LivesText, std::to_string(AvailableLives));
}

void QuizController::UpdateScore() { SetText(ScoreText, Prefix + FormatCeil(score)); }

// The timer label stays hidden until Continue shows it again. The after-answer step is scheduled
// even without a camera, since the game could not move on otherwise.
void QuizController::CaptureScreenshot() {
  Hide(TimerText);
  if (CamScreenshot* camera = CamScreenshot::Instance()) camera->CaptureScreenshot(ScreenshotName);
  afterAnswerCall_ = GetHost().scheduler.Invoke(this, &QuizController::AfterAnswer, 0.5);
}

std::string QuizController::ScreenshotPath(const std::string& name) const {
  return ScreenshotFilePath(GetHost().files.TemporaryCachePath(), name);
}

void QuizController::ReadBackScreenshot() {
  Host& host = GetHost();
  // The capture encodes and writes off the frame; its file must be whole before it is read.
  if (CamScreenshot* camera = CamScreenshot::Instance()) camera->FinishWrites();
  auto bytes = host.files.ReadAllBytes(ScreenshotPath(ScreenshotName));
  if (!bytes) {
    host.log.Error("cannot read the screenshot of the answered question: " + bytes.ErrorText());
    return;
  }
  ImageBytes = std::move(bytes.Value());
  ImagePixels = nullptr;
  if (CamScreenshot* camera = CamScreenshot::Instance()) ImagePixels = camera->WrittenPixels(ScreenshotName);
  ScreenshotTexture.reset();
  ScreenshotSp.reset();
  if (auto* view = Get<Picture>(ScreenshotView)) view->picture = nullptr;
}

void QuizController::AfterAnswer() {
  switch (rules_.afterAnswer) {
    case AfterAnswerStep::GoOnAtOnce: GoOnAfterAnswer(); break;
    case AfterAnswerStep::OfferContinue: ShowContinue(); break;
  }
}

void QuizController::GoOnAfterAnswer() {
  // The buttons go to scale 0 before the next question starts scaling them in, so that
  // its first button grows from nothing like the others rather than staying at full size.
  ScaleAllAnswerButtons({0, 0, 0});
  checkLives();
  ResetCountdown();
  SetTimerText();
  Show(TimerText);
  Hide(ReviewButton);
  ResetAnswerColors(true);
  ReadBackScreenshot();
}

void QuizController::ShowContinue() {
  if (ContinueButton) Show(ContinueButton->Parent());
  Show(ContinueButton);
  Show(ReviewButton);
  Hide(LongBarAnswers);
  Hide(ShortBarAnswers);
  ScaleAllAnswerButtons({0, 0, 0});
  ResetAnswerColors(true);
  if (CamScreenshot* camera = CamScreenshot::Instance()) camera->CaptureScreenshot(ShareImageName);
  ReadBackScreenshot();
  lastJudgement.offer = true;
  judgements_.Publish(lastJudgement);
}

void QuizController::Continue() {
  // Continue goes on from a judged question only; the button shows only then.
  if (!Answered || GameOver) return;
  checkLives();
  ResetCountdown();
  SetTimerText();
  Show(TimerText);
}

void QuizController::ReviewQuestion() {
  Hide(ContinueButton);
  Hide(ReviewButton);
  Show(ReviewPanel);
  auto* view = Get<Picture>(ScreenshotView);
  if (!view || view->picture) return;  // decoded once per question
  // The capture that wrote the file still holds its pixels: the same bytes the file
  // decodes to, without the decode.
  std::shared_ptr<const Bitmap> bitmap = ImagePixels;
  if (!bitmap) {
    auto decoded = GetHost().images.Decode(ImageBytes);
    if (!decoded) {
      GetHost().log.Error("cannot show the screenshot of the answered question: " + decoded.ErrorText());
      return;
    }
    bitmap = std::make_shared<Bitmap>(std::move(decoded.Value()));
  }
  ScreenshotTexture = bitmap;
  ScreenshotSp = PictureOfBitmap(bitmap, ScreenshotName);
  view->picture = ScreenshotSp;
}

void QuizController::HideReview() {
  Show(ContinueButton);
  Show(ReviewButton);
  Hide(ReviewPanel);
}

void QuizController::checkLives() {
  switch (MoveOn()) {
    case RoundStep::NextQuestion: StartNextQuestion(); break;
    case RoundStep::OutOfLives: EndGame(GameEnd::OutOfLives); break;
    case RoundStep::AllAnswered: EndGame(GameEnd::AllAnswered); break;
  }
  if (GameOver) AdPacing();
}

void QuizController::ListenToJudgements(const Component& owner, JudgementFeed::Listener listener) {
  judgements_.Listen(owner.AliveToken(), std::move(listener));
}

int QuizController::StoredLevel() const { return QuizRound::StoredLevel(GetHost().prefs); }

int QuizController::StoredCorrectAnswers() const { return QuizRound::StoredCorrectAnswers(GetHost().prefs); }

// Presenting reads this handle and AbandonQuestionWork stops the routine through it.
void QuizController::StartNextQuestion() { presentation_ = GetHost().scheduler.Start(this, NextQuestion()); }

void QuizController::ResetAnswerColors(bool withScreenshotCopies) {
  const auto whiten = [](const std::array<std::array<Label*, 2>*, 4>& pairs) {
    for (auto* labels : pairs) {
      for (Label* label : *labels) SetButtonColor(label, Color::White());
    }
  };
  whiten(AnswerLabelPairs(false));
  if (withScreenshotCopies) whiten(AnswerLabelPairs(true));
  // The random game captures the unmarked question in this very frame.
  AnswerMark::RefreshAll(GetScene());
}

void QuizController::ScaleAllAnswerButtons(Vec3 scale) {
  for (bool textOnly : {true, false}) {
    for (Element* bar : AnswerButtons(textOnly)) SetScale(bar, scale);
  }
}

void QuizController::StopSoundIfPlaying() {
  if (SoundFX && SoundFX->IsPlaying()) SoundFX->Stop();
}

void QuizController::StopSound() {
  if (SoundFX) SoundFX->Stop();
}

void QuizController::PlayClip(const SoundClipPtr& clip) {
  if (SoundFX && clip) SoundFX->PlayOneShot(clip);
}

}  // namespace trivium
