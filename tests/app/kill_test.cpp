// The built game killed with SIGKILL at awkward moments, as a phone ends a game in the
// background: what the player earned or set up to the last whole frame is on disk, exactly.
// The game is driven through the runner's standard input; a reply to `state` means every
// frame before it has run. Skipped when trivium is not built.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/built_game.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One run of the game on the shipped category-list scene, fed a command at a time.
class GameProcess {
 public:
  GameProcess(const fs::path& program, const fs::path& dataDir) {
    int toGame[2], fromGame[2];
    if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toGame[0], 0);
      ::dup2(fromGame[1], 1);
      if (!std::freopen("/dev/null", "w", stderr)) ::_exit(126);
      ::close(toGame[1]);
      ::close(fromGame[0]);
      const std::string data = dataDir.string();
      const std::string scene = std::string(TRIVIUM_TEST_ASSETS) + "/scenes/category-list.json";
      ::execl(program.c_str(), program.c_str(), "--headless", "--data-dir", data.c_str(), "--scene", scene.c_str(),
              "--script", "-", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(toGame[0]);
    ::close(fromGame[1]);
    in_ = ::fdopen(toGame[1], "w");
    out_ = ::fdopen(fromGame[0], "r");
  }
  ~GameProcess() {
    Kill();
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
  }

  bool Running() const { return pid_ > 0 && in_ && out_; }

  void Send(const std::string& command) {
    std::fputs((command + "\n").c_str(), in_);
    std::fflush(in_);
  }

  // The controller's state, after every command sent before it has run.
  json State() {
    Send("state");
    char line[1 << 16];
    std::string text;
    while (std::fgets(line, sizeof line, out_)) {
      text += line;
      if (text.back() != '\n') continue;
      json parsed = json::parse(text, nullptr, false);
      text.clear();
      if (parsed.is_object() && parsed.contains("GameOver")) return parsed;
    }
    return json();
  }

  // SIGKILL: no exit handler, no save, nothing flushed by the game.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

class KilledGame : public BuiltGame {
 protected:
  KilledGame() : BuiltGame("kill") {}

  json OnDisk() const {
    std::ifstream in(dir / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
  }

  // Waits for the open question (its buttons grown in) and presses the right or a wrong one;
  // returns the state it answered.
  static json Answer(GameProcess& game, bool right) {
    json s = game.State();
    for (int i = 0; i < 100 && (s["Answered"] != false || s["GameOver"] != false); ++i) {
      game.Send("frames 6");
      s = game.State();
    }
    game.Send("wait 0.3");
    const int correct = s["CorrectAnswer"].get<int>();
    const int pressed = right ? correct : (correct == 0 ? 1 : 0);  // A and B are always there
    game.Send("key " + std::to_string(pressed + 1));
    return s;
  }
};

TEST_F(KilledGame, RightAfterTheGameOverTheNewHighScoreIsOnDiskExactlyAsEarned) {
  GameProcess game(program, dir);
  ASSERT_TRUE(game.Running());
  game.Send("click PlayButton");
  game.Send("click /CategoryCanvas/CategoryGroup/CategoryGeneral");
  Answer(game, true);
  json s;
  for (int lives = 5; lives > 0; --lives) Answer(game, false);
  for (int i = 0; i < 100; ++i) {
    s = game.State();
    if (s["GameOver"] == true) break;
    game.Send("frames 6");
  }
  ASSERT_EQ(s["GameOver"], true);
  const double earned = s["scoreCount"].get<double>();
  ASSERT_GT(earned, 0);
  game.Kill();

  json prefs = OnDisk();
  ASSERT_TRUE(prefs.is_object()) << "no store on disk after the kill";
  EXPECT_EQ(prefs["GeneralScore"].get<double>(), earned);
  EXPECT_EQ(prefs["GeneralCorrect"], 1);
}

TEST_F(KilledGame, RightAfterEachChoiceTheAvatarSoundAndVibrationAreOnDisk) {
  GameProcess game(program, dir);
  ASSERT_TRUE(game.Running());
  game.Send("click ProfileButton");
  game.Send("wait 0.5");
  game.Send("click ProfileAvatar");
  game.State();
  EXPECT_EQ(OnDisk()["Avatar"], 1) << "the avatar of the last frame";
  game.Send("click BackButton");
  game.Send("wait 0.5");
  game.Send("click SettingsButton");
  game.Send("wait 0.5");
  game.Send("click SoundButton");
  game.Send("click VibrateButton");
  game.State();
  game.Kill();
  json prefs = OnDisk();
  EXPECT_EQ(prefs["Avatar"], 1);
  EXPECT_EQ(prefs["Sound"], 0);
  EXPECT_EQ(prefs["Vibration"], 0);
}

}  // namespace
}  // namespace trivium

namespace trivium {
namespace {

json ModesFile(const fs::path& dir) {
  std::ifstream in(dir / "modes.json");
  std::stringstream text;
  text << in.rdbuf();
  json file = json::parse(text.str(), nullptr, false);
  if (!file.is_object() || !file.contains("practice")) return json::array();
  return json::parse(file["practice"].get<std::string>(), nullptr, false);
}

// Waits for the modes' question to open and presses its right answer.
void PractiseRight(GameProcess& game) {
  json s = game.State();
  for (int i = 0; i < 100 && s["ModesController"]["open"] != true; ++i) {
    game.Send("frames 6");
    s = game.State();
  }
  game.Send("key " + std::to_string(s["ModesController"]["rightButton"].get<int>() + 1));
}

using KilledModes = KilledGame;

TEST_F(KilledModes, ThePracticeDeckHoldsExactlyTheMissedQuestionsAcrossKillsAndEmptiesAsTheyAreLearned) {
  std::vector<std::string> missed, known;
  {
    GameProcess game(program, dir);
    ASSERT_TRUE(game.Running());
    game.Send("click PlayButton");
    game.Send("click /CategoryCanvas/CategoryGroup/CategoryGeneral");
    for (const bool right : {false, true, false}) {
      const json s = Answer(game, right);
      (right ? known : missed).push_back(s["AnswersAvailable"][s["CorrectAnswer"].get<int>()].get<std::string>());
    }
    game.State();  // every frame before it has run
    game.Kill();
  }
  json deck = ModesFile(dir);
  ASSERT_EQ(deck.size(), 2u) << deck;
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(deck[i]["answer"], missed[i]);
    EXPECT_EQ(deck[i]["category"], "General Knowledge");
    EXPECT_EQ(deck[i]["learned"], 0);
    EXPECT_NE(deck[i]["answer"], known[0]) << "the question answered right is not in the deck";
  }

  // Practice: each card right once, then a kill; each right again after the restart.
  for (int round = 1; round <= 2; ++round) {
    GameProcess game(program, dir);
    ASSERT_TRUE(game.Running());
    game.Send("click PracticeButton");
    game.Send("click @StartPractice");
    PractiseRight(game);
    game.Send("wait 1.2");
    PractiseRight(game);
    game.State();
    game.Kill();
    deck = ModesFile(dir);
    if (round == 1) {
      ASSERT_EQ(deck.size(), 2u) << deck;
      EXPECT_EQ(deck[0]["learned"], 1);
      EXPECT_EQ(deck[1]["learned"], 1);
    }
  }
  EXPECT_TRUE(deck.empty()) << deck;
}

}  // namespace
}  // namespace trivium
