// What the game adds never lies over a view of the game that is on screen: both games are
// played through every screen, frame by frame, with the app's own additions (the save
// notice, the share toast) up, and CoverCheck looks at every frame drawn.
#include <gtest/gtest.h>

#include "app/party_panel.h"
#include "app/save_notice.h"
#include "app/share_toast.h"
#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "cover_check.h"
#include "game/demo2_fixture.h"
#include "game/list_game_fixture.h"
#include "game/online_fixture.h"
#include "party/party_host.h"
#include "quiz/quiz_controller.h"

namespace trivium {
namespace {

using cover::CoverCheck;
using testing_game::kSecond;
using testing_game::QuestionSpec;

// Text-only questions and questions with a built-in picture, in turn.
std::vector<QuestionSpec> MixedQuestions(int n) {
  std::vector<QuestionSpec> out = testing_game::TextQuestions(n);
  for (std::size_t i = 1; i < out.size(); i += 2) out[i].image = "flags/france";
  return out;
}

// A party host whose server never starts: the panel's pages are what is looked at here.
class NoPartyHost final : public party::PartyHost {
 public:
  Result<std::string> Open(party::PartyReach) override { return MakeError("no server in this test"); }
  void Close() override {}
  bool Running() const override { return false; }
  std::string JoinAddress() const override { return {}; }
};

// What the app adds to the scene it runs, in the order the desktop adds them: the share
// toast (shown when a test says), the party's buttons and panel, and the notice that
// progress cannot be saved (shown all along here, so it is checked on every screen).
struct AppAdditions {
  explicit AppAdditions(Scene& scene)
      : toast(ShareToast::AddTo(scene)),
        party(PartyPanel::AddTo(scene, partyHost)),
        notice(SaveNotice::AddTo(scene, [] { return true; })) {}
  NoPartyHost partyHost;
  ShareToast& toast;
  PartyPanel* party;
  SaveNotice& notice;
};

// The home page's own additions: the party's panel (hosting, then joining) and a mode's page,
// each opened by a press and closed again.
void VisitHomeAdditions(sim::SimHost& sim) {
  for (const char* open : {"HostPartyButton", "JoinPartyButton"}) {
    sim.Click(open);
    sim.Step(kSecond);
    sim.PressKey(Key::Back);
    sim.Step(kSecond);
  }
  sim.Click("DailyButton");
  sim.Step(kSecond);
  sim.Click("ModesBackButton");
  sim.Step(kSecond);
}

// The menu's profile and settings pages and back, each left to finish its cross-fade.
void VisitMenuPages(sim::SimHost& sim) {
  for (const char* page : {"ProfileButton", "SettingsButton"}) {
    sim.Step(kSecond);
    sim.Click(page);
    sim.Step(kSecond);
    if (std::string(page) == "SettingsButton") sim.Click("SoundButton");
    sim.Click("BackButton");
  }
  sim.Step(kSecond);
}

// During a question: the pause screen, then the quit panel (pausing switched off for one
// Back), each closed again.
void PauseThenQuitPanel(sim::SimHost& sim, QuizController& controller) {
  sim.Click("PauseButton");
  sim.Step(kSecond);
  sim.Click("ResumeButton");
  controller.EnablePausing = false;
  sim.PressKey(Key::Back);
  sim.Step(kSecond);
  sim.Click("KeepPlayingButton");
  controller.EnablePausing = true;
}

class ListGameCovers : public testing_game::ListGame {
 public:
  void ExpectNothingCovered(const CoverCheck& check) {
    EXPECT_TRUE(check.Covers().empty()) << check.Covers().size() << " additions over the game's views:\n"
                                        << check.Report();
  }
  // The menu's pages cross-fade: this waits the fade out.
  void Settle() { sim.Step(kSecond); }
  void AnswerRightly() {
    WaitUntilPressable();
    PressRight();
    WaitForOpenQuestion();
  }
};

TEST_F(ListGameCovers, NoAdditionLiesOverAShownViewThroughAWholeListGame) {
  SetBank("general", MixedQuestions(6));
  SetBank("science", testing_game::TextQuestions(3));
  Load([](Demo1Controller& c) { c.LivesCount = 3; });
  // One right answer short of level 2, so the level-up shows.
  sim.prefs.SetInt(Category("General").AnswerPrefName, 9);
  // A category whose download fails, for the error panel.
  Category("Science").Mode = DownloadMode::Online;
  Category("Science").OnlinePath = "http://127.0.0.1:9/banks/science.xml";
  sim.downloads.Script(Category("Science").OnlinePath,
                       {.delaySeconds = 0.5, .body = std::nullopt, .error = "connection refused"});
  AppAdditions app(sim.CurrentScene());
  CoverCheck check(sim);
  Category("General").ShuffleQuestions = false;

  VisitMenuPages(sim);
  VisitHomeAdditions(sim);

  // The category screen, a download that fails, and back.
  sim.Click("PlayButton");
  Settle();
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryScience");
  sim.StepUntil([&] { return Shown("ErrorPanel"); }, 30);
  Settle();
  sim.Click("ErrorBackButton");
  Settle();

  // A game: right answers in a row (the streak, the points, the level-up), a wrong one, a
  // pause, the quit panel, a time-out, and the end with every question answered.
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
  WaitForOpenQuestion();
  AnswerRightly();
  AnswerRightly();
  AnswerRightly();
  WaitUntilPressable();
  PauseThenQuitPanel(sim, *controller);
  sim.StepUntil([&] { return controller->Answered; }, 20);  // the time runs out, on a picture
  WaitForOpenQuestion();
  WaitUntilPressable();
  PressWrong();
  WaitForOpenQuestion();
  WaitUntilPressable();
  PressRight();
  sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 10);
  sim.StepSeconds(3);  // the count-up and the summary

  // Again, out of lives this time, then back to the menu.
  sim.Click("RestartButton");
  WaitForOpenQuestion();
  for (int i = 0; i < 3; ++i) {
    WaitUntilPressable();
    PressWrong();
    sim.StepUntil([&] { return Shown("GameOverCanvas") || (!controller->Answered && controller->Timer.Running()); },
                  10);
  }
  ASSERT_TRUE(Shown("GameOverCanvas"));
  sim.StepSeconds(3);
  sim.Click("MenuButton");
  Settle();

  ExpectNothingCovered(check);
  // The check saw the screens it was meant to: a view of each.
  for (const std::string view :
       {"/MenuCanvas/Homepage/PlayButton", "/MenuCanvas/ProfilePage/Username", "/MenuCanvas/SettingsPage",
        "/CategoryCanvas/CategoryGroup/CategoryGeneral", "/GameCanvas/QuestionCard/QuestionDisplay",
        "/GameCanvas/ImageDispay", "/GameCanvas/LongBarAnswers/LongA", "/GameCanvas/ShortBarAnswers/ShortA/Label",
        "/GameOverCanvas/GameOverCard/FinalScore", "/GameOverCanvas/GameOverCard/CurHighscore"}) {
    EXPECT_TRUE(check.viewsSeen.count(view)) << view << " was never on screen";
  }
  EXPECT_GT(check.framesUnderAPage, 4 * kSecond);  // the party's panel and the mode's page
}

// A downloaded category's waits: the category screen's loading graphic while the bank comes,
// then a picture whose server fails until the player retries (its loading graphic, then its
// error panel), then the game to its end.
class DownloadedGameCovers : public testing_game::OnlineListGame {};

TEST_F(DownloadedGameCovers, NoAdditionLiesOverAShownViewWhileAGameWaitsForItsDownloads) {
  const std::vector<QuestionSpec> questions = testing_game::PictureQuestions(2);
  sim.downloads.Script(testing_game::kBankUrl, testing_game::Body(testing_game::BankXml(questions), 2));
  sim.downloads.Script(testing_game::PictureLink(1), testing_game::Failure());
  sim.downloads.ScriptBytes(testing_game::PictureLink(2), sim::MakePng(64, 48));
  Load([](Demo1Controller& c) { c.TimeOut = 5; });
  MakeGeneral(DownloadMode::Online);
  AppAdditions app(sim.CurrentScene());
  CoverCheck check(sim);

  PressGeneral();
  sim.StepUntil([&] { return Shown("ImageErrorPanel"); }, 30);
  sim.Step(kSecond);
  sim.downloads.ScriptBytes(testing_game::PictureLink(1), sim::MakePng(64, 48));  // the server is back
  sim.Click("@RetryImageDownload");
  WaitForOpenQuestion();
  WaitUntilPressable();
  PressRight();
  WaitForOpenQuestion();
  WaitUntilPressable();
  PressWrong();
  sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 10);
  sim.StepSeconds(3);

  EXPECT_TRUE(check.Covers().empty()) << check.Covers().size() << " additions over the game's views:\n"
                                      << check.Report();
  for (const std::string view : {"/CategoryCanvas/Loading", "/GameCanvas/ImageLoadingAnimation",
                                 "/GameCanvas/ImageErrorPanel", "/GameCanvas/ImageDispay"}) {
    EXPECT_TRUE(check.viewsSeen.count(view)) << view << " was never on screen";
  }
}

class RandomGameCovers : public testing_game::RandomGame {
 public:
  void Settle() { sim.Step(kSecond); }
  void Answer(bool right) {
    AnswerAndWaitForOffer(right);
    Settle();
  }
};

TEST_F(RandomGameCovers, NoAdditionLiesOverAShownViewThroughAWholeRandomGame) {
  SetAllBanks(MixedQuestions(8));
  Load(6, [](Demo2Controller& c) { c.LivesCount = 3; });
  AppAdditions app(sim.CurrentScene());
  CoverCheck check(sim);

  VisitMenuPages(sim);  // the profile shows the level and its progress
  VisitHomeAdditions(sim);

  // The roulette: the wheel turns while the names and pictures go by, then lands.
  OpenCategories();
  Settle();
  SpinAndPick();
  Settle();
  sim.Click("@PlayGame");
  WaitForOpenQuestion();
  WaitUntilPressable();

  // Right answers in a row, with a look at the review and a share from it; the share's
  // message is still up when the player goes on.
  Answer(true);
  sim.Click("@ReviewQuestion");
  Settle();
  sim.Click("@ShareQuestion");
  app.toast.Show("The question's picture was saved to your Pictures folder");
  sim.Step(kSecond / 2);
  ContinueToNext();
  sim.Step(kSecond);
  Answer(true);
  ContinueToNext();
  Answer(true);
  ContinueToNext();
  // A pause, the quit panel, and a time-out.
  PauseThenQuitPanel(sim, *controller);
  sim.StepUntil([&] { return controller->Answered; }, 20);
  WaitForOffer();
  Settle();
  ContinueToNext();
  // Wrong answers to the end of the game.
  for (int i = 0; i < 3 && !controller->GameOver; ++i) {
    Press(AnyWrong());
    sim.StepUntil([&] { return Shown("ContinueButton") || Shown("GameOverCanvas"); }, 5);
    Settle();
    if (!Shown("ContinueButton")) continue;
    sim.Click("@Continue");  // the last life gone, this ends the game
    sim.StepUntil([&] { return Shown("GameOverCanvas") || (!controller->Answered && !controller->GameOver); }, 5);
    WaitUntilPressable();
  }
  ASSERT_TRUE(Shown("GameOverCanvas"));
  sim.StepSeconds(3);
  sim.Click("MenuButton");
  Settle();

  EXPECT_TRUE(check.Covers().empty()) << check.Covers().size() << " additions over the game's views:\n"
                                      << check.Report();
  for (const std::string view :
       {"/MenuCanvas/ProfilePage/LevelText", "/MenuCanvas/ProfilePage/ProgressBar",
        "/CategoryCanvas/CategoryGroup/PickCaption/CategoryName",
        "/CategoryCanvas/CategoryGroup/PickCaption/CategoryDisplay", "/CategoryCanvas/CategoryGroup/PlayButton",
        "/GameCanvas/ContinueButton", "/GameCanvas/ReviewPanel/ScreenshotFrame/ScreenshotView",
        "/GameCanvas/ImageDispay", "/GameOverCanvas/GameOverCard/FinalScore"}) {
    EXPECT_TRUE(check.viewsSeen.count(view)) << view << " was never on screen";
  }
}

}  // namespace
}  // namespace trivium
