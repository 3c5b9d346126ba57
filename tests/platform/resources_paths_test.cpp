// Resources stay inside their root however a path is spelt; the game's own directories
// follow the XDG rules, ignoring variables that are unset, empty or relative.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/lazy_files.h"
#include "core/log.h"
#include "core/services/files.h"
#include "core/services/resources.h"
#include "platform/posix/directory_resources.h"
#include "platform/posix/disk_file_system.h"
#include "platform/posix/paths.h"
#include "platform/posix/regular_file.h"
#include "support/sim/sim_host.h"
#include "temp_dir.h"

namespace trivium {
namespace {

using testing::TempDir;

TEST(Resources, onlyRelativePathsWithoutParentStepsAreConfined) {
  // A ".." counts only as a whole step, so "a..b/c" passes, while "banks/.." is refused although
  // it would end at the root itself. The backslash case is refused too, even though POSIX treats a
  // backslash as an ordinary character in a name.
  const std::pair<const char*, bool> cases[] = {
      {"banks/science", true},
      {"Images/flag_fr", true},
      {"./banks/science", true},
      {"a..b/c", true},
      {"", false},
      {"../secret", false},
      {"banks/../../secret", false},
      {"banks/..", false},
      {"/etc/passwd", false},
      {"//etc/passwd", false},
      {"banks\\..\\secret", false},
  };
  for (const auto& [path, confined] : cases) EXPECT_EQ(IsConfinedResourcePath(path), confined) << path;
  // The explicit length of 16 keeps the bytes behind the embedded null. Built from a plain C
  // string, the path would end at "banks/a" and look confined.
  EXPECT_FALSE(IsConfinedResourcePath(std::string("banks/a\0/../../x", 16)));
}

// A root directory with one file of each kind, plus secret.xml beside the root. That outside file
// really exists, so a test that gets nothing for it has seen a refusal and not a missing file.
struct Assets {
  TempDir dir;
  CaptureLog log;
  sim::SimImageCodec codec;
  // Member order matters: root is computed from dir, and resources is built from root, codec and
  // log, so all four must be declared before it.
  std::filesystem::path root = dir / "assets";
  // Built before the constructor body writes a single file, so the tests also rely on look-ups
  // going to the disk at the time of the call.
  DirectoryResources resources{root, codec, log};

  Assets() {
    dir.Write("assets/banks/science.xml", "<bank/>");
    // Same name as the XML but another extension, so reading "banks/science" shows which extension
    // is tried first.
    dir.Write("assets/banks/science.txt", "the xml wins");
    dir.Write("assets/notes.txt", "notes");
    dir.Write("secret.xml", "outside");
    const auto png = sim::MakePng(3, 2);
    dir.Write("assets/Images/flag_fr.png", std::string(png.begin(), png.end()));
    dir.Write("assets/Images/broken.png", "not a picture");
    dir.Write("assets/sounds/correct.wav", "RIFF....WAVE");
  }
};

TEST(Resources, aPathWithoutExtensionFindsTheFileOfItsKind) {
  Assets a;
  EXPECT_EQ(a.resources.ReadText("banks/science"), "<bank/>") << "extensions are tried in order";
  EXPECT_EQ(a.resources.ReadText("notes"), "notes");
  // The PNG does exist under this name; a text look-up does not try picture extensions.
  EXPECT_EQ(a.resources.ReadText("Images/flag_fr"), std::nullopt) << "a picture is no text";
  EXPECT_EQ(a.resources.ReadText("banks/history"), std::nullopt);

  SpritePtr flag = a.resources.LoadPicture("Images/flag_fr");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->name, "Images/flag_fr");
  // The count stays 0 through LoadPicture and becomes 1 with the first call to Pixels. The second
  // LoadPicture returns the same sprite, so it is still 1 afterwards.
  EXPECT_EQ(a.codec.decodeCount, 0) << "found, not decoded before it is needed";
  ASSERT_TRUE(flag->Pixels());
  EXPECT_EQ(flag->Pixels()->width, 3);
  EXPECT_EQ(a.resources.LoadPicture("Images/flag_fr"), flag) << "decoded once and kept";
  EXPECT_EQ(a.codec.decodeCount, 1);
  EXPECT_EQ(a.resources.LoadPicture("Images/missing"), nullptr);

  SpritePtr broken = a.resources.LoadPicture("Images/broken");
  ASSERT_TRUE(broken) << "there is such a file; what is in it shows when it is drawn";
  // Both ways of asking for pixels give null, and the log must still hold a single line about it.
  EXPECT_EQ(broken->PixelsNow(), nullptr);
  EXPECT_EQ(broken->Pixels(), nullptr);
  EXPECT_EQ(a.log.Count("resource picture \"Images/broken\" cannot be decoded: not a PNG picture"), 1)
      << "said once, however often it is drawn";

  // A sound is found when it loads and read when it is first played.
  SoundClipPtr sound = a.resources.LoadSound("sounds/correct");
  ASSERT_TRUE(sound);
  // The clip written above is "RIFF....WAVE", three groups of four characters, hence 12 bytes.
  EXPECT_EQ(sound->Bytes().size(), 12u);
  EXPECT_EQ(a.resources.LoadSound("sounds/missing"), nullptr);
  EXPECT_EQ(a.resources.Locate("sounds/correct"), a.root / "sounds/correct.wav");
}

TEST(Resources, aPathThatWouldLeaveTheRootIsRefusedAndNamedInTheLog) {
  Assets a;
  const std::string outside = (a.dir / "secret").string();
  // Three spellings of the same existing file: up from the root, down and then up twice, and as an
  // absolute path. The extension is left off as in any resource path.
  const std::string refused[] = {"../secret", "banks/../../secret", outside};
  for (const std::string& path : refused) {
    // The log is emptied for each path, so the checks below prove one warning per refusal, naming
    // the path as the caller spelt it.
    a.log.Clear();
    EXPECT_EQ(a.resources.ReadText(path), std::nullopt) << path;
    // An ASSERT and not an EXPECT, because the next lines index the first entry.
    ASSERT_EQ(a.log.Lines().size(), 1u) << path;
    EXPECT_EQ(a.log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(a.log.Lines()[0].message.find("\"" + path + "\""), std::string::npos) << a.log.Lines()[0].message;
  }
}

TEST(Resources, aLinkThatLeadsOutOfTheRootIsRefusedButOneInsideIsFollowed) {
  Assets a;
  // None of these paths contains a parent step, so the spelling alone cannot tell them apart; only
  // where the link leads decides. "up/secret" passes through a linked directory to secret.xml,
  // while "banks/alias" ends at a file inside the root.
  std::filesystem::create_symlink(a.dir / "secret.xml", a.root / "banks/escape.xml");
  std::filesystem::create_directory_symlink(a.dir.Path(), a.root / "up");
  std::filesystem::create_symlink(a.root / "banks/science.xml", a.root / "banks/alias.xml");

  EXPECT_EQ(a.resources.ReadText("banks/escape"), std::nullopt);
  EXPECT_TRUE(a.log.Contains("resource path refused, it leads out of the resources through a link: \"banks/escape\""));
  EXPECT_EQ(a.resources.ReadText("up/secret"), std::nullopt);
  EXPECT_EQ(a.resources.ReadText("banks/alias"), "<bank/>");
}

// Sets or clears environment variables for one test and puts them back afterwards.
class Environment {
 public:
  // An absent value clears the variable. The original is saved only at the first Set of a name;
  // saving again at a second Set would record the test's own value and restore that.
  void Set(const char* name, std::optional<std::string> value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied at once, because the pointer from getenv may no longer be valid after
      // setenv or unsetenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // Runs on every way out of the test, including a failed ASSERT. A variable that did not exist
  // before is removed again, not left as an empty one.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  // Maps each variable to its original value; nullopt records that it was not set.
  std::map<std::string, std::optional<std::string>> saved_;
};

// The bank loader finds a text on the frame thread and reads it on the worker: the finding
// (and its refusals, logged) happens at the call, the read only when the function runs.
TEST(Resources, aTextReadLaterIsFoundAtTheCallAndReadWhenItRuns) {
  Assets a;
  auto science = a.resources.ReadTextLater("banks/science");
  auto refused = a.resources.ReadTextLater("../secret");
  auto missing = a.resources.ReadTextLater("banks/none");
  EXPECT_TRUE(a.log.Contains("resource path refused, it would leave the resources: \"../secret\""))
      << "refused at the call, where the log is";
  const std::size_t linesAtTheCall = a.log.Lines().size();
  // The file changes between the look-up and the read, so the new text below can come only from a
  // read made when the function runs.
  a.dir.Write("assets/banks/science.xml", "<bank>read later</bank>");
  EXPECT_EQ(science(), "<bank>read later</bank>") << "the file as it is when the read runs";
  EXPECT_EQ(refused(), std::nullopt);
  EXPECT_EQ(missing(), std::nullopt);
  std::filesystem::remove(a.root / "banks/science.xml");
  // science.txt still lies beside the removed file, yet it is not used: the function stays bound
  // to the XML found at the call and does not look again. It can also be run more than once.
  EXPECT_EQ(science(), std::nullopt) << "a file gone by the time of the read gives nothing";
  EXPECT_EQ(a.log.Lines().size(), linesAtTheCall) << "the read itself logs nothing";

  // The simulation host's in-memory texts come first, as in ReadText.
  CaptureLog log;
  sim::SimImageCodec codec;
  sim::SimResources sim{codec, log};
  sim.SetRoot(a.root);
  // The name is also on disk as science.txt, so "in memory" proves the order of the two sources.
  // "banks/other" exists only on disk and shows the fallback.
  sim.AddText("banks/science", "in memory");
  a.dir.Write("assets/banks/other.xml", "on disk");
  EXPECT_EQ(sim.ReadTextLater("banks/science")(), "in memory");
  EXPECT_EQ(sim.ReadTextLater("banks/other")(), "on disk");
}

TEST(DataPaths, anUnsetEmptyOrRelativeXdgVariableMeansItsDefaultUnderHome) {
  struct Case {
    const char* what;
    std::optional<std::string> data;
    std::optional<std::string> cache;
    std::string prefs;  // expected, with HOME=/home/player
    std::string cacheDir;
  };
  // XDG_DATA_HOME decides the preferences and XDG_CACHE_HOME the cache. An absolute value replaces
  // only the base directory, and "trivium" is still appended: "/srv/data" gives
  // "/srv/data/trivium/prefs.json".
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt, "/home/player/.local/share/trivium/prefs.json",
       "/home/player/.cache/trivium"},
      {"empty", "", "", "/home/player/.local/share/trivium/prefs.json", "/home/player/.cache/trivium"},
      {"relative", "data", "./cache", "/home/player/.local/share/trivium/prefs.json", "/home/player/.cache/trivium"},
      {"absolute", "/srv/data", "/var/cache/me", "/srv/data/trivium/prefs.json", "/var/cache/me/trivium"},
  };
  for (const Case& c : cases) {
    // Created inside the loop, so the variables are restored before the next case sets its own.
    Environment env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", c.data);
    env.Set("XDG_CACHE_HOME", c.cache);
    const DataPaths paths = ResolveDataPaths(std::nullopt);
    EXPECT_EQ(paths.prefsFile, c.prefs) << c.what;
    EXPECT_EQ(paths.cacheDir, c.cacheDir) << c.what;
  }
}

TEST(DataPaths, aDataDirectoryHoldsThePreferencesAndTheCache) {
  Environment env;
  // Set to show that a given data directory takes precedence over the variable; without one, the
  // preferences would go below /srv/data.
  env.Set("XDG_DATA_HOME", "/srv/data");
  EXPECT_EQ(ResolveDataPaths(std::filesystem::path("/tmp/run1")).prefsFile, "/tmp/run1/prefs.json");
  EXPECT_EQ(ResolveDataPaths(std::filesystem::path("/tmp/run1")).cacheDir, "/tmp/run1/cache");
  const DataPaths relative = ResolveDataPaths(std::filesystem::path("run2"));
  EXPECT_TRUE(relative.prefsFile.is_absolute()) << relative.prefsFile;
  // A relative directory is resolved against the current one, so "run2" becomes the working
  // directory followed by run2/cache.
  EXPECT_EQ(relative.cacheDir, std::filesystem::current_path() / "run2" / "cache");
}

TEST(Files, theCacheDirectoryExistsIsAbsoluteAndWritesReplaceWholeFiles) {
  TempDir dir;
  DiskFileSystem files(dir / "cache/");
  const std::string cache = files.TemporaryCachePath();
  EXPECT_EQ(cache, (dir / "cache").string()) << "no trailing separator";
  EXPECT_TRUE(files.DirectoryExists(cache));

  const std::string file = cache + "/Screenshots/Screenshot.png";
  // A write does not create the parent directory; the caller has to call CreateDirectory first.
  EXPECT_FALSE(files.WriteAllBytes(file, {1, 2, 3}).Ok()) << "its directory is not there yet";
  ASSERT_TRUE(files.CreateDirectory(cache + "/Screenshots").Ok());
  ASSERT_TRUE(files.WriteAllBytes(file, {1, 2, 3}).Ok());
  // The second content is shorter on purpose: writing over the old bytes in place could leave {4,
  // 5, 3}, while replacing the file gives {4, 5}.
  ASSERT_TRUE(files.WriteAllBytes(file, {4, 5}).Ok());
  EXPECT_EQ(files.ReadAllBytes(file).Value(), (std::vector<std::uint8_t>{4, 5}));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cache + "/Screenshots")) ++entries;
  EXPECT_EQ(entries, 1) << "no temp file left behind";

  EXPECT_TRUE(files.Exists(file));
  EXPECT_FALSE(files.Exists(cache + "/Screenshots")) << "a directory is no file";
  ASSERT_TRUE(files.Delete(file).Ok());
  EXPECT_FALSE(files.Exists(file));
  EXPECT_TRUE(files.Delete(file).Ok()) << "deleting what is not there is no error";
  auto missing = files.ReadAllBytes(file);
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorText().find(file), std::string::npos);
}

// Whatever sits at a name the game reads back (a FIFO, a link to a device, a directory, a
// file past the cap) is an error at once, never a read that hangs or fills memory.
TEST(Files, onlyARegularFileUpToItsCapIsRead) {
  TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here, so
  // an ordinary open would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Reading /dev/zero never reaches an end, so the type of the file has to be checked behind the
  // link.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_directory(dir / "directory");
  dir.Write("ten", "0123456789");
  dir.Write("eleven", "0123456789A");
  std::filesystem::create_symlink(dir / "ten", dir / "link-to-ten");
  // The error is a part of the expected message. The cap is inclusive: with a cap of 10, "ten" is
  // read whole and "eleven", one byte longer, is refused.
  const struct {
    const char* name;
    const char* error;  // empty: read whole
  } cases[] = {
      {"ten", ""},
      {"link-to-ten", ""},
      {"fifo", "not a regular file"},
      {"zero", "not a regular file"},
      {"directory", "not a regular file"},
      {"eleven", "larger than 10 bytes"},
      {"missing", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = ReadRegularFile(dir / c.name, 10);
    // A mapped file (the fonts) takes the same rules and gives the same bytes.
    auto mapped = MappedFile::Open(dir / c.name, 10);
    if (*c.error == 0) {
      ASSERT_TRUE(read.Ok()) << read.ErrorText();
      EXPECT_EQ(std::string(read->begin(), read->end()), "0123456789");
      ASSERT_TRUE(mapped.Ok()) << mapped.ErrorText();
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->Data()), mapped->Size()), "0123456789");
    } else {
      ASSERT_FALSE(read.Ok());
      EXPECT_NE(read.ErrorText().find(c.error), std::string::npos) << read.ErrorText();
      ASSERT_FALSE(mapped.Ok());
      // Both readers must give exactly the same text, not just the same kind of failure.
      EXPECT_EQ(mapped.ErrorText(), read.ErrorText());
    }
  }

  // A mapping outlives the name it came from and moves with its owner; an empty file maps
  // to no bytes rather than failing.
  auto kept = MappedFile::Open(dir / "ten", 10);
  ASSERT_TRUE(kept.Ok());
  // On POSIX systems a mapping stays valid after its file name is removed, so the bytes can still
  // be read through the moved object below.
  std::filesystem::remove(dir / "ten");
  MappedFile moved = std::move(kept).Value();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.Data()), moved.Size()), "0123456789");
  // mmap refuses a length of zero, so an empty file needs its own path to succeed.
  dir.Write("empty", "");
  auto empty = MappedFile::Open(dir / "empty", 10);
  ASSERT_TRUE(empty.Ok()) << empty.ErrorText();
  EXPECT_TRUE(empty->Empty());
  // Written again because the name was removed above and resize_file needs an existing file.
  dir.Write("ten", "0123456789");

  // The cache's reads (screenshots) take the same rule, with the download cap.
  DiskFileSystem files(dir / "cache");
  std::filesystem::resize_file(dir / "ten", kMaxCacheFileBytes + 1);  // sparse: costs no disk
  for (const char* name : {"fifo", "zero", "ten"}) {
    auto read = files.ReadAllBytes((dir / name).string());
    ASSERT_FALSE(read.Ok()) << name;
    EXPECT_NE(read.ErrorText().find("cannot read " + (dir / name).string() + ": "), std::string::npos)
        << read.ErrorText();
  }
  // Exactly at the cap the read succeeds and returns every byte, while one byte more was refused
  // above.
  std::filesystem::resize_file(dir / "ten", kMaxCacheFileBytes);
  EXPECT_EQ(files.ReadAllBytes((dir / "ten").string()).Value().size(), kMaxCacheFileBytes);
}

}  // namespace
}  // namespace trivium

namespace trivium {
namespace {

// The page leaves files out of its first download: the resources find them by the build's
// list and fetch each one once, at its first read, never at a look-up.
TEST(Resources, AFileLeftOutOfTheDownloadIsFoundByTheListAndFetchedAtItsFirstReadOnce) {
  TempDir dir;
  const std::filesystem::path root = dir / "assets";
  std::filesystem::create_directories(root / "Images" / "flags");
  // The list holds the full path with its extension, while the look-ups below use the resource
  // name without one. Only the directories exist so far, not the picture.
  const std::string france = (root / "Images" / "flags" / "france.png").string();
  std::vector<std::string> fetched;
  // The list and the callback are shared state and are not passed to the resources below. The
  // callback records each request and then creates the file, as a download would.
  LazyFiles::Use({france}, [&](const std::string& file) {
    fetched.push_back(file);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the callback reports success.
    std::ofstream(file, std::ios::binary) << "bytes of a flag";
    return true;
  });
  sim::SimImageCodec codec;
  CaptureLog log;
  DirectoryResources resources{root, codec, log};
  EXPECT_EQ(resources.Locate("Images/flags/france"), std::filesystem::path(france));
  EXPECT_TRUE(fetched.empty()) << "a look-up fetches nothing";
  EXPECT_FALSE(resources.Locate("Images/flags/spain")) << "what the list does not name is not there";
  const auto bytes = resources.ReadBytes("Images/flags/france");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes of a flag");
  // The file exists by now, so this read is served without a second call to the callback.
  EXPECT_TRUE(resources.ReadBytes("Images/flags/france"));
  EXPECT_EQ(fetched, std::vector<std::string>{france}) << "fetched once";
  // Clears the shared list and callback, since the callback refers to fetched, a local of this
  // test.
  LazyFiles::Use({}, nullptr);
}

}  // namespace
}  // namespace trivium
