/*
 * Runs the mail scan and import from the menu, once with a prepared folder and once with a mail
 * directory that does not exist. The first test follows the screen until the import is finished,
 * then checks what the folder's messages became: an ad, a subscription and a queued reply. The
 * second checks that the failure is shown, that the menu can be used again and that earlier files
 * are left as they were. Both tests set the mail directory through the settings, in capitals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Returns bare file names, not paths, and in no particular order, since directory iteration
// promises none. The suffix test is case-sensitive, so tolvera.pmm and tolvera.pmi are passed
// over.
std::vector<std::string> QueuedMessages(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".PMW")) names.push_back(name);
  }
  return names;
}

TEST(MailImportEndToEnd, ScanAndImportFromTheImportExportMenu) {
  TempDir dir;
  const fs::path mail = dir / "pmail";
  fs::create_directory(mail);
  // Stored in capitals, as the settings editor keeps it.
  PrepareDemoDirectory(dir.Path(),
                       {.config = DemoConfig(false, false, {{ConfigRecord::PegasusPath, Upper(mail.string())}})});

  // An ad whose auto-responder text the folder's information request asks for.
  WriteRecords(dir / kCustomerFile, std::vector{Ad({{CustomerRecord::Validated, "YES"},
                                                    {CustomerRecord::AdFile, "AD122.TXT"},
                                                    {CustomerRecord::AutoFile, "AD123.TXT"}})});
  WriteFileBytes(dir / "AD123.TXT", "Moored in Harbour Bay.\r\nViewing on weekends.\r\n");
  CopyFixture("mail/folder_mixed.pmm", mail / "tolvera.pmm");

  PtyTerminal terminal({.directory = dir.Path()});
  // A failed ASSERT inside the helper only returns from the helper; this wrapper makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(ChooseScanAndImport(terminal));

  // The import ends on the progress screen with the last step ticked.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(15, 10).ch == 0xFB; })) << terminal.ScreenText();
  EXPECT_TRUE(terminal.Cell(15, 10).ForegroundMayBe(10));
  EXPECT_EQ(terminal.Cell(6, 10).ch, 0xFB);
  // Both ends of the progress bar are filled, columns 8 and 73, so it has run its full width.
  EXPECT_EQ(terminal.Cell(19, 8).ch, 0xDB);
  EXPECT_EQ(terminal.Cell(19, 73).ch, 0xDB);
  ASSERT_TRUE(terminal.WaitForText("Import / Export")) << terminal.ScreenText();

  EXPECT_EQ(ReadFileBytes(dir / "pass.3"), ReadFileBytes(FixturePath("mail/folder_mixed.pass3")));
  EXPECT_FALSE(fs::exists(dir / "pass.1"));
  EXPECT_FALSE(fs::exists(dir / "pass.2"));
  EXPECT_EQ(ReadFileBytes(dir / "pass.4"), "visitor@example.net\r\nAD123.TXT\r\n");
  // The scanned folder is cut back to its header: 7 letters, 121 zero bytes and a line end, 130
  // bytes in all.
  EXPECT_EQ(ReadFileBytes(mail / "tolvera.pmm"), std::string("tolvera") + std::string(121, '\0') + "\r\n");
  EXPECT_EQ(ReadFileBytes(mail / "tolvera.pmi"), "");

  ASSERT_EQ(ReadFileBytes(dir / kCustomerFile).size(), 2 * CustomerRecord::kLength);
  // The ad written beforehand stays at index 0 and the imported one is appended after it.
  const CustomerRecord imported = ReadCustomers(dir / kCustomerFile)[1];
  EXPECT_EQ(imported.Text(CustomerRecord::Validated), "NO ");
  EXPECT_EQ(imported.Trimmed(CustomerRecord::Email), "jo@example.net");
  EXPECT_EQ(imported.Trimmed(CustomerRecord::Category), "BOATS");
  // The text files are found through the names stored in the record, so the test does not depend
  // on which names the import picked.
  EXPECT_EQ(ReadFileBytes(dir / imported.Trimmed(CustomerRecord::AdFile)), "Fast boat, twin engines. Call evenings.\r\n");
  EXPECT_EQ(ReadFileBytes(dir / imported.Trimmed(CustomerRecord::AutoFile)),
            "Moored in Harbour Bay. Viewing on weekends.\r\n");

  EXPECT_EQ(ReadFileBytes(dir / kSubscriberFile), std::string(Subscription("ann@boats.example", "BOATS").View()));

  const auto queue = QueuedMessages(mail);
  // Must stop the test on failure, because queue[0] is read next.
  ASSERT_EQ(queue.size(), 1u);
  // Twelve characters leave eight for the name before ".PMW".
  EXPECT_EQ(queue[0].size(), 12u);
  EXPECT_EQ(ReadFileBytes(mail / queue[0]), ReadFileBytes(FixturePath("mail/information_reply.PMW")));
}

TEST(MailImportEndToEnd, AMissingMailDirectoryIsShownAndTheMenuComesBack) {
  TempDir dir;
  PrepareDemoDirectory(
      dir.Path(), {.config = DemoConfig(false, false, {{ConfigRecord::PegasusPath, Upper((dir / "gone").string())}})});
  // Stands for the result of an earlier run; it must survive, which shows that the import gives up
  // before replacing it.
  WriteFileBytes(dir / "pass.3", "TOLVERA=YES&ADNAME=LAST RUN\r\n");

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_NO_FATAL_FAILURE(ChooseScanAndImport(terminal));
  ASSERT_TRUE(terminal.WaitForText("The mail directory does not exist:")) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForText("Path not found")) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForText(Upper((dir / "gone").string()))) << terminal.ScreenText();
  terminal.Type(" ");
  QuitFromHelpMenu(terminal);

  EXPECT_EQ(ReadFileBytes(dir / "pass.3"), "TOLVERA=YES&ADNAME=LAST RUN\r\n");
  EXPECT_FALSE(fs::exists(dir / kCustomerFile));
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
