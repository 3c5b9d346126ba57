// The command line: what each option means, one clear message for a bad one, and the
// scene a run starts with.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;

// ParseOptions hands back either the options or an error text, so a result is asserted before it
// is read: an ASSERT leaves the test at once, where an EXPECT would go on to dereference options
// that are not there.
TEST(CommandLine, optionsReadAsDocumented) {
  auto options = ParseOptions(
      {"--variant", "random", "--seed", "42", "--data-dir", "/tmp/t", "--headless", "--script", "-", "--realtime"});
  ASSERT_TRUE(options.Ok()) << options.ErrorText();
  EXPECT_EQ(options->variant, Variant::Random);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->dataDir, fs::path("/tmp/t"));
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->script, "-");
  EXPECT_TRUE(options->realtime);
  EXPECT_EQ(options->lateWorker, 0) << "jobs run inline unless asked";
  // --script comes along because --late-worker is refused without one, as the table of bad options
  // below shows.
  auto late = ParseOptions({"--headless", "--script", "-", "--late-worker=3"});
  ASSERT_TRUE(late) << late.ErrorText();
  EXPECT_EQ(late->lateWorker, 3);

  // A value may also be joined to its option with an equals sign in one argument; it must read the
  // same as the two-argument form above.
  auto inlineForm = ParseOptions({"--scene=my.json", "--seed=7"});
  ASSERT_TRUE(inlineForm.Ok()) << inlineForm.ErrorText();
  EXPECT_EQ(inlineForm->scene, fs::path("my.json"));
  EXPECT_EQ(inlineForm->seed, 7u);

  auto none = ParseOptions({});
  ASSERT_TRUE(none.Ok());
  EXPECT_FALSE(none->headless);
  // The seed is optional rather than 0 by default, since 0 is itself a seed the player may ask
  // for.
  EXPECT_FALSE(none->seed.has_value());
  EXPECT_EQ(none->ads, AdNetwork::None) << "no advert network unless asked for the simulated one";
  EXPECT_FALSE(none->verbose);

  auto simulated = ParseOptions({"--ads", "simulated", "--verbose"});
  ASSERT_TRUE(simulated.Ok()) << simulated.ErrorText();
  EXPECT_EQ(simulated->ads, AdNetwork::Simulated);
  EXPECT_TRUE(simulated->verbose);
  EXPECT_EQ(ParseOptions({"--ads=none"})->ads, AdNetwork::None);
}

TEST(CommandLine, helpAndVersionNeedNothingElse) {
  auto help = ParseOptions({"--help"});
  ASSERT_TRUE(help.Ok());
  EXPECT_TRUE(help->help);
  EXPECT_NE(UsageText().find("--script FILE|-"), std::string::npos);
  // --headless alone is an error because it needs --script, so success here shows that --version
  // is honoured before that requirement can fail the parse.
  auto version = ParseOptions({"--headless", "--version"});
  ASSERT_TRUE(version.Ok()) << "--version wins over an incomplete command line";
  EXPECT_EQ(VersionText(), std::string("trivium ") + TRIVIUM_VERSION + "\n");
}

TEST(CommandLine, badOptionsGiveOneClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is looked for as a part of the error text, so an entry may stop short of the
  // quoted value, as the one for 12abc does. That case also shows that leading digits are not
  // enough. The repeated --seed mixes both spellings, so a duplicate is caught whichever way it is
  // written. The --late-worker range cases bring --script, or the missing script would be an error
  // too.
  const std::vector<Case> cases = {
      {{"--variant"}, "--variant needs list or random"},
      {{"--variant", "big"}, "--variant is list or random, not \"big\""},
      {{"--seed", "x"}, "--seed takes a whole number from 0, not \"x\""},
      {{"--seed", "-1"}, "--seed takes a whole number from 0, not \"-1\""},
      {{"--seed", "12abc"}, "--seed takes a whole number"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--headless"}, "--headless needs --script"},
      {{"--realtime"}, "--realtime paces a script"},
      {{"--late-worker", "2"}, "--late-worker sets a script's worker; it needs --script"},
      {{"--script", "-", "--late-worker", "0"}, "--late-worker takes a number of frames from 1 to 600, not \"0\""},
      {{"--script", "-", "--late-worker", "two"}, "--late-worker takes a number of frames from 1 to 600"},
      {{"--scene", "a.json", "--variant", "list"}, "give either --variant or --scene, not both"},
      {{"--script"}, "--script needs a file"},
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--seed", "1", "--seed=2"}, "--seed is given twice"},
      {{"--ads"}, "--ads needs none or simulated"},
      {{"--ads", "admob"}, "--ads is none or simulated, not \"admob\""},
      {{"--verbose=1"}, "--verbose takes no value"},
  };
  for (const auto& c : cases) {
    // Names the option when a case fails. Several cases share --seed, and there the printed error
    // text tells them apart. A failed ASSERT ends the whole loop, leaving the later cases untried.
    SCOPED_TRACE(c.args[0]);
    auto options = ParseOptions(c.args);
    ASSERT_FALSE(options.Ok());
    EXPECT_NE(options.ErrorText().find(c.message), std::string::npos) << options.ErrorText();
    EXPECT_EQ(options.ErrorText().find('\n'), std::string::npos) << "one line";
  }
}

// An assets directory in the temporary directory, made anew for each test and removed after it.
// The process id in its name keeps test programs running at the same time apart.
class ScenePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = fs::temp_directory_path() / ("trivium-assets-" + std::to_string(::getpid()));
    fs::create_directories(assets / "scenes");
  }
  void TearDown() override { fs::remove_all(assets); }
  // The temporary stream is closed at the end of the statement, so the file is on disk before the
  // next path is resolved.
  void Touch(const char* name) { std::ofstream(assets / "scenes" / name) << "{}"; }
  fs::path assets;
};

TEST_F(ScenePaths, aVariantFallsBackToTheDemoUntilItsSceneExists) {
  Options list;
  list.variant = Variant::List;
  Options random;
  random.variant = Variant::Random;
  Options unspecified;
  // demo.json is never created here: the fallback path is returned whether or not that file
  // exists. These two checks must come before the Touch calls, which make the variants' own scenes
  // appear.
  EXPECT_EQ(ResolveScenePath(list, assets), assets / "scenes" / "demo.json");
  EXPECT_EQ(ResolveScenePath(random, assets), assets / "scenes" / "demo.json");
  Touch("category-list.json");
  Touch("random-category.json");
  EXPECT_EQ(ResolveScenePath(list, assets), assets / "scenes" / "category-list.json");
  EXPECT_EQ(ResolveScenePath(random, assets), assets / "scenes" / "random-category.json");
  EXPECT_EQ(ResolveScenePath(unspecified, assets), assets / "scenes" / "category-list.json")
      << "the list game by default";
}

TEST_F(ScenePaths, aSceneFileIsTakenAsGiven) {
  Options options;
  options.scene = "elsewhere/mine.json";
  // The relative path comes back unchanged, neither placed under the assets directory nor required
  // to exist.
  EXPECT_EQ(ResolveScenePath(options, assets), fs::path("elsewhere/mine.json"));
}

TEST_F(ScenePaths, theAssetsDirectoryCanBeMovedByTheEnvironment) {
  const char* old = std::getenv("TRIVIUM_ASSETS");
  // Copied at once, because setenv may invalidate the pointer getenv returned. Afterwards `old`
  // serves only to tell an unset variable from an empty one, both of which leave `saved` empty.
  std::string saved = old ? old : "";
  ::setenv("TRIVIUM_ASSETS", assets.c_str(), 1);
  EXPECT_EQ(AssetsDir(), assets);
  ::setenv("TRIVIUM_ASSETS", "", 1);
  EXPECT_NE(AssetsDir(), assets) << "an empty variable means the place beside the program";
  // The environment belongs to the whole process, so it is put back for the tests that run after
  // this one.
  if (old) ::setenv("TRIVIUM_ASSETS", saved.c_str(), 1);
  else ::unsetenv("TRIVIUM_ASSETS");
}

// An installed game (PREFIX/bin/trivium, PREFIX/share/trivium) and a build tree (assets/
// beside the program) find their data from where the program is, wherever that is.
TEST_F(ScenePaths, theAssetsAreFoundBesideTheProgramInstalledOrBuilt) {
  const fs::path prefix = assets / "usr";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "trivium" / "scenes");
  // Only directories are made, no program file: the answer follows from the path given. From
  // usr/bin/trivium the search goes up to usr and down to share/trivium.
  EXPECT_EQ(AssetsBeside(prefix / "bin" / "trivium"), prefix / "share" / "trivium");

  const fs::path build = assets / "build";
  fs::create_directories(build / "assets" / "scenes");
  EXPECT_EQ(AssetsBeside(build / "trivium"), build / "assets");

  fs::create_directories(assets / "bare" / "share" / "trivium");  // no scenes/: not the game's data
  // An empty path is the answer when no assets are found.
  EXPECT_EQ(AssetsBeside(assets / "bare" / "bin" / "trivium"), fs::path());
}

// The built program: exit code 2 and one line on stderr for a bad option.
TEST(CommandLine, theProgramExitsWithCodeTwoOnABadOption) {
  fs::path program = fs::path(TRIVIUM_BINARY_DIR) / "trivium";
  if (!fs::exists(program)) GTEST_SKIP() << "trivium is not built";
  fs::path err = fs::temp_directory_path() / ("trivium-err-" + std::to_string(::getpid()));
  // The quotes keep a path with spaces in one piece. Standard error goes to a file to be read
  // back, and standard output is dropped, so a message printed there would fail the comparison
  // below.
  std::string command = "'" + program.string() + "' --variant big 2>'" + err.string() + "' >/dev/null";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code itself; WEXITSTATUS means something only
  // after WIFEXITED has held.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(err);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(err);
  // The whole output is compared, unlike the table's partial match, so the program's prefix, the
  // hint at --help and the single closing newline are checked as well.
  EXPECT_EQ(all, "trivium: --variant is list or random, not \"big\" (see trivium --help)\n");
}

}  // namespace
}  // namespace trivium
