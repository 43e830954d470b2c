// Run Maintenance after an import that a cut left half done: the menu entry
// finishes the import before maintenance renumbers the records, so the next
// scan neither doubles nor loses an ad.
#include <gtest/gtest.h>

#include <map>

#include "data/layouts.h"
#include "pc/dos_error.h"
#include "pc/headless.h"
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
    ConfigRecord config;
    config.bytes.fill(' ');
    config.SetText(ConfigRecord::PegasusPath, mail.string());
    config.SetText(ConfigRecord::AdDays, "30");
    WriteFileBytes(dir / kConfigFile, std::string(config.View()));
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

  std::map<std::string, int> Ads() const {
    std::map<std::string, int> names;
    for (const CustomerRecord& ad : ReadCustomers(dir / kCustomerFile)) ++names[ad.Trimmed(CustomerRecord::AdName)];
    return names;
  }
};

TEST(MaintenanceAfterACutImport, TheImportIsFinishedFirst) {
  const std::map<std::string, int> once{{"KEPT", 1}, {"FIRST", 1}, {"SECOND", 1}, {"THIRD", 1}};
  std::int64_t operations = 0;
  {
    Desk desk;
    HeadlessPc machine(desk.dir.Path());
    SetToday(machine, 2450300);
    desk.Run(machine.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions});
    operations = machine.pc.disk.OperationCount();
  }
  for (std::int64_t n = 1; n <= operations; ++n) {
    SCOPED_TRACE("killed at disk operation " + std::to_string(n));
    Desk desk;
    {
      HeadlessPc machine(desk.dir.Path());
      SetToday(machine, 2450300);
      machine.pc.disk.FailOperation(n);
      EXPECT_THROW(desk.Run(machine.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions}), DosError);
    }
    HeadlessPc restarted(desk.dir.Path());
    SetToday(restarted, 2450300);
    desk.Run(restarted.pc, {Operation::kRunSubscriberMaintenance, Operation::kRunCustomerMaintenance});
    EXPECT_FALSE(fs::exists(desk.dir / "import.log"));
    desk.Run(restarted.pc, {Operation::kScanMailFolder, Operation::kImportSubmissions});
    EXPECT_EQ(desk.Ads(), once);
  }
}

}  // namespace
