#pragma once
// Whole generated files against tests/fixtures, byte for byte. With
// TOLVERA_UPDATE_GOLDEN=1 in the environment the files are written instead,
// to be read and checked by hand before they are committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace golden {

inline bool Updating() {
  const char* update = std::getenv("TOLVERA_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// The first line where two texts differ, for a readable failure.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream left(expected), right(actual);
  std::string a, b;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, a));
    const bool moreRight = static_cast<bool>(std::getline(right, b));
    if (!moreLeft && !moreRight) return "same lines, different line ends";
    if (a != b || moreLeft != moreRight) {
      return "line " + std::to_string(line) + "\n  expected: " + (moreLeft ? a : "(end)") +
             "\n  actual:   " + (moreRight ? b : "(end)");
    }
  }
}

inline void ExpectFileMatches(const std::filesystem::path& produced, const std::string& fixture) {
  const std::filesystem::path goldenPath = FixturePath(fixture);
  if (Updating()) {
    std::filesystem::create_directories(goldenPath.parent_path());
    std::filesystem::copy_file(produced, goldenPath, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(produced)) << produced << " was not written";
  ASSERT_TRUE(std::filesystem::exists(goldenPath)) << "no golden file " << goldenPath;
  const std::string expected = ReadFileBytes(goldenPath);
  const std::string actual = ReadFileBytes(produced);
  EXPECT_TRUE(expected == actual) << fixture << ": " << FirstDifference(expected, actual);
}

// The names of the files in a directory that end in `suffix`, lower-cased.
inline std::set<std::string> FilesEndingIn(const std::filesystem::path& directory, const std::string& suffix) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (name.size() >= suffix.size() && name.ends_with(suffix)) names.insert(name);
  }
  return names;
}

// Every file of a golden folder matches the file of that name in `directory`,
// and `directory` holds no other file with the suffix.
inline void ExpectFolderMatches(const std::filesystem::path& directory, const std::string& folder,
                                const std::string& suffix) {
  if (Updating()) {
    std::filesystem::remove_all(FixturePath(folder));
    for (const std::string& name : FilesEndingIn(directory, suffix)) ExpectFileMatches(directory / name, folder + "/" + name);
    return;
  }
  const std::set<std::string> expected = FilesEndingIn(FixturePath(folder), suffix);
  EXPECT_EQ(FilesEndingIn(directory, suffix), expected);
  for (const std::string& name : expected) ExpectFileMatches(directory / name, folder + "/" + name);
}

}  // namespace golden
