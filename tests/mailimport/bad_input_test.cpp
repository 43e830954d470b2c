/*
 * Puts damaged, oversized and random input through the import and checks that it finishes with the
 * expected records. The first test appends a bad tail to a good submission in a mail folder and
 * runs the scan before the import; the second writes its lines straight into pass.3 and runs the
 * import alone. Random input comes from fixed seeds, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "mailimport/import_submissions.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"

namespace {
using namespace std::string_literals;

// The closing 1Ah ends the message, so a tail appended to this string comes after a complete
// submission.
const std::string kGood = "\r\n<x>\r\nTOLVERA=YES&EMAIL=first%40example.net&ADNAME=FIRST&ADVERTISEMENT=kept\r\n\x1A";

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::vector<std::string> AdEmails(ScanDesk& desk) {
  std::vector<std::string> emails;
  // Without any imported ad there is no customer file to read, which counts as an empty list.
  if (!desk.Has("customer.dat")) return emails;
  for (const CustomerRecord& ad : ReadCustomers(desk.dir / kCustomerFile)) {
    emails.push_back(ad.Trimmed(CustomerRecord::Email));
  }
  return emails;
}

// Whatever follows a good submission, the scan and import finish and the good
// one is imported.
TEST(BadInput, NeverStopsTheRunNorLosesTheSubmissionsBeforeIt) {
  // "zz%zz" ends in a NUL because an escape without hex digits has the value 0 and still uses up
  // its two characters. The expected strings with a NUL carry the s suffix, as a plain literal
  // would be cut there. Escaped line breaks turn into blanks, so "c%0D%0Ad" is stored with two of
  // them.
  struct Case {
    const char* what;
    std::string tail;
    std::vector<std::string> emails;
  } cases[] = {
      {"random bytes", RandomBytes(3 << 20, 7), {"first@example.net"}},
      {"NUL bytes", std::string(2 << 20, '\0'), {"first@example.net"}},
      {"50 MB line without a line end", std::string(50 << 20, 'x'), {"first@example.net"}},
      {"marker after a long line",
       std::string(3 << 20, 'x') + "&TOLVERA=YES&EMAIL=long&ADVERTISEMENT=" + std::string(5000, 'w'),
       {"first@example.net", "long"}},
      {"percent at the end", "\r\nTOLVERA=YES&EMAIL=pct%\r\nTOLVERA=YES&EMAIL=zz%zz\r\n", {"first@example.net", "pct", "zz\0"s}},
      {"NUL inside a submission", "\r\nTOLVERA=YES&EMAIL=a\0b&ADVERTISEMENT=x\0y\r\n"s, {"first@example.net", "a\0b"s}},
      {"escapes of line breaks", "\nTOLVERA=YES&EMAIL=c%0D%0Ad%1A&ADVERTISEMENT=one%0Atwo\n", {"first@example.net", "c  d\x1A"}},
  };
  for (const Case& c : cases) {
    ScanDesk desk;
    desk.WriteFolder(kGood + c.tail);
    ScanMailFolder(desk.pc);
    ImportSubmissions(desk.pc);
    EXPECT_EQ(AdEmails(desk), c.emails) << c.what;
    // A folder without messages is 130 bytes long, so this shows that the tail was cleared out
    // together with the good message.
    EXPECT_EQ(desk.Folder().size(), 130u) << c.what;
  }
}

TEST(BadInput, RandomSubmissionLinesImportWithoutHarm) {
  ScanDesk desk;
  std::mt19937 random(11);
  const std::string alphabet = "TOLVERA=YES&SUBSCRIBESENDINFO%+0Fz \x01\x02\x1A\n";
  std::string pass3;
  for (int line = 0; line < 300; ++line) {
    // The three kinds take turns, which makes exactly 100 lines of each. The "&" after the marker
    // already counts as text, so even a line with a random length of 0 is a submission.
    std::string text = line % 3 == 0 ? "TOLVERA=YES&" : line % 3 == 1 ? "TOLVERA=SUBSCRIBE&" : "TOLVERA=SENDINFO&";
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    // A line feed drawn from the alphabet could break a submission in two and upset the counts
    // below.
    std::erase(text, '\n');
    pass3 += text + "\r\n";
  }
  desk.WriteText("pass.3", pass3);
  ImportSubmissions(desk.pc);
  EXPECT_EQ(AdEmails(desk).size(), 100u);
  RecordFile subscriptions(desk.pc.disk, kSubscriberFile, SubscriberRecord::kLength);
  EXPECT_EQ(subscriptions.Count(), 100);
  // Each request leaves two lines in pass.4, so 100 requests give 200.
  EXPECT_EQ(SplitCrLfLines(desk.Read("pass.4")).size(), 200u);
}

}  // namespace
