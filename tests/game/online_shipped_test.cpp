// The shipped downloaded categories: where they point, that the default run still plays
// the hybrid one with no bank server, and that the downloadable banks match the built-in
// copies and link only to pictures the bank server (assets/ served as it stands) has.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "online_fixture.h"
#include "questions/velmora_container.h"
#include "questions/text_reader.h"

namespace trivium::testing_game {
namespace {

const std::string kServer = "http://127.0.0.1:8642";

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(TRIVIUM_TEST_ASSETS) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Velmora> ReadBank(const std::string& relative, Log& log) {
  TextReader reader(ReadAsset(relative), relative);
  auto bank = VelmoraContainer::DownloadedXML(reader, log);
  EXPECT_TRUE(bank.has_value()) << relative;
  return bank ? bank->Quizes : std::vector<Velmora>{};
}

using ShippedOnline = OnlineListGame;

TEST_F(ShippedOnline, TheListGameOffersAnOnlineAndAHybridCategoryOnTheLocalBankServer) {
  Load();
  Demo1XmlDownloader& flags = *E("/CategoryCanvas/CategoryGroup/CategoryWebFlags").Get<Demo1XmlDownloader>();
  EXPECT_EQ(flags.Mode, DownloadMode::Online);
  EXPECT_EQ(flags.OnlinePath, kServer + "/banks/online/flags.xml");
  Demo1XmlDownloader& general = *E("/CategoryCanvas/CategoryGroup/CategoryWebGeneral").Get<Demo1XmlDownloader>();
  EXPECT_EQ(general.Mode, DownloadMode::Hybrid);
  EXPECT_EQ(general.OnlinePath, kServer + "/banks/online/general.xml");
  EXPECT_EQ(general.OfflinePath, "banks/general");
  // Their own progress keys, shown on the profile page.
  EXPECT_EQ(flags.LevelPrefName, "WebFlagsLevel");
  EXPECT_NE(flags.PerformanceText, nullptr);
  EXPECT_NE(general.PerformanceText, nullptr);
}

TEST_F(ShippedOnline, WithoutABankServerTheHybridCategoryPlaysItsBuiltInCopy) {
  sim.resources.AddText("banks/general", ReadAsset("banks/general.xml"));
  Load();
  sim.Click("PlayButton");
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryWebGeneral");
  clock.Mark();
  clock.StepTo(2 * kFps);  // nothing answers: the error at the first poll, the game a second later
  EXPECT_TRUE(Started());
  EXPECT_FALSE(controller->OnlineMode);
  EXPECT_EQ(Text("CurrentCategoryText"), "Web General");
}

TEST_F(ShippedOnline, TheOnlineFlagsCategoryPlaysItsPicturesFromTheCache) {
  const std::string bank = ReadAsset("banks/online/flags.xml");
  sim.downloads.Script(kServer + "/banks/online/flags.xml", Body(bank));
  for (const Velmora& q : ReadBank("banks/online/flags.xml", sim.log)) {
    const std::string file = q.Image->substr(kServer.size() + 1);
    sim.downloads.Script(*q.Image, Body(ReadAsset(file)));
  }
  Load();
  Category("WebFlags").ShuffleQuestions = false;
  sim.Click("PlayButton");
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryWebFlags");
  WaitForOpenQuestion();
  EXPECT_TRUE(controller->OnlineMode);
  ASSERT_NE(controller->curTex, nullptr);
  EXPECT_EQ(controller->curTex->width, 600) << "the flags are drawn 600 px wide";
  EXPECT_EQ(controller->curSprite->name, kServer + "/Images/flags/france.png");
}

TEST(ShippedOnlineBanks, AreTheBuiltInCopiesWithEachPictureLinkedOnTheBankServer) {
  CaptureLog log;
  for (const std::string stem : {"flags", "general"}) {
    SCOPED_TRACE(stem);
    const auto online = ReadBank("banks/online/" + stem + ".xml", log);
    const auto builtin = ReadBank("banks/" + stem + ".xml", log);
    ASSERT_EQ(online.size(), builtin.size());
    for (std::size_t i = 0; i < online.size(); ++i) {
      EXPECT_EQ(online[i].Question, builtin[i].Question);
      EXPECT_EQ(online[i].Answer, builtin[i].Answer);
      if (!HasPicture(builtin[i])) {
        EXPECT_FALSE(HasPicture(online[i]));
        continue;
      }
      const std::string link = *online[i].Image;
      EXPECT_EQ(link, kServer + "/Images/" + *builtin[i].Image + ".png");
      EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TRIVIUM_TEST_ASSETS) + "/" +
                                                   link.substr(kServer.size() + 1)))
          << link << " is not served";
    }
  }
}

}  // namespace
}  // namespace trivium::testing_game
