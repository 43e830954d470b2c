#include "mailbridge/transfer_encoding.h"

#include <gtest/gtest.h>

namespace {
TEST(DecodeQuotedPrintable, UndoesEscapesAndJoinsSoftBreaks) {
  struct Case {
    std::string encoded;
    std::string decoded;
  } cases[] = {
      {"a=3Db", "a=b"},
      {"TOLVERA=3DYES&A=3D=\r\n1", "TOLVERA=YES&A=1"},
      {"soft=\nbreak", "softbreak"},
      {"blanks after the mark=  \r\nstill soft", "blanks after the markstill soft"},
      {"hard\r\nbreak", "hard\r\nbreak"},
      {"added blanks \t\r\nkept =20\nin the middle  ", "added blanks\r\nkept  \nin the middle"},
      {"=c3=BC", "\xC3\xBC"},
      {"=zz and =4", "=zz and =4"},  // not an escape: kept as it stands
      {"ends with =", "ends with "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeQuotedPrintable(c.encoded), c.decoded) << c.encoded;
}

TEST(Base64, DecodesAcrossLinesAndEncodesTheStandardVectors) {
  struct Case {
    std::string bytes;
    std::string encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\x00\x80", 3), "/wCA"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.encoded) << c.bytes;
    EXPECT_EQ(DecodeBase64(c.encoded), c.bytes) << c.encoded;
  }
  EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy\r\n"), "foobar");
  EXPECT_EQ(DecodeBase64(" Zm 9v\tYg==\r\nignored"), "foob");
}

TEST(EncodeQuotedPrintable, KeepsLinesShortAndDecodesBack) {
  const std::string texts[] = {
      "plain text",
      "equals = and trailing blank \nnext\t",
      std::string(200, 'x') + "\n" + std::string(80, '\xE9'),
      "Gr\xC3\xBCn\n\nend",
  };
  for (const std::string& text : texts) {
    const std::string encoded = EncodeQuotedPrintable(text);
    EXPECT_EQ(DecodeQuotedPrintable(encoded), text);
    std::size_t start = 0;
    for (std::size_t end; start <= encoded.size(); start = end + 1) {
      end = encoded.find('\n', start);
      if (end == std::string::npos) end = encoded.size();
      const std::string line = encoded.substr(start, end - start);
      EXPECT_LE(line.size(), 76u) << line;
      if (!line.empty()) {
        EXPECT_TRUE(line.back() != ' ' && line.back() != '\t') << line;
      }
      for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    }
  }
  EXPECT_EQ(EncodeQuotedPrintable("a=b \xFC"), "a=3Db =FC");
}
}  // namespace
