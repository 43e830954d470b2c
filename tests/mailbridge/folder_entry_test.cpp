#include "mailbridge/folder_entry.h"

#include <gtest/gtest.h>

#include "mailbridge/mail_message.h"
#include "mailbridge/mail_samples.h"

namespace {
TEST(FolderEntry, DecodesTheBodyAndKeepsTheFormLineWhole) {
  for (const MailSample* sample : {&kQuotedPrintableAd, &kBase64Subscription, &kMultipartAd, &kNestedMultipartRequest}) {
    EXPECT_EQ(FolderEntry(sample->raw), sample->entry) << sample->what;
  }
}

TEST(FolderEntry, KeepsOtherMessagesAsText) {
  struct Case {
    std::string raw;
    std::string entry;
  } cases[] = {
      // No encoding named: the body as it stands, bare CR and LF made CR LF.
      {"Subject: <hi>\nContent-Type: text/plain\n\nline 1\rline 2\n\nlast", "Subject: <hi>\r\nContent-Type: text/plain\r\n\r\nline 1\r\nline 2\r\n\r\nlast\r\n\x1A"},
      // No body at all.
      {"Subject: <hi>\r\n", "Subject: <hi>\r\n\r\n\x1A"},
      // A multipart without a text part is filed raw, not dropped.
      {"Subject: <x>\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/gif\n\nGIF\n--b--\n",
       "Subject: <x>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: image/gif\r\n\r\nGIF\r\n--b--\r\n\x1A"},
      // An unknown encoding is left alone.
      {"Subject: <x>\nContent-Transfer-Encoding: x-uuencode\n\nbegin 644\n", "Subject: <x>\r\nContent-Transfer-Encoding: x-uuencode\r\n\r\nbegin 644\r\n\x1A"},
      {"\nbody", "X-Tolvera-Filed: <tolvera-mail>\r\n\r\nbody\r\n\x1A"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderEntry(c.raw), c.entry) << c.raw;
}

TEST(HeaderValue, FindsFieldsInAnyCaseAndUnfoldsThem) {
  const std::vector<std::string> header{"Subject: one", "content-TYPE: multipart/mixed;", "\tboundary=\"a b\"; x=1",
                                        "X-Other: 2", " Content-Transfer-Encoding: not a field", "X-Empty:"};
  EXPECT_EQ(HeaderValue(header, "SUBJECT"), "one");
  EXPECT_EQ(HeaderValue(header, "Content-Type"), "multipart/mixed;\tboundary=\"a b\"; x=1");
  EXPECT_EQ(HeaderValue(header, "Content-Transfer-Encoding"), std::nullopt);
  EXPECT_EQ(HeaderValue(header, "X-Other"), "2 Content-Transfer-Encoding: not a field");
  EXPECT_EQ(HeaderValue(header, "X-Empty"), "");
  EXPECT_EQ(MediaType(*HeaderValue(header, "Content-Type")), "multipart/mixed");
  EXPECT_EQ(HeaderParameter(*HeaderValue(header, "Content-Type"), "Boundary"), "a b");
  EXPECT_EQ(HeaderParameter(*HeaderValue(header, "Content-Type"), "x"), "1");
  EXPECT_EQ(HeaderParameter("text/plain; a=\"q\\\"uote;d\"; b=2", "b"), "2");
  EXPECT_EQ(HeaderParameter("text/plain; a=\"q\\\"uote;d\"; b=2", "a"), "q\"uote;d");
  EXPECT_EQ(HeaderParameter("text/plain", "charset"), "");
}
}  // namespace
