// Starting a game and putting each question on the screen.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "core/bitmap_fit.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/scene/element.h"
#include "core/services/download.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/image.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "core/services/resources.h"
#include "core/services/worker.h"
#include "core/tween.h"
#include "questions/picture_cache.h"
#include "questions/velmora_container.h"
#include "questions/web_link.h"
#include "quiz/bank_job.h"
#include "quiz/number_format.h"
#include "quiz/question_deal.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

void QuizController::BeginLoading(DownloadMode source, const std::string& onlinePath, const std::string& offlinePath) {
  ShowLoadingGraphic();

  Scheduler& scheduler = GetHost().scheduler;
  switch (source) {
    case DownloadMode::Offline: scheduler.Start(this, LoadQuestions(offlinePath)); break;
    case DownloadMode::Online: scheduler.Start(this, DownlaodXML(onlinePath)); break;
    case DownloadMode::Hybrid: scheduler.Start(this, HybridMode(onlinePath, offlinePath)); break;
  }

  RequestInterstitialForGame();
}

bool QuizController::FillFromBuiltinBank(BankJob& job) {
  Host& host = GetHost();
  auto bank = job.Take(host.log);
  // A bank that cannot be read or holds no question cannot start a game: the category
  // screen says so instead of opening an empty game screen.
  if (!bank || bank->Quizes.empty()) {
    host.log.Error("question bank \"" + job.Name() + "\" has no question to play");
    return false;
  }
  TakeQuestions(std::move(bank->Quizes));
  return true;
}

void QuizController::ShowLoadingGraphic() {
  EnterScreen(Screen::Loading);
  Hide(CategoryGroup);
  if (Loading) {
    Show(Loading);
    if (auto* anim = Get<Animation>(Loading)) anim->Play();
  }
}

void QuizController::ShowBankError() {
  StopAndHide(Loading);
  if (ErrorPanel) {
    Show(ErrorPanel);
  } else {
    // Without an error panel the category screen is the way back.
    Show(CategoryGroup);
    EnterScreen(Screen::Categories);
  }
}

Routine QuizController::LoadQuestions(std::string category) {
  Host& host = GetHost();
  // Reading the text and decoding it into questions (a tenth of a second for 100,000 of
  // them) run on the worker during the second of waiting, so the loading graphic keeps
  // moving; the frame at the end of the second waits for what is left of the decode. A
  // bank that cannot be played says so as soon as its decode is done.
  const double started = host.clock.Time();
  std::shared_ptr<BankJob> job = BankJob::Builtin(host, category);
  const WaitUntil decodedOrDue{
      [raw = job.get(), &clock = host.clock, started] { return raw->Done() || clock.Reached(started + 1); }};
  co_await decodedOrDue;
  const WaitUntil decoded{[raw = job.get()] { return raw->DoneWaitingInFrame(); }};
  co_await decoded;
  if (!FillFromBuiltinBank(*job)) {
    ShowBankError();
    co_return;
  }
  OnlineMode = false;
  if (const double left = 1.0 - (host.clock.Time() - started); left > GameClock::kEpsilon) co_await WaitSeconds{left};
  host.scheduler.Start(this, OpenLoadedGame());
}

// From this many questions on, shuffling or freeing a bank would take a frame of its own
// (100,000 questions: 25-40 ms in a debug build), so that work runs on the worker.
constexpr std::size_t kLargeBank = 10000;

void QuizController::TakeQuestions(std::vector<Velmora> fresh) {
  std::vector<Velmora> previous = std::exchange(Questions, std::move(fresh));
  // Freeing 100,000 questions is a frame's work of its own (8 ms optimised, 40 ms in a
  // debug build); the worker lets go of them instead.
  if (previous.size() >= kLargeBank) {
    (void)GetHost().worker.Run([old = std::make_shared<std::vector<Velmora>>(std::move(previous))] {});
  }
}

// The draws are made here, in the frame PrepareNewGame would make them in and in the same
// order, so the game dealt is the one the in-frame shuffle deals; the swaps run on the
// worker, and this frame waits for them, so the game opens in the frame it is due in.
Routine QuizController::OpenLoadedGame() {
  Host& host = GetHost();
  if (RandomOrder && Questions.size() >= kLargeBank) {
    std::shared_ptr<QuestionDeal> deal = QuestionDeal::Start(host.worker, host.random, std::move(Questions));
    Questions.clear();
    const WaitUntil swapped{[raw = deal.get()] { return raw->DoneWaitingInFrame(); }};
    co_await swapped;
    Questions = deal->Take();
    index = static_cast<int>(Questions.size());  // where the in-frame shuffle leaves it
    questionsDealt = true;
  }
  PrepareNewGame();
}

void QuizController::DealNewGame() {
  if (!RandomOrder || Questions.size() < kLargeBank) {
    PrepareNewGame();  // a frame's shuffle at most
    return;
  }
  // The questions go to the worker for their swaps and the press's frame waits for them,
  // so the new game opens in this same frame. Should they take longer than a frame can
  // wait, the old game's screen cannot stay up meanwhile: it is put away and the loading
  // graphic stands in, as for a game being loaded.
  AbandonQuestionWork();
  GetHost().clock.SetTimeScale(1);  // a paused game stopped the clock; the graphic moves
  Hide(GameCanvas);
  Hide(ScreenshotCanvas);
  Hide(PauseCanvas);
  Hide(GameOverCanvas);
  Hide(QuitPanel);
  Hide(ErrorPanel);
  Show(CategoryCanvas);
  ShowLoadingGraphic();
  GetHost().scheduler.Start(this, OpenLoadedGame());
}

void QuizController::PrepareNewGame() {
  Host& host = GetHost();
  AbandonQuestionWork();

  host.clock.SetTimeScale(1);
  StopAndHide(Loading);

  // Lives, score, the shuffle, the first question and the stored high score.
  Begin(host.prefs, host.random);
  if (auto* fill = Get<Picture>(LifeFill)) fill->fillAmount = 1;
  SetText(LivesText, std::to_string(AvailableLives));
  Hide(VideoAdPanel);
  SetText(ScoreText, Prefix + "0");

  ResetAnswerColors(rules_.resetsScreenshotMarksOnPrepare);

  Hide(MenuCanvas);
  Hide(CategoryCanvas);
  Hide(GameOverCanvas);
  Hide(PauseCanvas);
  Show(GameCanvas);
  Show(ScreenshotCanvas);
  if (rules_.namesCategoryWhenGameOpens) SetText(CurrentCategoryText, tempCatName);

  EnterScreen(Screen::Question);
  ResetCountdown();
  SetTimerText();
  Show(TimerText);
  Hide(QuitPanel);

  Hide(LongBarAnswers);
  Hide(ShortBarAnswers);
  ScaleAllAnswerButtons({0, 0, 0});

  StartNextQuestion();

  if (OnlineMode) {
    ImageLinks.clear();
    FaultyLinks.clear();
    for (const auto& q : Questions) {
      if (HasPicture(q)) ImageLinks.push_back(*q.Image);
    }
    StartCacheImages();
  }
}

void QuizController::ShuffleQuestions() { QuizRound::ShuffleQuestions(GetHost().random); }

void QuizController::ShuffleAnswers() { QuizRound::ShuffleAnswers(GetHost().random); }

void QuizController::SetTimerText() { SetText(TimerText, FormatCountdown(TimeLeft)); }

// A question goes on screen in steps: the screen is cleared and closed, the choices dealt,
// the picture obtained (for a downloaded bank by waiting for its cache file), the labels
// filled, the answer set shown and its buttons scaled in one by one; then it opens.
Routine QuizController::NextQuestion() {
  Host& host = GetHost();
  const int at = QuestionOnScreen();
  if (at < 0 || static_cast<std::size_t>(at) >= Questions.size()) {
    host.log.Error("no question to show at position " + std::to_string(at));
    co_return;
  }
  // A copy: a restart may reshuffle the list while this routine waits.
  const Velmora question = Questions[static_cast<std::size_t>(at)];

  CloseForPresentation();
  DealAnswers(question);

  if (!HasPicture(question)) {
    ShowNoPicture();
  } else if (!OnlineMode) {
    ShowBuiltinPicture(*question.Image);
  } else {
    // A downloaded bank: the picture comes from its cache file, which the pre-cache writes.
    const std::string path = PictureCacheFile(host.files.TemporaryCachePath(), *question.Image);
    for (;;) {
      if (host.files.Exists(path)) {
        auto load = host.downloads.Get(LocalFileAddress(path));
        // A named awaitable: GCC 12 destroys a temporary one twice when the loop goes round.
        const WaitUntil loaded{[raw = load.get()] { return raw->Finished(); }};
        co_await loaded;
        if (load->Error()) {
          Show(ImageErrorPanel);
          co_return;
        }
        ReleaseCachedPicture();
        // Decoded and fitted to the picture box on the worker. The question goes on in the
        // frame its file is loaded in, so that frame waits for the decode: on a machine
        // whose worker is behind, the frame is longer, never a different one. The bytes go
        // as a copy: the load stays on this thread.
        const ScreenRect box = ImageDispay ? ImageDispay->UnscaledWorldRect() : ScreenRect{};
        auto fitted = std::make_shared<std::optional<Bitmap>>();
        std::shared_ptr<const WorkerJob> fit =
            host.worker.Run([fitted, bytes = load->Bytes(), &images = host.images,
                             w = static_cast<int>(std::ceil(box.w)), h = static_cast<int>(std::ceil(box.h))] {
              // Kept at the size the picture box draws it, so a large picture costs what the
              // screen shows of it and no more.
              if (auto decoded = images.Decode(bytes)) *fitted = FitWithin(std::move(decoded).Value(), w, h);
            });
        load->Discard();
        const WaitUntil fitDone{[raw = fit.get()] { return WaitInFrame(*raw); }};
        co_await fitDone;
        const CachedPicture taken = TakeCachedPicture(std::move(*fitted), *question.Image, path);
        if (taken == CachedPicture::Failed) {
          Show(ImageErrorPanel);
          co_return;
        }
        if (taken == CachedPicture::Refetching) continue;
        break;
      }
      Show(ImageLoadingAnimation);
      if (auto* anim = Get<Animation>(ImageLoadingAnimation)) anim->Play();
      int countdown = TimeOut;
      while (!host.files.Exists(path)) {
        co_await WaitSeconds{1};
        if (--countdown <= 0) {
          StopAndHide(ImageLoadingAnimation);
          Show(ImageErrorPanel);
          co_return;
        }
        if (ImageLinks.empty()) RequeuePicturesFromScreen();
      }
    }
  }

  StopAndHide(ImageLoadingAnimation);
  FillQuestionLabels(question);
  const ShownAnswerSet shown = ShowAnswerSet();

  for (std::size_t k = 0; k < 4; ++k) {
    if (shown.buttons[k]) host.tweens.Scale(*shown.buttons[k], {1, 1, 1}, 0.25);
    if (k < 3) co_await WaitSeconds{0.1};
  }

  StopSoundIfPlaying();
  OpenQuestion(shown.group);
}

void QuizController::CloseForPresentation() {
  // The question is appearing: no set takes input and nothing is judged until it opens with
  // its own right answer. A first question comes after a set left taking input (the scene's
  // start, a game left in mid-question), so both sets are closed here, not only at a
  // judgement.
  Answered = true;
  for (Element* set : {LongBarAnswers, ShortBarAnswers}) {
    if (auto* group = Get<FadeGroup>(set)) group->interactable = false;
  }

  CheckAdStatus();

  Hide(ImageErrorPanel);
  Hide(QuestionDisplay);
  Hide(ImageDispay);
  if (auto* picture = Get<Picture>(ImageDispay)) picture->color.a = 0;
  Hide(ContinueButton);
  Hide(ReviewButton);
  Hide(ReviewPanel);
}

void QuizController::DealAnswers(const Velmora& question) { Deal(question, GetHost().random); }

void QuizController::ShowNoPicture() {
  TextOnly = true;
  if (auto* picture = Get<Picture>(ImageDispay)) picture->picture = nullptr;
}

void QuizController::ShowBuiltinPicture(const std::string& name) {
  SpritePtr shown = GetHost().resources.LoadPicture("Images/" + name);
  // Decoded on the worker and kept at the size the picture box draws it: a picture near
  // the size cap takes longer than a frame to decode, and to resample. The box fades in
  // from transparent and stays empty until the pixels are there (a capture of the
  // screenshot copy waits for them).
  const ScreenRect box = ImageDispay ? ImageDispay->UnscaledWorldRect() : ScreenRect{};
  if (shown) {
    shown->DecodeOn(GetHost().worker, static_cast<int>(std::ceil(box.w)), static_cast<int>(std::ceil(box.h)));
  }
  if (auto* picture = Get<Picture>(ImageDispay)) picture->picture = shown;
  if (auto* pictureSc = Get<Picture>(ImageDispaySc)) pictureSc->picture = shown;
  TextOnly = false;
}

void QuizController::ReleaseCachedPicture() {
  // The previous question's picture goes first, also from the views that show it, so that
  // no more than one decoded picture is ever held.
  curTex.reset();
  curSprite.reset();
  if (auto* picture = Get<Picture>(ImageDispay)) picture->picture = nullptr;
  if (auto* pictureSc = Get<Picture>(ImageDispaySc)) pictureSc->picture = nullptr;
}

QuizController::CachedPicture QuizController::TakeCachedPicture(std::optional<Bitmap> fitted, const std::string& link,
                                                                const std::string& path) {
  Host& host = GetHost();
  if (!fitted) {
    host.log.Warning("Unsupported Image file found. Retrying...");
    if (auto deleted = host.files.Delete(path); !deleted) {
      // The file would be found and refused again at every look: the question is given up
      // as faulty, and the retry button skips it.
      host.log.Error("cannot delete the cache file of the picture \"" + LinkForLog(link) +
                     "\": " + deleted.ErrorText());
      FaultyLinks.push_back(link);
      CacheFailed = true;
      return CachedPicture::Failed;
    }
    ImageLinks.push_back(link);
    StartCacheImages();
    return CachedPicture::Refetching;
  }
  auto bitmap = std::make_shared<Bitmap>(std::move(*fitted));
  curTex = bitmap;
  curSprite = PictureOfBitmap(bitmap, link);
  if (auto* picture = Get<Picture>(ImageDispay)) picture->picture = curSprite;
  if (auto* pictureSc = Get<Picture>(ImageDispaySc)) pictureSc->picture = curSprite;
  TextOnly = false;
  return CachedPicture::Shown;
}

void QuizController::RequeuePicturesFromScreen() {
  for (std::size_t i = static_cast<std::size_t>(QuestionOnScreen()); i < Questions.size(); ++i) {
    if (HasPicture(Questions[i])) ImageLinks.push_back(*Questions[i].Image);
  }
  StartCacheImages();
}

void QuizController::FillQuestionLabels(const Velmora& question) {
  // Each button that has an entry gets its text on both sets and their copies.
  const std::size_t n = AnswersAvailable.size();
  const auto live = AnswerLabelPairs(false);
  const auto copies = AnswerLabelPairs(true);
  for (std::size_t k = 0; k < 4 && k < n; ++k) {
    const std::string text = AnswersAvailable[k].Choices.value_or("");
    for (int set = 0; set < 2; ++set) {
      SetText((*live[k])[set], text);
      SetText((*copies[k])[set], text);
    }
  }

  Show(QuestionDisplay);
  SetText(QuestionDisplay, question.Question.value_or(""));
  SetText(QuestionDisplaySc, question.Question.value_or(""));
}

QuizController::ShownAnswerSet QuizController::ShowAnswerSet() {
  // The text-only set for a question without a picture, else the picture set, each with its
  // screenshot copy; the other set and its copy go.
  Element* const set = TextOnly ? LongBarAnswers : ShortBarAnswers;
  Element* const setSc = TextOnly ? LongBarAnswersSc : ShortBarAnswersSc;
  auto copyButton = [](Element* parent, std::size_t i) { return parent ? parent->Child(i) : nullptr; };
  ShownAnswerSet shown;
  shown.buttons = AnswerButtons(TextOnly);
  const std::array<Element*, 4> copies = {copyButton(setSc, 0), copyButton(setSc, 1),
                                          TextOnly ? LongBarScC : ShortBarScC, TextOnly ? LongBarScD : ShortBarScD};
  shown.group = Get<FadeGroup>(set);
  if (TextOnly) {
    Show(LongBarAnswers);
    Show(LongBarAnswersSc);
    Hide(ShortBarAnswers);
    Hide(ShortBarAnswersSc);
    Hide(ImageDispay);
    Hide(ImageDispaySc);
  } else {
    Hide(LongBarAnswers);
    Hide(LongBarAnswersSc);
    Show(ShortBarAnswers);
    Show(ShortBarAnswersSc);
    Show(ImageDispaySc);
    Show(ImageDispay);
    if (auto* picture = Get<Picture>(ImageDispay)) GetHost().tweens.FadeAlpha(*picture, 1, 1);
  }

  // A button without an entry is hidden, so a short question never shows an old answer.
  const std::size_t n = AnswersAvailable.size();
  for (std::size_t k = 0; k < 4; ++k) {
    const bool used = k < n;
    if (shown.buttons[k]) shown.buttons[k]->SetActive(used);
    if (copies[k]) copies[k]->SetActive(used);
  }
  return shown;
}

void QuizController::OpenQuestion(FadeGroup* group) {
  // The right button among those shown, found before the set takes input and the countdown
  // starts: a countdown of zero seconds times out inside its first step and must mark this
  // question's answer. A question that marks no shown choice right has no right button (-1).
  Open();

  // Open: the set takes presses and one countdown runs. A chain still waiting from an earlier
  // question would count this one down a second time, so it goes first.
  if (group) group->interactable = true;
  Timer.Stop();
  Timer = GetHost().scheduler.Start(this, UpdateTimer());
}

}  // namespace trivium
