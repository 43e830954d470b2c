/*
 * Covers the path from an ad's text to its file: the text is wrapped into lines, the advertiser's
 * name gives a checksum, and checksum and digit together make the file name under which the lines
 * are stored. The checksum and wrapping tests need no disk; the file tests use a fresh MailDesk,
 * because names already taken there change the result. A file that exists is left as it is, and
 * the number counts on to the next free name.
 */
#include <gtest/gtest.h>

#include "data/text_rules.h"
#include "mailimport/ad_text_file.h"
#include "mailing/mail_fixture.h"

namespace {

std::string Words(int count, const std::string& word) {
  std::string text;
  // Blanks go only between words, so 20 words of nine letters make 199 characters. Eight of them
  // fill 79, which is why the wrapped lengths are 79, 79 and 39.
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + word;
  return text;
}

std::vector<std::size_t> Lengths(const std::vector<std::string>& lines) {
  std::vector<std::size_t> lengths;
  for (const auto& line : lines) lengths.push_back(line.size());
  return lengths;
}

TEST(NameChecksum, IsTheSixteenBitCheckOfTheBytes) {
  // With 8005h as the generator, 4100h goes through 8200h, 8405h, 880Fh, 901Bh, A033h, C063h and
  // 00C3h to 0186h.
  struct Case {
    std::string text;
    std::uint16_t sum;
  } cases[] = {
      {"123456789", 65256},
      {Fit("JOHN SMITH", 30), 40076},
      {"", 0},
      {"A", 0x0186},  // 4100h shifted through the generator eight times by hand
  };
  for (const Case& c : cases) EXPECT_EQ(NameChecksum(c.text), c.sum) << c.text;
  // Trailing blanks count in the checksum, so a caller that forgets to pad the name to 30
  // characters gets a different file name.
  EXPECT_NE(NameChecksum(Fit("JOHN SMITH", 30)), NameChecksum("JOHN SMITH"));
}

TEST(WrapText, BreaksAtBlanksIntoLinesOfAtMostEighty) {
  const std::string nine = "abcdefghi";
  // An empty text gives no line, but three blanks give one empty line. A leading blank before 90
  // letters is itself the last possible break, so an empty line comes first and the run is then
  // cut at 80.
  struct Case {
    std::string text;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {"", {}},
      {Words(20, nine), {79, 79, 39}},
      {Words(8, nine), {79}},
      {std::string(80, 'x'), {80}},
      {std::string(81, 'x'), {80, 1}},       // a run without blanks is cut at 80
      {std::string(200, 'x'), {80, 80, 40}},
      {std::string(80, 'x') + " y", {80, 1}},  // the blank at 81 is the break
      {"   lead", {4}},
      {"   ", {0}},
      {std::string(40, 'a') + " " + std::string(60, 'b'), {40, 60}},
      {" " + std::string(90, 'c'), {0, 80, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lengths(WrapText(c.text, 80)), c.lengths) << c.text;
}

TEST(WrapText, KeepsEveryWordOfAVeryLongText) {
  // Sixteen words fill 79 characters, so 5000 words need 313 lines, more than a one-byte counter
  // can hold.
  const std::string text = Words(5000, "word");  // far beyond 255 lines
  const auto lines = WrapText(text, 80);
  EXPECT_GT(lines.size(), 255u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 80u);
    // Joining with one blank restores the text only if each break used up exactly one blank and no
    // word was lost or split.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, text);
}

TEST(WriteAdTextFile, NamesTheFileFromTheNameChecksumAndARandomDigit) {
  MailDesk desk;
  const std::vector<std::string> lines{"Fast boat", "Call evenings."};
  const std::string name = WriteAdTextFile(desk.pc, lines, Fit("JOHN SMITH", 30));
  // "AD", the five digits 40076, one random digit and ".TXT" make 12 characters. Asserting the
  // size first keeps name[7] in range.
  ASSERT_EQ(name.size(), 12u);
  EXPECT_TRUE(name.starts_with("AD40076") && name.ends_with(".TXT")) << name;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[7]))) << name;
  EXPECT_EQ(desk.Read(name), "Fast boat\r\nCall evenings.\r\n");

  // The same name in the same moment finds the first file and counts up.
  const std::string second = WriteAdTextFile(desk.pc, {"Other"}, Fit("JOHN SMITH", 30));
  EXPECT_NE(second, name);
  EXPECT_EQ(desk.Read(name), "Fast boat\r\nCall evenings.\r\n");
  EXPECT_EQ(desk.Read(second), "Other\r\n");

  // Without lines no file is made, and the empty name is how the caller learns it.
  EXPECT_EQ(WriteAdTextFile(desk.pc, {}, Fit("JOHN SMITH", 30)), "");
}

TEST(WriteAdTextFile, ANameWhoseChecksumIsZeroKeepsThatZeroInItsFirstName) {
  MailDesk desk;
  // The count constructor is needed here, since a literal of NULs would end at the first one. Zero
  // bytes leave a checksum that starts at 0 unchanged.
  const std::string zeroName(30, '\0');  // as "%00" typed thirty times stores it
  ASSERT_EQ(NameChecksum(zeroName), 0);
  const std::string first = WriteAdTextFile(desk.pc, {"one"}, zeroName);
  // "AD", the checksum 0, the digit and ".TXT" make 8 characters.
  ASSERT_EQ(first.size(), 8u) << first;
  EXPECT_TRUE(first.starts_with("AD0") && first.ends_with(".TXT")) << first;
  const int digit = first[3] - '0';
  ASSERT_TRUE(digit >= 0 && digit <= 9) << first;
  EXPECT_EQ(desk.Read(first), "one\r\n");
  // The same moment draws the same digit; counting up goes on from its value.
  const std::string second = WriteAdTextFile(desk.pc, {"two"}, zeroName);
  // The next name is printed from the number alone, so the leading zero is gone: after AD04.TXT
  // comes AD5.TXT, and after AD09.TXT comes AD10.TXT.
  EXPECT_EQ(second, "AD" + std::to_string(digit + 1) + ".TXT");
  EXPECT_EQ(desk.Read(second), "two\r\n");
}

TEST(CreateAdTextFile, CountsUpPastTakenNamesAndNeverOutgrowsEightCharacters) {
  // Taken names are matched without regard to case. Six digits are the limit beside "AD", so after
  // 999999 the count goes on at 0 instead of 1000000.
  struct Case {
    long number;
    std::vector<std::string> taken;
    std::string name;
  } cases[] = {
      {400763, {}, "AD400763.TXT"},
      {400763, {"AD400763.TXT", "ad400764.txt"}, "AD400765.TXT"},
      {999998, {"AD999998.TXT", "AD999999.TXT"}, "AD0.TXT"},
      {999999, {"AD999999.TXT", "AD0.TXT", "AD1.TXT"}, "AD2.TXT"},
  };
  for (const Case& c : cases) {
    MailDesk desk;
    for (const auto& taken : c.taken) desk.WriteText(taken, "kept");
    EXPECT_EQ(CreateAdTextFile(desk.pc.disk, {"new"}, c.number), c.name);
    EXPECT_EQ(desk.Read(c.name), "new\r\n");
    // The files in the way must keep their contents; writing over one would destroy another ad's
    // text.
    for (const auto& taken : c.taken) EXPECT_EQ(desk.Read(taken), "kept") << taken;
  }
}

}  // namespace
