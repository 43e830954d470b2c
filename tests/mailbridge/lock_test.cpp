#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mailbridge/folder_filing.h"
#include "mailbridge/mail_samples.h"
#include "mailimport/mail_folder.h"
#include "pc/dos_error.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "support/lock_waiters.h"
#include "support/processes.h"

namespace {

// Passes the time on to the test clock; the first pause (the scan's pause
// over an empty folder, while it holds the folder lock) runs `hook` first.
class HookClock : public Clock {
 public:
  HookClock(std::unique_ptr<Clock> inner, std::function<void()> hook) : inner_(std::move(inner)), hook_(std::move(hook)) {}
  DateTime Now() override { return inner_->Now(); }
  void Sleep(std::chrono::milliseconds duration) override {
    if (hook_) std::exchange(hook_, nullptr)();
    inner_->Sleep(duration);
  }

 private:
  std::unique_ptr<Clock> inner_;
  std::function<void()> hook_;
};

TEST(FolderLock, MailFiledDuringAScanWaitsAndStaysInTheFolder) {
  ScanDesk desk;
  std::atomic<bool> filed = false;
  bool filerWaited = false;
  std::thread filer;
  desk.pc.clock = std::make_unique<HookClock>(std::move(desk.pc.clock), [&] {
    filer = std::thread([&] {
      FileIntoFolder(desk.pc.disk, desk.mailDirectory, kQuotedPrintableAd.entry);
      filed = true;
    });
    // Either the filer waits for the lock or it gets through without it.
    filerWaited =
        WaitUntil(std::chrono::seconds(30), [&] { return filed || LockAwaited(desk.mailDirectory); }) && !filed;
  });
  ScanMailFolder(desk.pc);
  ASSERT_TRUE(filer.joinable());
  filer.join();
  EXPECT_TRUE(filerWaited);
  EXPECT_TRUE(filed);
  EXPECT_EQ(desk.Folder(), FreshMessageFile() + kQuotedPrintableAd.entry);
  EXPECT_FALSE(desk.Has("pass.3"));

  // The next scan finds it.
  ScanMailFolder(desk.pc);
  EXPECT_EQ(desk.Read("pass.3"), "TOLVERA=YES&EMAIL=jo@example.com&ADNAME=JOHN SMITH&CATEGORY=BOATS&ADVERTISEMENT=Fast boat\r\n");
}

TEST(FolderLock, AScanWaitsForMailBeingFiled) {
  ScanDesk desk;
  FileIntoFolder(desk.pc.disk, desk.mailDirectory, kBase64Subscription.entry);
  // The bridge's lock, held here as while it writes.
  FileLock bridge = LockExclusive(desk.mailDirectory);
  std::atomic<bool> scanned = false;
  std::thread scan([&] {
    ScanMailFolder(desk.pc);
    scanned = true;
  });
  const bool scanWaited =
      WaitUntil(std::chrono::seconds(30), [&] { return scanned || LockAwaited(desk.mailDirectory); }) && !scanned;
  WriteFileBytes(desk.mailDirectory / "tolvera.pmm", desk.Folder() + kMultipartAd.entry);
  bridge.Release();
  scan.join();
  EXPECT_TRUE(scanWaited);
  EXPECT_EQ(desk.Read("pass.3"),
            "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=sub@example.net\r\n"
            "TOLVERA=YES&EMAIL=ann&ADNAME=ANN LEE&CATEGORY=CARS&ADVERTISEMENT=Red car\r\n");
}

TEST(FolderLock, ALockOnAMissingPlaceIsAnError) {
  ScanDesk desk;
  EXPECT_THROW(LockExclusive(desk.dir / "missing"), std::system_error);
  EXPECT_THROW(desk.pc.disk.LockExclusive("missing\\"), DosError);
  // A lock is given up when its guard goes, and can be taken again.
  { FileLock first = desk.pc.disk.LockExclusive(desk.mailDirectory.string()); EXPECT_TRUE(first.Held()); }
  FileLock again = LockExclusive(desk.mailDirectory);
  EXPECT_TRUE(again.Held());
}
}  // namespace
