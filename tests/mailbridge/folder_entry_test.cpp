/*
 * Checks how a raw mail becomes one entry of the mail folder, and how the line readers cut and
 * join text. The FolderEntry tests go from raw bytes to the kept header, a blank line, the decoded
 * body and byte 26, or to no entry when the mail carries no form. The other tests drive
 * LineSplitter, FormLines or FlowedLines alone: text is fed in, a callback collects the lines, and
 * Finish must run before they are compared, as the last line may still be held.
 */
#include "mailbridge/folder_entry.h"

#include <gtest/gtest.h>

#include "mailbridge/flowed_text.h"
#include "mailbridge/mail_samples.h"
#include "mailbridge/part_text.h"

namespace {
TEST(FolderEntry, FilesThePartThatCarriesTheFormAsOneLine) {
  for (const MailSample* sample : kAllSamples) {
    EXPECT_EQ(FolderEntry(sample->raw).value_or("(not filed)"), sample->entry) << sample->what;
  }
}

TEST(FolderEntry, KeepsTheTextAroundTheFormAndSkipsMailWithoutOne) {
  struct Case {
    std::string raw;
    // Empty when the mail must be refused. A header without any "<" gains the X-Tolvera-Filed
    // line, as in the case that starts with an empty header. In the last case the UTF-8 escapes
    // %C3%B6 and %C3%9F turn into the single code page 437 bytes %94 and %E1, while the same
    // letters in the text line stay UTF-8.
    std::optional<std::string> entry;
  } cases[] = {
      // No encoding named: the body as it stands, bare CR and LF made CR LF.
      {"Subject: <hi>\nContent-Type: text/plain\n\nline 1\rTOLVERA=SENDINFO&FILE=X\n\nlast",
       "Subject: <hi>\r\nContent-Type: text/plain\r\n\r\nline 1\r\nTOLVERA=SENDINFO&FILE=X\r\n\r\nlast\r\n\x1A"},
      {"\nTOLVERA=YES&A=1", "X-Tolvera-Filed: <tolvera-mail>\r\n\r\nTOLVERA=YES&A=1\r\n\x1A"},
      // An mbox envelope line is not part of the header.
      {"From jo@example.com Sat Jun 21 14:05:09 1997\nSubject: <a>\n\nTOLVERA=YES&A=1\n", "Subject: <a>\r\n\r\nTOLVERA=YES&A=1\r\n\x1A"},
      // A marker with nothing after it, in lower case, or only in the header is no submission.
      {"Subject: <hi>\r\n", std::nullopt},
      {"Subject: TOLVERA=YES&A=1\n\nhello\n", std::nullopt},
      {"Subject: <x>\n\nends with TOLVERA=YES  \ntolvera=yes&a=1\n", std::nullopt},
      // Pictures are not searched, and a part in an unknown encoding is read as it stands.
      {"Subject: <x>\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/gif\n\nTOLVERA=YES&GIF=1\n--b--\n", std::nullopt},
      {"Subject: <x>\nContent-Transfer-Encoding: x-unknown\n\nTOLVERA=YES&A=1\n", "Subject: <x>\r\nContent-Transfer-Encoding: x-unknown\r\n\r\nTOLVERA=YES&A=1\r\n\x1A"},
      // Visitors' characters become PC escapes in the form line only.
      {"Subject: <x>\n\nGr\xC3\xB6\xC3\x9F" "e\nTOLVERA=YES&ADNAME=Gr%C3%B6%C3%9Fe\n",
       "Subject: <x>\r\n\r\nGr\xC3\xB6\xC3\x9F" "e\r\nTOLVERA=YES&ADNAME=Gr%94%E1e\r\n\x1A"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderEntry(c.raw), c.entry) << c.raw;
}

TEST(FolderEntry, TakesTheFirstPartWithAFormWhateverItsType) {
  const std::string raw =
      "Subject: <x>\nContent-Type: multipart/mixed; boundary=b\n\n"
      "--b\nContent-Type: text/plain\n\nno form here\n"
      "--b\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\nVE9MVkVSQT1TRU5ESU5GTyZGSUxFPTE=\n"
      "--b\nContent-Type: text/plain\n\nTOLVERA=YES&SECOND=1\n--b--\n";
  // The second part wins though its type is not text: its base64 is undone and its form filed.
  // Nothing of the parts around it appears, nor its own header lines; only the header of the whole
  // mail is kept.
  EXPECT_EQ(FolderEntry(raw), "Subject: <x>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\nTOLVERA=SENDINFO&FILE=1\r\n\x1A");
}

TEST(LineSplitter, EndsLinesAtEveryKindOfBreakWhateverThePieces) {
  // The run \r\r\n is two breaks, a bare CR and a CR LF pair, so an empty line comes out between
  // "d" and "e".
  const std::string text = "a\r\nb\nc\rd\r\r\ne";
  // Pieces of 1 to 12 bytes put the cuts everywhere. With 2, the first piece is "a\r" and the next
  // starts with "\n", so the splitter must remember the CR or it would report an extra empty line.
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    std::vector<std::string> lines;
    LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
    for (std::size_t at = 0; at < text.size(); at += piece) splitter.Feed(std::string_view(text).substr(at, piece));
    splitter.Finish();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"})) << piece;
  }
  // A line longer than memory should hold is cut.
  std::vector<std::size_t> sizes;
  LineSplitter splitter([&](std::string_view line) { sizes.push_back(line.size()); });
  // Nothing is lost by the cut: the ten characters over the limit come out as a line of their own,
  // and the break after them adds no empty one.
  splitter.Feed(std::string(kLongestLine + 10, 'x') + "\n");
  splitter.Finish();
  EXPECT_EQ(sizes, (std::vector<std::size_t>{kLongestLine, 10}));
}

TEST(FormLines, JoinsOnlyWhatAMailerWrapped) {
  // With the 14 characters of "TOLVERA=YES&X=" in front, the form line is 90 long and counts as
  // wrapped; "TOLVERA=YES&X=1" with 15 does not.
  const std::string wrapped(76, 'A');
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  } cases[] = {
      {{"TOLVERA=YES&X=" + wrapped, "MORE%21", "next"}, {"TOLVERA=YES&X=" + wrapped + "MORE%21", "next"}},
      // A short line was not wrapped; a blank, an empty line or a new form ends the form line.
      {{"TOLVERA=YES&X=1", "MORE"}, {"TOLVERA=YES&X=1", "MORE"}},
      {{"TOLVERA=YES&X=" + wrapped, "Kind regards"}, {"TOLVERA=YES&X=" + wrapped, "Kind regards"}},
      {{"TOLVERA=YES&X=" + wrapped, "", "MORE"}, {"TOLVERA=YES&X=" + wrapped, "", "MORE"}},
      {{"TOLVERA=YES&X=" + wrapped, "TOLVERA=SUBSCRIBE&E=1"}, {"TOLVERA=YES&X=" + wrapped, "TOLVERA=SUBSCRIBE&E=1"}},
      // Text lines are never joined.
      {{wrapped, "MORE"}, {wrapped, "MORE"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    FormLines form(false, [&](std::string_view line) { lines.emplace_back(line); });
    for (const std::string& line : c.in) form.Take(line);
    // A long form line may go on in the next one, so it cannot be handed out until that is seen;
    // Finish releases one that ends the input.
    form.Finish();
    EXPECT_EQ(lines, c.out) << c.in[0];
  }
}
}  // namespace

namespace {
TEST(FlowedLines, JoinsParagraphsAsRfc3676Says) {
  struct Case {
    const char* what;
    bool deleteSpace;
    // In the form line case "%C " and "3%A9" must meet without the blank, or the escape %C3 would
    // be broken. The blank after "Here:" stays, since the form begins only after it.
    std::vector<std::string> in;
    std::vector<std::string> out;
  } cases[] = {
      {"a blank at the end flows into the next line",
       false,
       {"one ", "two ", "three", "four"},
       {"one two three", "four"}},
      {"delsp=yes takes the blank off", true, {"one", "long wo ", "rd"}, {"one", "long word"}},
      {"a form line loses the blanks at its breaks, delsp or not",
       false,
       {"Here: ", "TOLVERA=YES&A=%C ", "3%A9&B=1 ", "2"},
       {"Here: TOLVERA=YES&A=%C3%A9&B=12"}},
      {"a marker cut at a break", false, {"TOLVERA=Y ", "ES&A=1"}, {"TOLVERA=YES&A=1"}},
      {"space-stuffing goes; a signature line never flows",
       false,
       {"  stuffed ", " From here", "-- ", "Jo"},
       {" stuffed From here", "-- ", "Jo"}},
      {"quote depth: a change ends the paragraph",
       false,
       {"> quoted ", "> on", ">> deeper ", "plain"},
       {"> quoted on", ">> deeper ", "plain"}},
      {"a flowed last line is handed on", false, {"end "}, {"end "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    FlowedLines flowed(c.deleteSpace, [&](std::string_view line) { lines.emplace_back(line); });
    for (const std::string& line : c.in) flowed.Take(line);
    flowed.Finish();
    EXPECT_EQ(lines, c.out) << c.what;
  }
}

TEST(FormLines, JoinsAFormLineWrappedAtATrailingBlank) {
  // The break falls inside an escape: "%C " and "3%A9" give %C3%A9, which becomes the single byte
  // %82. That works only if the lines are joined before the escapes are converted.
  const std::string wrapped = "TOLVERA=YES&X=" + std::string(60, 'A') + "%C ";
  std::vector<std::string> lines;
  FormLines form(false, [&](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& line :
       {wrapped, std::string("3%A9&Y=") + std::string(60, 'B') + " ", std::string("C"), std::string("")})
    form.Take(line);
  form.Finish();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "TOLVERA=YES&X=" + std::string(60, 'A') + "%82&Y=" + std::string(60, 'B') + "C", ""}));
}
}  // namespace

namespace {
// A header longer than GMime should hold is cut; the message is still read
// and filed with the header so cut, or refused when its form was in the part cut.
TEST(FolderEntry, CutsAHeaderLongerThanTheCap) {
  const std::string huge(kLongestHeader + 1000, 'x');
  // Lines of 72 bytes are added until the cap is reached, so that, with the Subject line in front,
  // whatever follows them lies past the cut.
  const std::string many = [] {
    std::string lines;
    while (lines.size() < kLongestHeader) lines += "X-Filler: " + std::string(60, 'y') + "\r\n";
    return lines;
  }();
  // Its form can be found only if the boundary and the base64 encoding are known. After one
  // overlong line they are still read; after many lines the cut takes the Content-Type with it and
  // the mail is refused.
  const std::string multipart =
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nVE9MVkVSQT1ZRVMmQT0x\r\n--b--\r\n";
  struct Case {
    const char* what;
    std::string raw;
    bool filed;
  } cases[] = {
      {"one long Subject line", "Subject: <" + huge + "\r\n\r\nTOLVERA=YES&A=1\r\n", true},
      {"a long line, then a multipart in base64", "Subject: <" + huge + "\n" + multipart, true},
      {"many lines, the content type in what is cut", "Subject: <s>\r\n" + many + multipart, false},
      {"many lines, then a form", "Subject: <s>\n" + many + "\nTOLVERA=SUBSCRIBE&E=1\n", true},
      {"a header without an end", "Subject: <" + huge + "TOLVERA=YES&A=1", false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> entry = FolderEntry(c.raw);
    EXPECT_EQ(entry.has_value(), c.filed) << c.what;
    if (!entry) continue;
    const std::size_t header = entry->find("\r\n\r\n");
    ASSERT_NE(header, std::string::npos) << c.what;
    EXPECT_LE(header, kLongestHeader) << c.what;
    EXPECT_TRUE(entry->starts_with("Subject: <")) << c.what;
    EXPECT_TRUE(entry->ends_with("\r\n\r\nTOLVERA=YES&A=1\r\n\x1A") ||
                entry->ends_with("\r\n\r\nTOLVERA=SUBSCRIBE&E=1\r\n\x1A"))
        << c.what;
  }
}
}  // namespace
