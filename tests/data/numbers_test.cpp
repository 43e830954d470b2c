#include <gtest/gtest.h>

#include "data/numbers.h"
#include "data/text_rules.h"

namespace {

// Reading stops at the first character that cannot continue the number, so "1.2.3" gives 1.2 and
// "0x10" gives 0. A sign must stand right before the digits or the point: "- 5" gives 0.
TEST(NumericValue, TakesTheLeadingNumericPart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"30    ", 30},   {"      ", 0},     {"", 0},          {" 12", 12},       {"   7", 7},
      {"-3", -3},       {"+4", 4},         {"  -2.5x", -2.5}, {"12.30", 12.3},  {".5", 0.5},
      {"0.1", 0.1},     {"0.3", 0.3},     {"19.99", 19.99}, {"7.", 7},         {"abc", 0},       {"-", 0},          {".", 0},
      {"- 5", 0},       {"1 2", 1},        {"12abc", 12},    {"3-4", 3},        {"1.2.3", 1.2},
      {"2450084", 2450084}, {"7\r\n", 7},  {"+-1", 0},       {"0x10", 0},
  };
  // The doubles are compared exactly, so "0.1" must give the very value the compiler gives the
  // literal 0.1.
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
  const struct {
    double in, out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-3.5, -4},
               {2.4999, 2}, {2.5001, 3}, {7, 7}, {-0.4, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(NumberText, OneLeadingBlankWhenNotNegative) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{12, " 12"}, {7, " 7"}, {0, " 0"}, {-3, "-3"}, {2450084, " 2450084"}, {-32768, "-32768"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(GroupedNumber, ACommaBetweenGroupsOfThreeDigits) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{0, "0"},          {999, "999"},  {1000, "1,000"}, {3610, "3,610"}, {1234567, "1,234,567"},
               {-1234, "-1,234"}, {-123, "-123"}};
  for (const auto& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.text) << c.value;
}

// Rounding comes before the range check. "32767.5" becomes 32768, which no longer fits and gives
// 0, while "-32768.5" goes to the even -32768 and is kept. Since "abc" gives 0 too, the result
// does not tell why a text was refused.
TEST(TypedRecordNumber, RoundsAndRefusesWhatDoesNotFitSixteenBits) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"2.5", 2},          {"3.5", 4},       {"12", 12},      {" 7", 7},         {"abc", 0},
      {"32767", 32767},    {"32767.4", 32767}, {"32767.5", 0}, {"32768", 0},      {"70000", 0},
      {"-32768", -32768},  {"-32768.5", -32768}, {"-32769", 0}, {"99999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedRecordNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(TextRules, FitCutsOrPads) {
  EXPECT_EQ(Fit("abcd", 6), "abcd  ");
  EXPECT_EQ(Fit("abcdefgh", 5), "abcde");
  EXPECT_EQ(Fit("", 3), "   ");
}

TEST(TextRules, ComparisonsDropTrailingBlanksOnly) {
  EXPECT_EQ(TrimRight("  NO  "), "  NO");
  EXPECT_EQ(UpperTrimmed("del   "), "DEL");
  EXPECT_EQ(UpperTrimmed("Cars & Trucks "), "CARS & TRUCKS");
  EXPECT_EQ(Trim("  a b  "), "a b");
}

// "YES" counts as on, so text may follow the Y.
TEST(TextRules, AFlagIsOnOnlyForY) {
  const struct {
    const char* flag;
    bool on;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {" ", false}, {"", false}, {"YES", true}, {"x", false}};
  for (const auto& c : cases) EXPECT_EQ(FlagOn(c.flag), c.on) << '"' << c.flag << '"';
}

}  // namespace
