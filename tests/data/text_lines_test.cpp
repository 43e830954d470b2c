/*
 * Checks two ways to cut a text in memory into lines, which differ in what they take as a line
 * end.
 */
#include "data/text_lines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// An end that closes the text starts no further line: "one\n\n" gives two lines, not three.
TEST(SplitLines, EndsLinesAtCrLfLfOrCr) {
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"one\r\n", {"one"}},
      {"one\n\n", {"one", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF, then CR: two ends
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(lines, SplitLines(text)) << text;
}

// In "subject\r\r\n" the first CR has no LF right after it and stays in the line.
TEST(SplitCrLfLines, OnlyCrLfEndsALine) {
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\r\n", {"one"}},
      {"a\nb\rc\r\n\r\n", {"a\nb\rc", ""}},
      {"to, subject\r\r\nTO:x\r\n", {"to, subject\r", "TO:x"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(lines, SplitCrLfLines(text)) << text;
}

}  // namespace
