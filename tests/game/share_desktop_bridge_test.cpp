// The desktop's stand-in for the share sheet: a share from the review panel copies the
// unmarked picture into the player's pictures directory (Trivium/ under it) with the text
// beside it and says where; what it refuses; and where the pictures directory is.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "demo2_fixture.h"
#include "platform/desktop/desktop_share_bridge.h"
#include "platform/posix/stale_temporary_files.h"
#include "platform/temp_dir.h"

namespace trivium::testing_game {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with the expected
// contents fails instead of throwing.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lists the folder in name order, since directory_iterator promises no order. Names starting with
// a dot are listed too, so a temporary file left behind counts as a file.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A folder that was never created gives an empty list. The tests of refused shares rely on this,
  // as the iterator below would throw on a missing folder.
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

class DesktopShare : public RandomGame {
 protected:
  // Swaps the simulation's bridge for the desktop one, rooted in a temporary directory and with
  // the viewer off. Each toast is collected in messages, so a test can check both its wording and
  // how many there were.
  DesktopShare() {
    auto desktop = std::make_unique<DesktopShareBridge>(
        pictures.Path(), sim.log, [this](const std::string& message) { messages.push_back(message); },
        /*openViewer=*/false);
    // Taken before the move, which leaves desktop null. From then on sim owns the bridge and this
    // pointer only looks at it.
    bridge = desktop.get();
    sim.UseBridge(std::move(desktop));
  }

  // Plays one question to a right answer and opens its review. The function returns void because
  // ASSERT_TRUE leaves it with a plain return.
  void OpenReview() {
    SetAllBanks(TextQuestions(2));
    Load();
    StartGame();
    AnswerAndWaitForOffer(true);
    sim.Click("@ReviewQuestion");
    ASSERT_TRUE(Shown("ReviewPanel"));
  }
  // The fixture does not create this folder, so a file found in it was put there by a share.
  fs::path Shared() const { return pictures.Path() / "Trivium"; }
  // The unmarked screenshot a share copies from. Tests delete it or put a link in its place to
  // make the share fail.
  std::string Original() { return ScreenshotFile("OriginalImg"); }

  testing::TempDir pictures;
  DesktopShareBridge* bridge = nullptr;
  std::vector<std::string> messages;
};

TEST_F(DesktopShare, PutsThePictureAndItsTextInTheTriviumPicturesFolderAndSaysWhere) {
  OpenReview();
  sim.Click("@ShareQuestion");

  const auto files = FilesIn(Shared());
  // One picture and one text file. A leftover temporary file would make it three.
  ASSERT_EQ(files.size(), 2u);
  const fs::path picture = bridge->LastPicture();
  EXPECT_EQ(picture.parent_path(), Shared());
  EXPECT_EQ(picture.extension(), ".png");
  // replace_extension changes the path it is called on, so it works on a copy. The two files must
  // share a stem: a picture x.png has its text in x.txt.
  EXPECT_EQ(bridge->LastText(), fs::path(picture).replace_extension(".txt"));
  EXPECT_EQ(sim.files->ReadAllBytes(picture.string()).Value(), sim.files->ReadAllBytes(Original()).Value());
  EXPECT_EQ(ReadWhole(bridge->LastText()), E("ShareButton").Get<Demo2NativeShare>()->ShareText + "\n");
  EXPECT_EQ(messages, std::vector<std::string>{"Saved to " + Shared().string() + "/\n" + picture.filename().string()});
  EXPECT_FALSE(Shown("ReviewPanel"));
}

// The review is opened again before the second share because a successful share closes it. Two
// shares of the same question must give two different names, hence four files: two pictures and
// two texts.
TEST_F(DesktopShare, ASecondShareNeverOverwritesTheFirst) {
  OpenReview();
  sim.Click("@ShareQuestion");
  sim.Click("@ReviewQuestion");
  sim.Click("@ShareQuestion");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0], messages[1]);
  EXPECT_EQ(FilesIn(Shared()).size(), 4u);
}

TEST_F(DesktopShare, AMissingPictureFailsTheShareAndTheReviewStaysOpen) {
  OpenReview();
  // Done before the delete, so that a screenshot write still under way cannot put the file back
  // afterwards.
  CamScreenshot::Instance()->FinishWrites();
  ASSERT_TRUE(sim.files->Delete(Original()).Ok());
  sim.Click("@ShareQuestion");
  EXPECT_EQ(messages, std::vector<std::string>{"Could not save the picture:\nthe picture is missing"});
  EXPECT_TRUE(FilesIn(Shared()).empty());
  // The player's toast gives only the reason, while the log also names the path that was looked
  // for.
  EXPECT_TRUE(sim.log.Contains("share: startActivity failed: share: no picture at " + Original()));
  EXPECT_TRUE(Shown("ReviewPanel"));
}

// The link points to a file that exists and can be read, so following it would succeed. The share
// must instead answer just as it does for a missing picture.
TEST_F(DesktopShare, ALinkInPlaceOfThePictureIsNotFollowed) {
  OpenReview();
  CamScreenshot::Instance()->FinishWrites();
  // Written beside the Trivium folder and not in it, so it does not upset the check that nothing
  // was shared.
  pictures.Write("secret.txt", "not for sharing");
  ASSERT_TRUE(sim.files->Delete(Original()).Ok());
  fs::create_symlink(pictures / "secret.txt", Original());
  sim.Click("@ShareQuestion");
  EXPECT_EQ(messages, std::vector<std::string>{"Could not save the picture:\nthe picture is missing"});
  EXPECT_TRUE(FilesIn(Shared()).empty());
  EXPECT_TRUE(Shown("ReviewPanel"));
}

// A disk that fills during the copy (a file size limit stands in for it: the writes fail
// with EFBIG part way, as they would with ENOSPC) leaves no part of a picture behind, and
// the toast says so; the review panel stays open, as after any failed share.
TEST_F(DesktopShare, ADiskThatFillsDuringTheCopyLeavesNoPartialPictureAndTheToastSaysSo) {
  OpenReview();
  CamScreenshot::Instance()->FinishWrites();
  // The picture must be well over the 1024-byte limit set below, or the copy would fit and nothing
  // would fail.
  ASSERT_GT(fs::file_size(Original()), 2048u);
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the limit
  // returns EFBIG, which the bridge can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise the
  // soft one again without privileges.
  struct rlimit limited = before;
  limited.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The limit applies to every file this process writes, so it is in force for this click only and
  // lifted before any check runs.
  sim.Click("@ShareQuestion");
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(FilesIn(Shared()).empty()) << "the truncated picture is removed";
  EXPECT_EQ(messages, std::vector<std::string>{"Could not save the picture:\nFile too large"});
  EXPECT_TRUE(Shown("ReviewPanel"));
  sim.Click("@ShareQuestion");  // with room again, the same share works
  EXPECT_EQ(FilesIn(Shared()).size(), 2u);
}

// Drives the bridge as a share does, with the picture named by `uri`.
Result<void> ShareOf(AndroidBridge& bridge, const std::string& uri) {
  // Follows the calls an Android share makes: an Intent with an action and a stream, wrapped in a
  // chooser and started. No text extra is put, so the text file of such a share holds just a
  // newline.
  auto cls = bridge.FindClass("android.content.Intent");
  auto intent = bridge.NewObject("android.content.Intent", {});
  auto uriClass = bridge.FindClass("android.net.Uri");
  if (!cls || !intent || !uriClass) return MakeError("set-up failed");
  (void)bridge.Call(*intent, "setAction", {bridge.GetStaticString(*cls, "ACTION_SEND").Value()});
  auto parsed = bridge.CallStatic(*uriClass, "parse", {uri});
  (void)bridge.Call(*intent, "putExtra", {bridge.GetStaticString(*cls, "EXTRA_STREAM").Value(), *parsed});
  auto chooser = bridge.CallStatic(*cls, "createChooser", {*intent, std::string("Share with")});
  auto activity = bridge.CurrentActivity();
  // The result of this call is the result of the whole share; those of setAction and putExtra are
  // dropped.
  return bridge.Call(*activity, "startActivity", {*chooser});
}

// 400 SIGKILLs at random moments of shares made back to back: every picture and text that
// carries its name is whole at every kill, and the next start removes what the kills left
// under temporary names, so nothing partial stays in the player's pictures.
TEST(DesktopShareKilled, FourHundredKillsDuringSharesLeaveOnlyWholeFilesAndTheNextStartRemovesTheRest) {
  testing::TempDir dir;
  std::string picture(256 * 1024, '\0');  // large enough that a write can be cut
  // The pattern runs 0, 131, 11 and so on, repeating every 251 bytes. As 251 does not divide a
  // power-of-two block size, a lost or shifted block shows up as a difference, not only a short
  // file.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 131 % 251);
  dir.Write("source.png", picture);
  const std::string uri = "file://" + (dir / "source.png").string();
  const fs::path shared = dir / "Pictures/Trivium";
  // A fixed seed gives the same delays on every run, though where each kill lands still depends on
  // scheduling.
  std::mt19937 random(22);
  int whole = 0;
  for (int kill = 0; kill < 400; ++kill) {
    const pid_t pid = ::fork();
    // The child shares in an endless loop and so never returns into the test framework. Should the
    // parent not kill it, the alarm ends it after ten seconds, and the status check below tells
    // that signal from SIGKILL.
    if (pid == 0) {
      ::alarm(10);
      CaptureLog log;
      DesktopShareBridge bridge(dir / "Pictures", log, nullptr, /*openViewer=*/false);
      for (;;) (void)ShareOf(bridge, uri);
    }
    ::usleep(static_cast<useconds_t>(random() % 3000));
    ::kill(pid, SIGKILL);
    // The kill comes 0 to 2999 microseconds after the fork. Waiting for the child makes sure it is
    // gone before the folder is read, so no file changes during the checks.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the sharing child died on its own";
    for (const fs::path& file : FilesIn(shared)) {
      const std::string name = file.filename().string();
      // A file under a temporary name may be cut short. It is left in place for the clean-up after
      // the loop to remove.
      if (name.front() == '.') continue;  // a temporary name
      if (file.extension() == ".png") {
        ASSERT_EQ(ReadWhole(file), picture) << name << " is cut short at kill " << kill;
      } else {
        ASSERT_EQ(file.extension(), ".txt") << name;
        ASSERT_EQ(ReadWhole(file), "\n") << name << " is cut short at kill " << kill;
      }
      fs::remove(file);  // keeps the folder small; each kill is judged on what it left
      ++whole;
    }
  }
  EXPECT_GT(whole, 0) << "no share ever finished: the storm tested nothing";
  CaptureLog log;
  // Every child has been waited for by now, so nobody is writing in the folder during the
  // clean-up.
  RemoveStaleTemporaryFiles(shared, log);
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(FilesIn(shared).empty()) << FilesIn(shared).front();
}

TEST(DesktopShareBridgeCalls, OnlyALocalAbsoluteFileIsShared) {
  testing::TempDir dir;
  dir.Write("shot.png", "png bytes");
  CaptureLog log;
  int notified = 0;
  DesktopShareBridge bridge(
      dir / "pictures", log, [&](const std::string&) { ++notified; }, false);
  // The first three addresses are refused without a toast: a web address, a file address with no
  // absolute path and a content address. The fourth is well formed but names no file, and it alone
  // raises the count.
  for (const std::string& uri : {std::string("https://example.org/shot.png"), std::string("file://relative/shot.png"),
                                 std::string("content://media/1"), "file://" + (dir / "missing.png").string()}) {
    EXPECT_FALSE(ShareOf(bridge, uri).Ok()) << uri;
  }
  EXPECT_EQ(notified, 1) << "only the missing file is a failure the player is told of";
  EXPECT_TRUE(ShareOf(bridge, "file://" + (dir / "shot.png").string()).Ok());
  // A successful share notifies too, taking the count from 1 to 2.
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(ReadWhole(bridge.LastPicture()), "png bytes");
  EXPECT_EQ(ReadWhole(bridge.LastText()), "\n") << "no text extra: an empty text file";
}

TEST(DesktopShareBridgeCalls, RefusesWhatTheFrameworkWouldRefuse) {
  testing::TempDir dir;
  CaptureLog log;
  DesktopShareBridge bridge(dir.Path(), log, nullptr, false);
  auto cls = bridge.FindClass("android.content.Intent");
  ASSERT_TRUE(cls.Ok());
  // The misspellings here and in the next check are deliberate: a mistyped class or constant must
  // fail at the lookup.
  EXPECT_FALSE(bridge.FindClass("android.content.Intnet").Ok());
  EXPECT_FALSE(bridge.GetStaticString(*cls, "EXTRA_STREM").Ok());
  // On Android a Uri comes from Uri.parse and not from a constructor.
  EXPECT_FALSE(bridge.NewObject("android.net.Uri", {}).Ok());
  auto intent = bridge.NewObject("android.content.Intent", {});
  // An extra's key must be a string, so a number in its place is refused.
  EXPECT_FALSE(bridge.Call(*intent, "putExtra", {1, std::string("x")}).Ok());
  auto activity = bridge.CurrentActivity();
  EXPECT_FALSE(bridge.Call(*activity, "startActivity", {*intent}).Ok()) << "an intent without ACTION_SEND";
}

// ---- Where the player's pictures go ----------------------------------------------------

class EnvVar {
 public:
  // Sets a variable for the object's lifetime, or removes it when value is nullopt. The old value
  // is copied first, because the pointer from getenv may not survive the setenv.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that did not exist before is removed again, not left behind empty.
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DirsCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::optional<std::string> picturesVar;   // XDG_PICTURES_DIR
  std::optional<std::string> userDirsLine;  // the line in user-dirs.dirs, if the file exists
  std::string expected;                     // "~" stands for the home directory
};

class PicturesDir : public ::testing::TestWithParam<DirsCase> {};

TEST_P(PicturesDir, FollowsTheXdgUserDirectories) {
  testing::TempDir home;
  if (GetParam().userDirsLine)
    home.Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n" + *GetParam().userDirsLine + "\n");
  // These three keep the settings of whoever runs the tests out of the result. With
  // XDG_CONFIG_HOME unset, the file is looked for under .config in the temporary home.
  EnvVar h("HOME", home.Path().string());
  EnvVar config("XDG_CONFIG_HOME", std::nullopt);
  EnvVar pictures("XDG_PICTURES_DIR", GetParam().picturesVar);
  std::string expected = GetParam().expected;
  // rfind from position 0 asks whether the text starts with "~". With a home of /tmp/h, "~/Bilder"
  // becomes /tmp/h/Bilder and "~" alone becomes /tmp/h.
  if (expected.rfind("~", 0) == 0) expected = home.Path().string() + expected.substr(1);
  // Normalising compares spellings without touching the disk, so /srv/photos need not exist.
  EXPECT_EQ(PlayerPicturesDir().lexically_normal(), fs::path(expected).lexically_normal());
}

// The malformed entry guards against replacing $HOME by prefix, which would turn $HOMEWORK/x into
// the home path followed by WORK/x.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesDir,
    ::testing::Values(DirsCase{"NothingSetIsPicturesInHome", std::nullopt, std::nullopt, "~/Pictures"},
                      DirsCase{"TheUserDirsEntry", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "~/Bilder"},
                      DirsCase{"AnAbsoluteEntry", std::nullopt, "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
                      DirsCase{"AnEntrySwitchedOffIsHome", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/\"", "~"},
                      DirsCase{"AMalformedEntryIsIgnored", std::nullopt, "XDG_PICTURES_DIR=\"$HOMEWORK/x\"",
                               "~/Pictures"},
                      DirsCase{"TheVariableWins", "/data/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/data/pics"},
                      DirsCase{"ARelativeVariableIsIgnored", "pics", std::nullopt, "~/Pictures"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace trivium::testing_game
