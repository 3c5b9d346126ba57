// The preference store: reads name their default, saves are durable and atomic, and a
// damaged file is kept aside rather than lost or trusted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "core/log.h"
#include "core/services/prefs.h"
#include "platform/posix/file_preference_store.h"
#include "temp_dir.h"

namespace trivium {
namespace {

using testing::TempDir;

// Setters change values in memory and Flush puts them on disk, so tests that care about the disk
// flush first and then open a second store on the same path, as the next start of the game would.
// Save is counted, but Flush writes pending changes with or without it. A CaptureLog collects what
// the store reports, and its line count shows whether a problem was mentioned once, twice or not
// at all. Damage tests place something at the path before the store is constructed, because
// loading happens in the constructor.
TEST(Preferences, savedValuesAreThereForTheNextStoreOnTheSameFile) {
  TempDir dir;
  CaptureLog log;
  const auto file = dir / "data/trivium/prefs.json";  // the directories do not exist yet
  {
    // The inner block ends this store's life before the second one opens, so what the second reads
    // can only have come from the disk.
    FilePreferenceStore store(file, log);
    store.SetInt("Level", 7);
    store.SetFloat("Highscore", 1234.5f);
    // 0.1 has no exact binary form. The exact comparison after reloading holds only if the file
    // carries enough digits to give back the very same float.
    store.SetFloat("Ratio", 0.1f);
    // The two escaped bytes are one accented letter in UTF-8, so the name shows that text beyond
    // ASCII survives the trip through JSON.
    store.SetString("Username", "Ada \xc3\xa9");
    store.Save();
    store.Flush();
    EXPECT_EQ(store.SaveCount(), 1);
  }
  FilePreferenceStore again(file, log);
  // The default differs from the saved 7, so a value lost on the way would show as 1.
  EXPECT_EQ(again.GetInt("Level", 1), 7);
  EXPECT_EQ(again.GetFloat("Highscore", 0), 1234.5f);
  EXPECT_EQ(again.GetFloat("Ratio", 0), 0.1f);
  EXPECT_EQ(again.GetString("Username", "Username"), "Ada \xc3\xa9");
  EXPECT_TRUE(log.Lines().empty());
  // Nothing is left beside the file but the file.
  int entries = 0;
  // A temporary file left over from replacing the store would make this count 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Preferences, theWritesOfOneFrameReachTheDiskTogetherAtItsFlushWithOrWithoutASave) {
  TempDir dir;
  CaptureLog log;
  const auto file = dir / "prefs.json";
  FilePreferenceStore store(file, log);
  store.SetInt("Level", 2);
  store.Save();
  store.SetInt("Level", 3);
  store.SetFloat("Highscore", 8550.0f);  // a write the game asks no save for
  store.Save();
  EXPECT_EQ(store.GetInt("Level", 1), 3) << "reads see the write at once";
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the end of the frame";
  store.Flush();
  // Three sets and two saves came before this flush, yet the file was written once, with the last
  // Level.
  EXPECT_EQ(store.WriteCount(), 1) << "one write for the frame";
  {
    FilePreferenceStore again(file, log);
    EXPECT_EQ(again.GetInt("Level", 1), 3);
    EXPECT_EQ(again.GetFloat("Highscore", 0), 8550.0f);
  }
  // A frame without writes, or whose writes change nothing, writes nothing.
  store.Flush();
  // Level already holds 3, so this set leaves nothing to write and the count stays at 1.
  store.SetInt("Level", 3);
  store.Flush();
  EXPECT_EQ(store.WriteCount(), 1);
  // No Save follows this set. The flush must still write it, since a changed value is enough.
  store.SetString("Username", "Ada");
  store.Flush();
  EXPECT_EQ(store.WriteCount(), 2);
  EXPECT_EQ(FilePreferenceStore(file, log).GetString("Username", ""), "Ada");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Preferences, aReadOfAMissingKeyOrOfAnotherTypeGivesItsDefault) {
  MemoryPreferenceStore store;
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("missing", 11), 11);
  // No conversion takes place between number types: the stored 2.5 is not cut to 2, and below, the
  // stored 5 is not widened to 5.0.
  EXPECT_EQ(store.GetInt("f", 11), 11);
  EXPECT_EQ(store.GetInt("s", 11), 11);
  EXPECT_EQ(store.GetFloat("i", 0.5f), 0.5f);
  EXPECT_EQ(store.GetFloat("s", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetString("f", "d"), "d");
  store.SetString("i", "now text");  // a key takes the type of its last write
  EXPECT_EQ(store.GetInt("i", 11), 11);
  EXPECT_EQ(store.GetString("i", "d"), "now text");
}

TEST(Preferences, theFileKeepsIntegersAndFloatsApartSoEachReadsBackAsItsType) {
  TempDir dir;
  CaptureLog log;
  {
    FilePreferenceStore store(dir / "prefs.json", log);
    // Whole-valued floats are the risky case. Written as a bare 3, this one would read back as an
    // integer and GetFloat would then answer with its default.
    store.SetFloat("Highscore", 3.0f);
    store.SetFloat("Zero", 0.0f);
    store.SetInt("Level", 3);
    store.Save();
    store.Flush();
  }
  const std::string text = dir.Read("prefs.json");
  EXPECT_NE(text.find("\"Highscore\": 3.0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Zero\": 0.0"), std::string::npos) << text;
  const auto level = text.find("\"Level\": 3");
  ASSERT_NE(level, std::string::npos) << text;
  // The matched text, quotes and colon included, is 10 characters long, so this index is the
  // character right after the digit 3. A point there would turn the value into a float on the next
  // load.
  EXPECT_NE(text[level + 10], '.') << "an integer stays an integer: " << text;
  FilePreferenceStore again(dir / "prefs.json", log);
  EXPECT_EQ(again.GetFloat("Highscore", -1), 3.0f);
  EXPECT_EQ(again.GetInt("Highscore", -1), -1);
  EXPECT_EQ(again.GetInt("Level", -1), 3);
  EXPECT_EQ(again.GetFloat("Level", -1), -1);
}

TEST(Preferences, aDamagedFileIsKeptAsideLoggedAndTheStoreStartsFromDefaults) {
  // The first text is cut off inside the object. The second is valid JSON with an array at its
  // root, so parsing without error is not enough to be accepted. The last starts with bytes that
  // cannot occur in UTF-8.
  const char* damaged[] = {"{\"Level\": 4,", "[1, 2]", "", "\xff\xfe garbage"};
  for (const char* text : damaged) {
    TempDir dir;
    CaptureLog log;
    dir.Write("prefs.json", text);
    // With number 1 taken, the store has to look for a free number. Reusing 1 would destroy the
    // older copy.
    dir.Write("prefs.json.corrupt-1", "an older damaged file");
    FilePreferenceStore store(dir / "prefs.json", log);
    EXPECT_EQ(store.GetInt("Level", 1), 1) << text;
    EXPECT_EQ(dir.Read("prefs.json.corrupt-2"), text) << "kept under the next free number";
    EXPECT_EQ(dir.Read("prefs.json.corrupt-1"), "an older damaged file");
    // Stops the test here if the log is empty, since the next lines index its first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].message.find("prefs.json.corrupt-2"), std::string::npos) << log.Lines()[0].message;

    // Moving the damaged file away frees the path, so the same store can go on to save normally.
    store.SetInt("Level", 2);
    store.Save();
    store.Flush();
    FilePreferenceStore again(dir / "prefs.json", log);
    EXPECT_EQ(again.GetInt("Level", 1), 2);
  }
}

TEST(Preferences, valuesOfOtherKindsInTheFileAreSkippedAndTheRestKept) {
  TempDir dir;
  CaptureLog log;
  dir.Write("prefs.json", R"({"Level": 4, "Flag": true, "List": [1], "Name": "Ada"})");
  FilePreferenceStore store(dir / "prefs.json", log);
  EXPECT_EQ(store.GetInt("Level", 1), 4);
  EXPECT_EQ(store.GetString("Name", ""), "Ada");
  EXPECT_FALSE(store.HasKey("Flag"));
  // One line for Flag and one for List. The two values that can be used cause none.
  EXPECT_EQ(log.Lines().size(), 2u);
}

// What someone else can leave at the store's path. Each is moved aside once, with one
// error line, and the game starts from defaults; the next start finds no store at all.
TEST(Preferences, aFileThatIsNotTheGamesFlatObjectIsMovedAsideOnceAndTheStoreStartsFromDefaults) {
  // 100,000 bytes, well below the size cap, so the depth limit has to catch it. A parser that
  // recurses per level could run out of stack on such input.
  const std::string deepArray = std::string(50000, '[') + std::string(50000, ']');
  std::string deepObject;
  for (int i = 0; i < 10000; ++i) deepObject += "{\"a\":";
  deepObject += "1" + std::string(10000, '}');
  // The root array is also nested far beyond 32 levels, but the expected reason is its kind: the
  // root is judged before the depth. The oversized case is otherwise valid, 12 bytes past
  // 1,048,576, so nothing but its size can reject it.
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;  // part of the log line
  } cases[] = {
      {"a value nested 50,000 deep (100 KB)",
       [&](const auto& f) { testing::TempDir::WriteFile(f, "{\"Level\": 4, \"x\": " + deepArray + "}"); },
       "nested deeper than 32"},
      {"10,000 objects nested from the root", [&](const auto& f) { testing::TempDir::WriteFile(f, deepObject); },
       "nested deeper than 32"},
      {"an array at the root", [&](const auto& f) { testing::TempDir::WriteFile(f, deepArray); },
       "not one JSON object"},
      {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, "not a regular file"},
      {"a dangling link", [](const auto& f) { std::filesystem::create_symlink("nowhere", f); }, "No such file"},
      {"valid JSON over the 1 MiB cap",
       [](const auto& f) { testing::TempDir::WriteFile(f, "{\"Level\": 4" + std::string(1 << 20, ' ') + "}"); },
       "larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CaptureLog log;
    const auto file = dir / "prefs.json";
    c.make(file);
    {
      FilePreferenceStore store(file, log);
      EXPECT_EQ(store.GetInt("Level", 1), 1);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].message.find(c.why), std::string::npos) << log.Lines()[0].message;
      EXPECT_NE(log.Lines()[0].message.find("kept as"), std::string::npos) << log.Lines()[0].message;
      // symlink_status looks at the link itself. A plain exists would follow it and report the
      // moved dangling link as absent.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "prefs.json.corrupt-1")));
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    }
    FilePreferenceStore again(file, log);
    EXPECT_EQ(log.Lines().size(), 1u) << "the second start finds no store and says nothing";
    again.SetInt("Level", 2);
    again.Save();
    again.Flush();
    EXPECT_EQ(FilePreferenceStore(file, log).GetInt("Level", 1), 2);
  }
}

TEST(Preferences, aShallowValueOfAnotherKindIsNamedByItsKindNotWrittenOut) {
  TempDir dir;
  CaptureLog log;
  // This comes to 40,003 characters, so the limit of 300 on the message below fails if the array
  // is copied into the log.
  std::string bigArray = "[0";
  for (int i = 0; i < 20000; ++i) bigArray += ",1";
  bigArray += "]";
  dir.Write("prefs.json", R"({"Level": 4, "Big": )" + bigArray + R"(, "Nested": {"a": [[1]]}})");
  FilePreferenceStore store(dir / "prefs.json", log);
  EXPECT_EQ(store.GetInt("Level", 1), 4);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].message.find("\"Big\""), std::string::npos);
  EXPECT_NE(log.Lines()[0].message.find("holds an array,"), std::string::npos) << log.Lines()[0].message;
  EXPECT_NE(log.Lines()[1].message.find("holds an object,"), std::string::npos) << log.Lines()[1].message;
  EXPECT_LT(log.Lines()[0].message.size(), 300u);
}

TEST(Preferences, aSaveThatCannotBeWrittenIsLoggedAndKeepsTheLastSavedValues) {
  TempDir dir;
  CaptureLog log;
  // A regular file in the place of the parent directory makes both creating that directory and
  // opening a file below it fail.
  dir.Write("blocker", "a file where the directory should be");
  FilePreferenceStore store(dir / "blocker/prefs.json", log);
  store.SetInt("Level", 5);
  store.Save();
  store.Flush();
  // The request is counted although nothing reached the disk.
  EXPECT_EQ(store.SaveCount(), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(store.Saved().empty());
  // Not tried again every frame (one error line per failed write), but with the next write.
  store.Flush();
  EXPECT_EQ(log.Lines().size(), 1u);
  // With the blocker gone the path can be created, but it takes a new write to make the store try
  // again.
  std::filesystem::remove(dir / "blocker");
  store.SetInt("Avatar", 1);
  store.Flush();
  // Level was set before the failed write and not since. Finding 5 shows that the failure left it
  // pending and the later write carried it along with Avatar.
  EXPECT_EQ(FilePreferenceStore(dir / "blocker/prefs.json", log).GetInt("Level", 0), 5);
}

}  // namespace
}  // namespace trivium
