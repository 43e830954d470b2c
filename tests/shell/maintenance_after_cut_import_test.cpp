// Run Maintenance after an import that a cut left half done: the menu entry
// finishes the import before maintenance renumbers the records, so the next
// scan neither doubles nor loses an ad; while the import cannot be finished,
// maintenance waits and says why once.
#include <gtest/gtest.h>

#include <map>

#include "data/layouts.h"
#include "pc/dos_error.h"
#include "pc/headless.h"
#include "shell/shell_harness.h"
#include "shell/operations.h"
#include "support/records.h"
#include "support/test_support.h"
#include "ui/screen_image.h"

namespace fs = std::filesystem;

namespace {

struct Desk {
  TempDir dir;
  fs::path mail = dir / "pmail";

  Desk() {
    fs::create_directory(mail);
    SetMailDirectory(mail.string());
    WriteFileBytes(dir / "data.bin", EncodeScreenImage(ScreenImage{}));
    // A deleted ad first: maintenance removes it and the others move down.
    WriteFileBytes(dir / kCustomerFile, Concatenated(std::vector<CustomerRecord>{
                                            MakeAd("DEL", 2450000, "GONE", 1), MakeAd("YES", 2450290, "KEPT", 2)}));
    std::string folder = "tolvera" + std::string(121, '\0') + "\r\n";
    for (const char* name : {"FIRST", "SECOND", "THIRD"}) {
      folder += "From: <form@example.net>\r\n\r\nTOLVERA=YES&EMAIL=" + std::string(name) + "&ADNAME=" + name +
                "&ADVERTISEMENT=Text+of+" + name + "\r\n\x1A";
    }
    WriteFileBytes(mail / "tolvera.pmm", folder);
  }

  void Run(Pc& pc, std::initializer_list<Operation> operations) const {
    const OperationTable table = DefaultOperations();
    for (const Operation operation : operations) Slot(table, operation)(pc);
  }

  void SetMailDirectory(const std::string& directory) const {
    WriteRecords(dir / kConfigFile,
                 std::vector{Config({{ConfigRecord::PegasusPath, directory}, {ConfigRecord::AdDays, "30"}})});
  }

  // A scan and import, cut at disk operation `cut` when given; the disk
  // operations it took.
  std::int64_t ScanAndImport(std::int64_t cut = 0) const {
    HeadlessPc machine(dir.Path());
    SetToday(machine, 2450300);
    if (cut > 0) machine.faults.FailOperation(cut);
    Run(machine.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions});
    return machine.faults.OperationCount();
  }

  std::map<std::string, int> Ads() const {
    std::map<std::string, int> names;
    for (const CustomerRecord& ad : ReadCustomers(dir / kCustomerFile)) ++names[ad.Trimmed(CustomerRecord::AdName)];
    return names;
  }
};

TEST(MaintenanceAfterACutImport, TheImportIsFinishedFirst) {
  const std::map<std::string, int> once{{"KEPT", 1}, {"FIRST", 1}, {"SECOND", 1}, {"THIRD", 1}};
  const std::int64_t operations = Desk().ScanAndImport();
  for (std::int64_t n = 1; n <= operations; ++n) {
    SCOPED_TRACE("killed at disk operation " + std::to_string(n));
    Desk desk;
    EXPECT_THROW(desk.ScanAndImport(n), DosError);
    HeadlessPc restarted(desk.dir.Path());
    SetToday(restarted, 2450300);
    desk.Run(restarted.pc, {Operation::kRunMaintenance});
    EXPECT_FALSE(fs::exists(desk.dir / "import.log"));
    desk.Run(restarted.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions});
    EXPECT_EQ(desk.Ads(), once);
  }
}

// The import goes on in the mail directory it scanned: a setting cleared
// since does not keep it waiting, a directory gone since does.
TEST(MaintenanceAfterACutImport, WaitsOnceForTheScannedMailDirectory) {
  const std::string waiting = "An import that was cut off waits for it; nothing was done.";
  const std::int64_t operations = Desk().ScanAndImport();
  int waited = 0;
  for (std::int64_t n = 1; n <= operations; ++n) {
    SCOPED_TRACE("killed at disk operation " + std::to_string(n));
    Desk desk;
    EXPECT_THROW(desk.ScanAndImport(n), DosError);
    if (!fs::exists(desk.dir / "import.log") || ReadFileBytes(desk.dir / "import.log").find("SCANNED") == std::string::npos) {
      continue;
    }
    ++waited;
    const std::string customers = ReadFileBytes(desk.dir / kCustomerFile);
    const fs::path moved = desk.dir / "moved";
    fs::rename(desk.mail, moved);
    desk.SetMailDirectory("");
    {
      HeadlessPc restarted(desk.dir.Path());
      SetToday(restarted, 2450300);
      auto watcher = std::make_unique<TextWatcher>(std::vector<std::string>{waiting});
      const TextWatcher& seen = *watcher;
      restarted.pc.display = std::move(watcher);
      restarted.Type("\r\r");  // enough for a window too many
      desk.Run(restarted.pc, {Operation::kRunMaintenance});
      EXPECT_EQ(seen.Appearances(waiting), 1);
      EXPECT_EQ(ReadFileBytes(desk.dir / kCustomerFile), customers);
      EXPECT_TRUE(fs::exists(desk.dir / "import.log"));
    }
    fs::rename(moved, desk.mail);
    HeadlessPc restarted(desk.dir.Path());
    SetToday(restarted, 2450300);
    desk.Run(restarted.pc, {Operation::kRunMaintenance});
    EXPECT_FALSE(fs::exists(desk.dir / "import.log"));
    desk.SetMailDirectory(desk.mail.string());
    desk.Run(restarted.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions});
    EXPECT_EQ(desk.Ads(), (std::map<std::string, int>{{"KEPT", 1}, {"FIRST", 1}, {"SECOND", 1}, {"THIRD", 1}}));
  }
  EXPECT_GT(waited, 0);
}

}  // namespace
