#pragma once
// Downloaded banks on the simulation host: the shipped scenes, with one category switched
// to a download the test scripts (body, error, delay or a silent server), and picture links
// answered with real PNG bytes or with an error page. Frames are counted from the frame of
// the press that started the download, so each timing rule is checked to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "list_game_fixture.h"
#include "questions/cache_name.h"
#include "questions/picture_cache.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium::testing_game {

inline const std::string kBankUrl = "http://quiz.test/banks/general.xml";
inline const std::string kHtml = "<!DOCTYPE html><html><body>Moved</body></html>";

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::string PictureLink(int k) { return "http://quiz.test/Images/pic" + std::to_string(k) + ".png"; }

// n picture questions "P1".."Pn" whose pictures are PictureLink(1..n).
inline std::vector<QuestionSpec> PictureQuestions(int n) {
  std::vector<QuestionSpec> out;
  for (int k = 1; k <= n; ++k) {
    const std::string s = std::to_string(k);
    out.push_back({"P" + s, {"R" + s, "W" + s + "a", "W" + s + "b", "W" + s + "c"}, PictureLink(k)});
  }
  return out;
}

inline sim::Response Body(std::string body, double delay = 0) {
  sim::Response r;
  r.body = std::move(body);
  r.delaySeconds = delay;
  return r;
}
inline sim::Response Failure(std::string error = "HTTP 500", double delay = 0) {
  sim::Response r;
  r.error = std::move(error);
  r.delaySeconds = delay;
  return r;
}
inline sim::Response Silent() {
  sim::Response r;
  r.never = true;
  return r;
}

// Frame bookkeeping shared by both games' fixtures.
struct FrameClock {
  sim::SimHost& sim;
  std::uint64_t start = 0;
  void Mark() { start = sim.Frame(); }
  std::uint64_t Since() const { return sim.Frame() - start; }
  // Steps until `frames` frames have passed since the mark.
  void StepTo(std::uint64_t frames) {
    ASSERT_LE(Since(), frames) << "already past frame " << frames;
    while (Since() < frames) sim.Step();
  }
};

inline std::string CacheFileOf(sim::SimHost& sim, const std::string& link) {
  return PictureCacheFile(sim.files->TemporaryCachePath(), link);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline int Count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The category-list game with its General button turned into a downloaded category.
class OnlineListGame : public ListGame {
 public:
  OnlineListGame() { SetBank("general", TextQuestions(6)); }

  void MakeGeneral(DownloadMode mode, const std::string& address = kBankUrl) {
    Demo1XmlDownloader& general = Category("General");
    general.Mode = mode;
    general.OnlinePath = address;
    general.ShuffleQuestions = false;
  }

  // Home page, category screen, then the press on General; frames count from that press.
  void PressGeneral() {
    sim.Click("PlayButton");
    sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
    clock.Mark();
  }

  // A downloaded game of `questions` whose pictures answer at once, open at its first question.
  void StartDownloadedGame(const std::vector<QuestionSpec>& questions, int pictureWidth = 64) {
    for (const auto& q : questions) {
      if (q.image.size() >= 2) sim.downloads.ScriptBytes(q.image, sim::MakePng(pictureWidth, 48));
    }
    sim.downloads.Script(kBankUrl, Body(BankXml(questions)));
    Load();
    MakeGeneral(DownloadMode::Online);
    PressGeneral();
    sim.StepUntil([&] { return Shown("GameCanvas"); }, 5);
  }

  bool Started() { return Shown("GameCanvas") && !controller->GameOver; }
  bool ErrorShown() { return Shown("ErrorPanel"); }

  FrameClock clock{sim};
};

// The random-category game: the roulette is made to land on record 1, which the test turns
// into a downloaded category.
class OnlineRandomGame : public GameFixture<Demo2Controller> {
 public:
  OnlineRandomGame() { SetBank("science", TextQuestions(4)); }

  Demo2Controller& Load() { return LoadGame(TRIVIUM_TEST_ASSETS "/scenes/random-category.json"); }

  Demo2XmlDownloader& Picked() { return *controller->GameCategories.at(1); }

  void MakePicked(DownloadMode mode, const std::string& address = kBankUrl) {
    Picked().Mode = mode;
    Picked().OnlinePath = address;
    Picked().ShuffleQuestions = false;
  }

  // Home page, category screen, a spin that lands on record 1, then the play button.
  void SpinAndPlay() {
    sim.Click("HomePlayButton");
    sim.random.Queue({1});
    sim.Click("PickButton");
    sim.StepUntil([&] { return Shown("PlayButton"); }, 10);
    ASSERT_EQ(controller->r, 1);
    sim.Click("PlayButton");
    clock.Mark();
  }

  FrameClock clock{sim};
};

}  // namespace trivium::testing_game
