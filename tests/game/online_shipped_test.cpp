// The shipped downloaded categories: where they point, that the default run still plays
// the hybrid one with no bank server, and that the downloadable banks match the built-in
// copies and link only to pictures the bank server (assets/ served as it stands) has.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo2_fixture.h"
#include "online_fixture.h"
#include "questions/text_reader.h"
#include "questions/velmora_container.h"

namespace trivium::testing_game {
namespace {

// No trailing slash: the tests append paths that start with one, and cut links back to asset paths
// by dropping this length plus one for the slash.
const std::string kServer = "http://127.0.0.1:8642";

// A file that cannot be opened yields an empty string instead of a failure. Binary mode keeps
// picture bytes unchanged, since this reads PNG files as well as XML.
std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(TRIVIUM_TEST_ASSETS) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Built-in and online banks both go through the parser for downloaded ones, so their questions can
// be compared field by field. A bank that does not parse marks the test failed, and the empty list
// lets the caller carry on.
std::vector<Velmora> ReadBank(const std::string& relative, Log& log) {
  TextReader reader(ReadAsset(relative), relative);
  auto bank = VelmoraContainer::DownloadedXML(reader, log);
  EXPECT_TRUE(bank.has_value()) << relative;
  return bank ? bank->Quizes : std::vector<Velmora>{};
}

using ShippedOnline = OnlineListGame;

TEST_F(ShippedOnline, TheListGameOffersTwoHybridCategoriesOnTheLocalBankServer) {
  Load();
  Demo1XmlDownloader& capitals = *E("/CategoryCanvas/CategoryGroup/CategoryWorldCapitals").Get<Demo1XmlDownloader>();
  EXPECT_EQ(capitals.Mode, DownloadMode::Hybrid);
  EXPECT_EQ(capitals.OnlinePath, kServer + "/banks/online/capitals.xml");
  EXPECT_EQ(capitals.OfflinePath, "banks/capitals");
  Demo1XmlDownloader& extra = *E("/CategoryCanvas/CategoryGroup/CategoryScienceExtra").Get<Demo1XmlDownloader>();
  EXPECT_EQ(extra.Mode, DownloadMode::Hybrid);
  EXPECT_EQ(extra.OnlinePath, kServer + "/banks/online/science_extra.xml");
  EXPECT_EQ(extra.OfflinePath, "banks/science_extra");
  // Their own progress keys, shown on the profile page.
  EXPECT_EQ(capitals.LevelPrefName, "WorldCapitalsLevel");
  EXPECT_NE(capitals.PerformanceText, nullptr);
  EXPECT_NE(extra.PerformanceText, nullptr);
}

TEST_F(ShippedOnline, WithoutABankServerEveryTilePlays) {
  for (const char* stem :
       {"general", "science", "history", "geography", "sport", "flags", "capitals", "science_extra"}) {
    sim.resources.AddText(std::string("banks/") + stem, ReadAsset(std::string("banks/") + stem + ".xml"));
  }
  Load();
  sim.Click("PlayButton");
  std::vector<Demo1XmlDownloader*> tiles = controller->GameCategories;
  ASSERT_EQ(tiles.size(), 16u);
  // The eight on the first screen, the two downloaded ones among them; the others lie
  // below the banner until the screen is scrolled, and read their banks as General does.
  tiles.resize(8);
  for (Demo1XmlDownloader* tile : tiles) {
    SCOPED_TRACE(tile->Name);
    sim.Click(tile->GetElement().Path());
    clock.Mark();
    clock.StepTo(2 * kSecond);  // nothing answers: the error at the first poll, the game a second later
    EXPECT_TRUE(Started());
    EXPECT_FALSE(Shown("ErrorPanel"));
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_EQ(Text("CurrentCategoryText"), tile->Name);
    sim.Click("PauseButton");
    sim.Click("ForfeitButton");
    sim.Click("PlayButton");
  }
}

using ShippedRandomOnline = RandomGame;

TEST_F(ShippedRandomOnline, WithoutABankServerTheRandomGamesDownloadedCategoriesPlayTheirBuiltInCopies) {
  SetAllBanks(TextQuestions(3));
  Load(8);
  for (int record : {6, 7}) {
    SCOPED_TRACE(NameOf(record));
    EXPECT_EQ(Record(record).Mode, DownloadMode::Hybrid);
    OpenCategories();
    controller->r = record;  // where the roulette would have landed
    controller->PlayGame();
    // Either outcome ends the wait, so an unexpected error panel is reported by the checks below
    // without using up the limit.
    sim.StepUntil([&] { return Shown("GameCanvas") || Shown("ErrorPanel"); }, 5);
    EXPECT_TRUE(Shown("GameCanvas"));
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_EQ(Text("CurrentCategoryText"), NameOf(record));
    sim.Click("PauseButton");
    sim.Click("ForfeitButton");
  }
}

TEST_F(ShippedOnline, TheOnlineCapitalsCategoryPlaysItsPicturesFromTheCache) {
  const std::string bank = ReadAsset("banks/online/capitals.xml");
  sim.downloads.Script(kServer + "/banks/online/capitals.xml", Body(bank));
  for (const Velmora& q : ReadBank("banks/online/capitals.xml", sim.log)) {
    if (!HasPicture(q)) continue;
    const std::string file = q.Image->substr(kServer.size() + 1);
    sim.downloads.Script(*q.Image, Body(ReadAsset(file)));
  }
  Load();
  // Keeps the bank's own order, so the first picture is predictable and can be checked by name
  // below.
  Category("WorldCapitals").ShuffleQuestions = false;
  sim.Click("PlayButton");
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryWorldCapitals");
  WaitForOpenQuestion();
  EXPECT_TRUE(controller->OnlineMode);
  ASSERT_NE(controller->curTex, nullptr);
  // 600 x 400 landmarks, kept at the size the 936 x 312 picture box draws them.
  EXPECT_EQ(controller->curTex->width, 468);
  // Height is the tighter limit: 312 / 400 = 0.78 against 936 / 600 = 1.56, and 600 x 0.78 gives
  // the width of 468.
  EXPECT_EQ(controller->curTex->height, 312);
  EXPECT_EQ(controller->curSprite->name, kServer + "/Images/landmarks/eiffel_tower.png");
}

TEST(ShippedOnlineBanks, AreTheBuiltInCopiesWithEachPictureLinkedOnTheBankServer) {
  CaptureLog log;
  // The element type must be std::string: the list holds plain literals, and "banks/" + stem would
  // not compile with two char pointers.
  for (const std::string stem : {"capitals", "science_extra"}) {
    SCOPED_TRACE(stem);
    const auto online = ReadBank("banks/online/" + stem + ".xml", log);
    const auto builtin = ReadBank("banks/" + stem + ".xml", log);
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(online.size(), builtin.size());
    for (std::size_t i = 0; i < online.size(); ++i) {
      EXPECT_EQ(online[i].Question, builtin[i].Question);
      EXPECT_EQ(online[i].Answer, builtin[i].Answer);
      // A question without a built-in picture must have none online either; skipping the rest also
      // avoids reading an absent Image.
      if (!HasPicture(builtin[i])) {
        EXPECT_FALSE(HasPicture(online[i]));
        continue;
      }
      const std::string link = *online[i].Image;
      // The built-in name has neither folder nor extension, so "landmarks/eiffel_tower" must be
      // linked as "/Images/landmarks/eiffel_tower.png" on the server.
      EXPECT_EQ(link, kServer + "/Images/" + *builtin[i].Image + ".png");
      EXPECT_TRUE(
          std::filesystem::is_regular_file(std::string(TRIVIUM_TEST_ASSETS) + "/" + link.substr(kServer.size() + 1)))
          << link << " is not served";
    }
  }
}

}  // namespace
}  // namespace trivium::testing_game
