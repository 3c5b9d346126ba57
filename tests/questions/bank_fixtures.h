/*
 * Builds paths below the fixture folder that the TRIVIUM_TEST_FIXTURES macro names, reads files
 * whole as raw bytes, so encodings and line ends reach the reader unchanged, and lists a folder's
 * banks.
 */
#pragma once
// Reading the question fixtures, shared by the question tests.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace trivium::testing {

inline std::string QuestionFixturePath(const std::string& name) {
  return std::string(TRIVIUM_TEST_FIXTURES) + "/questions/" + name;
}

inline std::string ReadQuestionFixture(const std::string& name) {
  std::ifstream in(QuestionFixturePath(name), std::ios::binary);
  // Returns a marker instead of an empty string, so the name of the missing file is there to see
  // when the text is printed, and the marker is not a question bank either.
  if (!in) return "<missing fixture " + name + ">";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The .xml files in a folder (and, when asked, its subfolders), in a stable order.
enum class Subfolders { Skip, Include };
inline std::vector<std::string> XmlFilesIn(const std::filesystem::path& folder,
                                           Subfolders subfolders = Subfolders::Skip) {
  std::vector<std::string> files;
  const auto take = [&](const std::filesystem::directory_entry& entry) {
    // The comparison is exact, so a file ending in .XML is left out.
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  };
  if (subfolders == Subfolders::Include) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) take(entry);
  } else {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) take(entry);
  }
  // Directory iteration has no specified order; sorting the paths makes runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace trivium::testing
