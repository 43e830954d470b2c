#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>

#include "data/mail_client_files.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/mail_log.h"
#include "mailbridge/mail_samples.h"
#include "mailimport/mail_folder.h"
#include "pc/disk.h"
#include "pc/fault_injector.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// A form mail whose text runs on for longer than one write of the disk's.
std::string LongFormMail() {
  std::string raw =
      "From: Jo <jo@example.com>\r\nSubject: <a long ad>\r\n\r\nTOLVERA=YES&EMAIL=jo%40example.com&ADNAME=LONG\r\n";
  for (int line = 0; line < 8000; ++line)
    raw += "a line of the text that follows the form, " + std::to_string(line) + "\r\n";
  return raw;
}

struct Start {
  const char* what;
  bool folderThere;
  std::string messages;  // what tolvera.pmm holds before
};

struct FilingRun {
  TempDir dir;
  fs::path mailDirectory = dir / "pmail";
  fs::path input = dir / "message";

  FilingRun(const Start& start, const std::string& raw) {
    fs::create_directory(mailDirectory);
    if (start.folderThere) {
      WriteFileBytes(mailDirectory / std::string(kFolderMessageFile), start.messages);
      WriteFileBytes(mailDirectory / std::string(kFolderIndexFile), "");
    }
    WriteFileBytes(input, raw);
  }
  // `tolvera-mail file` with the message on its standard input: its exit status.
  int File(Disk& disk) {
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    std::ostringstream said;
    StreamLog log(said);
    const int status = DeliverFromPipe(disk, fd, mailDirectory, log);
    ::close(fd);
    return status;
  }
  std::string Folder() const {
    const fs::path file = mailDirectory / std::string(kFolderMessageFile);
    return fs::exists(file) ? ReadFileBytes(file) : "";
  }
};

struct Tally {
  int notFiledTryAgain = 0;
  int filedDone = 0;
  int filedTryAgain = 0;  // cut after the folder was on the disk: the mail server files it again
};

// Files the message with operation `n` of the filing cut short, then, when
// it is not in the folder, files it again as the mail server would.
void CutAndFileAgain(const Start& start, const std::string& raw, std::int64_t n, FaultInjector::Cut cut, Tally& tally) {
  const std::string entry = *FolderEntry(raw);
  FilingRun run(start, raw);
  int status;
  {
    Disk disk(run.dir.Path());
    FaultInjector faults(disk);
    faults.FailOperation(n, cut, EIO);
    status = run.File(disk);
  }
  const std::string folder = run.Folder();
  const std::string what = std::string(start.what) + ", operation " + std::to_string(n);
  // Whole once or not at all, whatever the cut.
  const bool filed = folder == start.messages + entry;
  ASSERT_TRUE(filed || folder == start.messages) << what << ": " << folder.size() << " bytes";
  if (!filed) {
    EXPECT_EQ(status, kTryAgainLater) << what;
    ++tally.notFiledTryAgain;
    Disk disk(run.dir.Path());
    EXPECT_EQ(run.File(disk), 0) << what;
    EXPECT_EQ(run.Folder(), start.messages + entry) << what;
  } else {
    ++(status == 0 ? tally.filedDone : tally.filedTryAgain);
  }
}

TEST(FilingFaults, EveryCutLeavesTheMessageWholeOnceOrNotThereAndTheMailServerTriesAgain) {
  const Start starts[] = {
      {"a folder made anew", false, ""},
      {"behind the mail before it", true, FreshMessageFile() + kBase64Subscription.entry},
  };
  const struct {
    const char* what;
    std::string raw;
  } messages[] = {{"a form mail", kQuotedPrintableAd.raw}, {"a long form mail", LongFormMail()}};
  const struct {
    const char* what;
    FaultInjector::Cut cut;
  } cuts[] = {{"kill", FaultInjector::Cut::kKill},
              {"power cut", FaultInjector::Cut::kPowerLoss},
              {"device error", FaultInjector::Cut::kNone}};
  for (const auto& message : messages) {
    for (const Start& start : starts) {
      std::int64_t operations;
      {
        FilingRun run(start, message.raw);
        Disk disk(run.dir.Path());
        FaultInjector faults(disk);
        ASSERT_EQ(run.File(disk), 0);
        operations = faults.OperationCount();
        ASSERT_EQ(run.Folder(), start.messages + *FolderEntry(message.raw));
      }
      for (const auto& cut : cuts) {
        Tally tally;
        for (std::int64_t n = 1; n <= operations; ++n) CutAndFileAgain(start, message.raw, n, cut.cut, tally);
        EXPECT_EQ(tally.notFiledTryAgain + tally.filedDone + tally.filedTryAgain, operations);
        // Cut before the folder's sync, the message is never in it.
        EXPECT_GT(tally.notFiledTryAgain, 0);
        std::cout << message.what << ", " << start.what << ", " << cut.what << ": " << operations
                  << " operations; not filed, try again: " << tally.notFiledTryAgain << "; filed: " << tally.filedDone
                  << "; filed, try again: " << tally.filedTryAgain << "\n";
      }
    }
  }
}

// A kill in the middle of a long write (one the kernel makes in steps) can
// leave part of a message behind the last whole one: the next filing cuts it
// off first, so that the two never run together.
TEST(FilingFaults, PartOfAMessageACutLeftBehindGoesBeforeTheNextIsFiled) {
  const std::string entry = kQuotedPrintableAd.entry;
  const std::string half = kBase64Subscription.entry.substr(0, kBase64Subscription.entry.size() / 2);
  const struct {
    const char* what;
    std::string before;
    std::string kept;
  } cases[] = {
      {"behind a message", kMultipartAd.entry + half, kMultipartAd.entry},
      {"behind a fresh folder's first line", FreshMessageFile() + half, FreshMessageFile()},
      {"alone", half, ""},
      {"nothing cut: a fresh folder", FreshMessageFile(), FreshMessageFile()},
      {"nothing cut: whole messages", FreshMessageFile() + kMultipartAd.entry, FreshMessageFile() + kMultipartAd.entry},
  };
  for (const auto& c : cases) {
    FilingRun run({c.what, true, c.before}, kQuotedPrintableAd.raw);
    Disk disk(run.dir.Path());
    EXPECT_EQ(run.File(disk), 0) << c.what;
    EXPECT_EQ(run.Folder(), c.kept + entry) << c.what;
  }
}
}  // namespace
