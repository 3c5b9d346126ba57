#pragma once
// The game controller both variants share: it shows a round (quiz/quiz_round.h, the state
// and rules of one game) on its views (quiz/quiz_views.h), deriving from both so the game's
// fields keep their names; it holds the tunables, starts up the scene, starts games,
// presents questions, runs the countdown, ends games and handles the in-game controls.
// Where the two games differ it reads the variant's rules (quiz/variant_rules.h), given at
// construction; a variant adds only what a value cannot say (its category screen, its
// profile page, its category records), so no block of the flow exists twice.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/test_method.h"
#include "core/routine.h"
#include "core/scene/component.h"
#include "core/scene/ui.h"
#include "core/tween.h"
#include "core/types.h"
#include "questions/velmora.h"
#include "quiz/download_mode.h"
#include "quiz/judgement.h"
#include "quiz/quiz_round.h"
#include "quiz/quiz_views.h"
#include "quiz/screen.h"
#include "quiz/variant_rules.h"

namespace trivium {

class BankJob;
class Download;
class Element;

class QuizController : public Component, public QuizRound, public QuizViews {
 public:
  explicit QuizController(const VariantRules& rules);
  ~QuizController() override;

  void Reflect(FieldVisitor& v) override;  // a variant adds its own fields after these
  void Start() override;                   // the start-up of the scene
  void Update() override;                  // score easing, then the Back key
  // The operations that the scene's buttons may call; a variant adds its own.
  void Operations(OperationTable& ops) override;

  // ---- Advertising settings -------------------------------------------------------
  std::string InterstitialAdUnitId = "INSERT_INTERSTITIAL_AD_UNIT_ID_HERE";
  // Only the variant that requests a banner has this in its scene fields.
  std::string BannerAdUnitId = "INSERT_BANNER_AD_UNIT_ID_HERE";
  int AdFrequency = 2;
  TestMethod TestMode = TestMethod::UseGoogleSampleAdUnit;
  std::string AdmobTestID;

  // ---- Tunables and media: the scene editor's values --------------------------------
  int TimeOut = 10;
  std::vector<SpritePtr> Avatars;
  SoundClipPtr CorrectSound;
  SoundClipPtr FailSound;
  SoundClipPtr TickingSound;
  Color CorrectColor{0.086f, 0.639f, 0.290f, 1};  // #16A34A
  Color FailColor{0.863f, 0.149f, 0.149f, 1};     // #DC2626
  bool EnablePausing = true;

  // ---- Work in flight ----------------------------------------------------------------
  RoutineHandle Timer;  // the live step of the countdown chain

  // ---- Game start and question presentation ---------------------------------------
  Routine LoadQuestions(std::string category);
  void PrepareNewGame();
  void ShuffleQuestions();
  void ShuffleAnswers();
  Routine NextQuestion();

  // ---- Countdown, judging, scoring ------------------------------------------------
  Routine UpdateTimer();
  void Answers(int ButtonIndex);
  void InputCorrect();
  void InputWrong(int ButtonPressed);
  void UpdateScore();
  void CaptureScreenshot();
  void ShowContinue();
  void Continue();
  void ReviewQuestion();
  void HideReview();
  void checkLives();

  // ---- Game over and in-game controls ---------------------------------------------
  void PauseGame();
  void ResumeGame();
  void CloseQuitPanel();
  void ForfeitGame();
  void MainMenu();

  // ---- Category screen and menu ---------------------------------------------------
  virtual void StartGame() = 0;
  void HideCategory();
  void ShowMainMenu();
  void ShowProfile();
  void ShowSettings();
  void SaveUsername();
  void ChangeAvatar();
  void ToggleSound();
  void ToggleVibration();
  void URL(const std::string& link);

  // ---- Downloaded banks and their pictures ----------------------------------------
  Routine DownlaodXML(std::string OnlineXML);
  Routine HybridMode(std::string OnlinePath, std::string OfflinePath);
  void CloseError();
  // One link of the picture pre-cache; each run starts the next, so the runs form a chain.
  Routine CacheImages();
  void RetryImageDownload();

  const VariantRules& Rules() const { return rules_; }
  // Length of the cross-fades between menu pages (fadeDuration).
  float FadeDuration() const { return rules_.fadeDuration; }

  // The path of the screenshot file of a name ("" when the scene has no screenshot camera).
  std::string ScreenshotPath(const std::string& name) const;

  // ---- What the feedback of the game screen observes --------------------------------
  const GameTally& Tally() const { return tally; }
  // True while a question is being put on screen (until its countdown starts).
  bool Presenting() const { return presentation_.Running(); }
  // Calls the listener at every judgement, in its frame, while the owner lives.
  void ListenToJudgements(const Component& owner, JudgementFeed::Listener listener);
  // The level and the count toward the next one, as stored for the game being played.
  int StoredLevel() const;
  int StoredCorrectAnswers() const;

 protected:
  enum class GameEnd { OutOfLives, AllAnswered };

  // PlayGame's shared tail: flags, loading graphic, the source routine, the interstitial.
  void BeginLoading(DownloadMode source, const std::string& onlinePath, const std::string& offlinePath);
  // Takes a decoded built-in bank into Questions; false (logged) when there is nothing to play.
  bool FillFromBuiltinBank(BankJob& job);
  // The load routines' last step: PrepareNewGame, after dealing a large bank on the worker.
  Routine OpenLoadedGame();
  // A new game on the questions in hand (Restart, Play again): a large shuffled bank is
  // dealt on the worker as a loaded one is, with the loading graphic up meanwhile.
  void DealNewGame();
  // Questions become `fresh`; a large previous bank is freed on the worker.
  void TakeQuestions(std::vector<Velmora> fresh);
  void ShowBankError();
  void ShowLoadingGraphic();  // the loading screen of a game on its way

  void StartNextQuestion();  // NextQuestion, keeping its handle
  // The steps of NextQuestion that take no time.
  enum class CachedPicture { Shown, Refetching, Failed };
  struct ShownAnswerSet {
    std::array<Element*, 4> buttons{};  // A to D of the set on screen, scaled in one by one
    FadeGroup* group = nullptr;         // its fade group, which takes input once the question opens
  };
  void CloseForPresentation();
  void DealAnswers(const Velmora& question);
  void ShowNoPicture();
  void ShowBuiltinPicture(const std::string& name);
  // Lets go of the picture shown before, here and on the views.
  void ReleaseCachedPicture();
  // Takes the cache file's picture as the worker decoded and fitted it: shown; a file that
  // is no picture deleted and fetched again; or failed (the caller shows the retry panel).
  CachedPicture TakeCachedPicture(std::optional<Bitmap> fitted, const std::string& link, const std::string& path);
  // Queues the pictures from the question on screen on, and starts the pre-cache.
  void RequeuePicturesFromScreen();
  void FillQuestionLabels(const Velmora& question);
  ShownAnswerSet ShowAnswerSet();
  void OpenQuestion(FadeGroup* group);
  void SetTimerText();
  void SetLives();
  void TimeOutQuestion();
  void EndGame(GameEnd form);
  void AdPacing();
  void ResetAnswerColors(bool withScreenshotCopies);
  void ScaleAllAnswerButtons(Vec3 scale);
  void ReadBackScreenshot();
  void StopSoundIfPlaying();
  void PlayClip(const SoundClipPtr& clip);
  void StopSound();
  void ShowAvatar(int avatarIndex);
  // Hides every screen but the menu (each only where the scene has it).
  void ShowMenuCanvasOnly();
  // The settings switches: the state on their label and colour (the sound one also pauses
  // or resumes all audio, the vibration one sets CanVibrate).
  void ShowSoundSwitch(bool on);
  void ShowVibrationSwitch(bool on);
  // Leaves the question work of an abandoned game: the countdown chain, the presentation and
  // the delayed screenshot and after-answer steps stop, and no mark of it stays behind.
  void AbandonQuestionWork();

  // Ad manager hand-offs, in one place.
  void HandTestModeToAds();
  void RequestInterstitialForGame();
  void CheckAdStatus();
  void RequestBannerAd(const std::string& bannerUnit);

  // The after-answer step, 0.5 s after the capture, as the variant's rules have it.
  void AfterAnswer();
  // The list game's after-answer step (Continue1): on to the next question or the end at once.
  void GoOnAfterAnswer();
  // The pre-cache of downloaded pictures.
  void StartCacheImages();

  // ---- What only a variant can do ----------------------------------------------------
  // Its profile page, from the store.
  virtual void UpdateProfile() = 0;
  // Start-up step 3: the category buttons or records present in the scene.
  virtual void CollectCategories() = 0;

  // The menu's operations (profile, settings, links), kept beside the pages they act on.
  void MenuOperations(OperationTable& ops);

 private:
  const VariantRules rules_;
  RoutineHandle presentation_;     // the NextQuestion of the question on screen
  RoutineHandle captureCall_;      // CaptureScreenshot, 0.5 s after a judgement
  RoutineHandle afterAnswerCall_;  // the after-answer step, 0.5 s after the capture
  // The running page fade: the page going out and the page coming in. A new page change
  // kills both first, so the menu ends as the last request left it.
  TweenHandle pageFadeOut_;
  TweenHandle pageFadeIn_;
  JudgementFeed judgements_;
  void BeginPageChange();
  // A page of the menu besides the home page: its element, fade group and top-bar button.
  struct MenuPageViews {
    Element* page;
    FadeGroup* group;
    Element* button;
  };
  // Fades the home page out and `page` in, with the top bar of a page (`other` stays away).
  void OpenMenuPage(const MenuPageViews& page, const MenuPageViews& other, const std::string& title);
  void FadePage(FadeGroup* group, float to, TweenHandle& handle, void (QuizController::*onDone)());
  void PageShownIn();
  void HomeShownIn();

  // The steps of the start-up.
  void ApplyStoredProfile();
  void ApplyStoredSettings();
  void ShowHomeScreen();
};

}  // namespace trivium
