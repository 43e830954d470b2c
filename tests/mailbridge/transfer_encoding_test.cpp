/*
 * Checks both transfer encoders by sending their output through a real mail decoder, so the
 * encoder and the reader have to agree on the bytes. Each encoded body is wrapped in a message
 * with one header before it is decoded. The last test leaves the encoders out and feeds
 * hand-written bodies to the decoder, to pin down how much sloppiness it accepts.
 */
#include "mailbridge/transfer_encoding.h"

#include <gtest/gtest.h>

#include "data/text_lines.h"
#include "mailbridge/decoded_text.h"

namespace {
// What a mail reader (GMime here) makes of an encoded body.
std::string Decoded(const std::string& encoding, const std::string& body) {
  // The empty line ends the header block, so the whole body counts as content even where it
  // resembles a header.
  return DecodedText("Content-Transfer-Encoding: " + encoding + "\n\n" + body);
}

TEST(EncodeBase64, GivesTheStandardVectors) {
  // In the last vector the length 3 keeps the NUL in the string. The 24 bits of FF 00 80 split
  // into 63, 48, 2 and 0, which gives "/wCA".
  struct Case {
    std::string bytes;
    std::string encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\x00\x80", 3), "/wCA"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.encoded) << c.bytes;
    EXPECT_EQ(Decoded("base64", c.encoded), c.bytes) << c.encoded;
  }
}

TEST(EncodeQuotedPrintable, KeepsLinesShortAndDecodesBack) {
  // Each E9 byte grows to the three characters "=E9", so 80 of them take 240 and need soft breaks
  // that do not split an escape.
  const std::string texts[] = {
      "plain text",
      "equals = and trailing blank \nnext\t",
      std::string(200, 'x') + "\n" + std::string(80, '\xE9'),
      "Gr\xC3\xBCn\n\nend",
  };
  for (const std::string& text : texts) {
    const std::string encoded = EncodeQuotedPrintable(text);
    EXPECT_EQ(Decoded("quoted-printable", encoded), text);
    for (const std::string& line : SplitLines(encoded)) {
      EXPECT_LE(line.size(), 76u) << line;
      // An empty line has no last character, so back() must not be called on it.
      if (!line.empty()) {
        EXPECT_TRUE(line.back() != ' ' && line.back() != '\t') << line;
      }
      for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    }
  }
  EXPECT_EQ(EncodeQuotedPrintable("a=b \xFC"), "a=3Db =FC");
}

TEST(MimeMessage, DecodesTransferEncodingsLeniently) {
  struct Case {
    std::string encoding;
    std::string body;
    std::string decoded;
  } cases[] = {
      {"quoted-printable", "TOLVERA=3DYES&A=3D=\r\n1", "TOLVERA=YES&A=1"},
      {"quoted-printable", "=c3=BC", "\xC3\xBC"},
      {"Quoted-Printable", "soft=\nbreak", "softbreak"},
      {"BASE64", "Zm9v\r\nYmFy\r\n", "foobar"},
      {"base64", " Zm 9v\tYg==\r\n", "foob"},
      {"7bit", "as it stands\n", "as it stands\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.encoding, c.body), c.decoded) << c.body;
}
}  // namespace
