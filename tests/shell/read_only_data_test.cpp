// Settings and databases that the operator may only read: the program starts
// and every operation that only reads them runs, leaving them as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/operations.h"
#include "shell/shell_harness.h"
#include "support/records.h"

namespace {

struct ReadingOperation {
  const char* name;
  Operation operation;
  const char* keys;  // what the operation waits for
};

const ReadingOperation kReaders[] = {
    {"bar chart", Operation::kShowCategoryBarChart, "x"},
    {"pie chart", Operation::kShowMonthlyPieChart, "x"},
    {"pages", Operation::kMakeClassifiedPages, ""},
    {"new-ad mail", Operation::kSendNewAds, ""},
    {"customer by number", Operation::kEditCustomerByNumber, "1\r"},
    {"customer search", Operation::kSearchCustomers, "JO\r"},
    {"unvalidated customers", Operation::kBrowseUnvalidatedCustomers, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then show the reader's name instead of its raw bytes.
void PrintTo(const ReadingOperation& reader, std::ostream* out) {
  *out << reader.name;
}

class ReadOnlyData : public ::testing::TestWithParam<ReadingOperation> {};

TEST(ReadOnlyData, TheProgramStartsWithReadOnlySettings) {
  ShellRun run;
  run.Settings('n', 'Y');
  // Taken only after Settings has written config.dat, and kept in scope until the run is over.
  WriteProtection settings(run.dir / "config.dat");
  if (!settings.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
  TextWatcher& watcher = run.Watch({"Online Help is Active."});
  run.Enter();  // the start notice, shown because the settings were read
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(1, watcher.Appearances("Online Help is Active."));
}

TEST_P(ReadOnlyData, AnOperationThatOnlyReadsRunsAndChangesNothing) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteRecords(
      dir / kConfigFile,
      std::vector{Config({{ConfigRecord::PegasusPath, (dir / "pmail").string()}, {ConfigRecord::AdDays, "30"}})});
  std::filesystem::create_directory(dir / "pmail");
  WriteRecords(dir / kCategoryFile, std::vector{Categories({"BOATS"})});
  // The ad's category equals the subscription's below, so the mail operation has exactly one ad to
  // send to one subscriber.
  const CustomerRecord ad = With(MakeAd("YES", 2450084, "JO", 1), {{CustomerRecord::Category, "BOATS"}});
  WriteRecords(dir / kCustomerFile, std::vector{ad});
  CreateAdFiles(dir.Path(), ad);
  WriteRecords(dir / kSubscriberFile, std::vector{Subscription("a@b.example", "BOATS")});
  // Not in the list of protected files, so it stays writable and is not compared.
  WriteFileBytes(dir / "update.dat", " 1\r\n");

  // Holds every protection beyond the loop, through the operation and the comparison.
  std::vector<std::unique_ptr<WriteProtection>> held;
  std::vector<std::string> before;
  const std::vector<std::string> files = {"config.dat", "class.dat", "customer.dat", "sub.dat"};
  for (const std::string& name : files) {
    // Read before the operation runs, as the baseline for the comparison at the end.
    before.push_back(ReadFileBytes(dir / name));
    held.push_back(std::make_unique<WriteProtection>(dir / name));
    if (!held.back()->Held()) {
      GTEST_SKIP() << "this file system cannot make a file read-only";
    }
  }

  machine.Type(GetParam().keys);
  machine.keyboard.patience = 50;
  try {
    Slot(DefaultOperations(), GetParam().operation)(machine.pc);
  } catch (const ScriptExhausted&) {
    // Left waiting for the operator: everything it read was read by then.
  }
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(before[i], ReadFileBytes(dir / files[i])) << files[i];
  // Unchanged files alone would also pass if the operation gave up early; the message shows that
  // it did its work.
  if (GetParam().operation == Operation::kSendNewAds) {
    EXPECT_EQ(1u, machine.pc.disk.List("pmail").size());  // the one subscriber's message
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadOnlyData, ::testing::ValuesIn(kReaders), [](const auto& test) {
  std::string name = test.param.name;
  // GoogleTest accepts only letters, digits and underscores here, so "new-ad mail" becomes
  // "new_ad_mail". Names must stay distinct after this replacement.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
