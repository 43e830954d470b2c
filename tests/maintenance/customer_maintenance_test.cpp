/*
 * Runs customer maintenance on small customer files and compares the rebuilt file, the archive log
 * and the ads' text files with what each record's state and age call for. Records marked DEL are
 * archived and removed, YES records past their AdDays are removed without a block, NO records
 * stay, and a record in another state is dropped while its files remain. A test writes config.dat
 * and the data files first, then sets the machine's day where age matters, then runs the step.
 * Kept records must come out byte for byte and in their old order, since whole files are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "maintenance/archive_log.h"
#include "maintenance/customer_maintenance.h"
#include "maintenance/maintenance_fixture.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Days are plain day numbers, so adding 1 is the next day; this one plus 10 appears in the
// activity log as 1996-01-11.
constexpr JulianDay kNewYear1996 = 2450084;

// Kept leaves the record and its files, Removed takes both, and Dropped takes the record out of
// the customer file but leaves its files on disk.
enum class Fate { Kept, Removed, Dropped };

struct Row {
  std::string state;
  JulianDay entered;
  Fate fate;
  // Set for deleted ads alone; an ad that expires is Removed without being archived.
  bool archived = false;
};

struct Case {
  std::string name;
  // The text as it stands in the settings, so trailing blanks and a wholly blank field can be
  // tried too.
  std::string adDays;
  JulianDay today;
  std::vector<Row> rows;
};

// The "Name : " lines of archive.dat, trimmed.
std::vector<std::string> ArchivedNames(const std::string& archive) {
  std::vector<std::string> names;
  std::size_t at = 0;
  // The search includes the line end before the label, so "Name : " inside a line is not taken for
  // a block's name line.
  while ((at = archive.find("\r\nName : ", at)) != std::string::npos) {
    // Steps over the 9 characters of the match, to the start of the 30-column name. It also moves
    // the next search on; without it the loop would find the same place for ever.
    at += 9;
    names.push_back(TrimRight(archive.substr(at, 30)));
  }
  return names;
}

// A validated ad goes when today is later than its entry day plus AdDays: with 30, an ad entered
// on day 0 is kept on day 30 and removed on day 31. Blank AdDays counts as 0, so an ad from
// yesterday goes and one from today stays. States match in any case and with trailing blanks, but
// not with a leading blank or cut short.
TEST(CustomerMaintenance, DecidesEveryRecordByItsStateAndDay) {
  const Case cases[] = {
      {"last day of an ad's life", "30    ", kNewYear1996 + 30, {{"YES", kNewYear1996, Fate::Kept}}},
      {"first day after it", "30    ", kNewYear1996 + 31, {{"YES", kNewYear1996, Fate::Removed}}},
      {"long after it", "30", kNewYear1996 + 400, {{"YES", kNewYear1996, Fate::Removed}}},
      {"unvalidated ads never expire",
       "30",
       kNewYear1996 + 4000,
       {{"NO ", kNewYear1996 - 3000, Fate::Kept}, {"no", kNewYear1996, Fate::Kept}, {"NO", 0, Fate::Kept}}},
      {"deleted ads are archived and take their files",
       "30",
       kNewYear1996 + 10,
       {{"YES", kNewYear1996, Fate::Kept},
        {"DEL", kNewYear1996 + 5, Fate::Removed, true},
        {"NO ", kNewYear1996, Fate::Kept},
        {"del", kNewYear1996, Fate::Removed, true},
        {"YES", kNewYear1996 + 9, Fate::Kept},
        {"DeL", kNewYear1996 + 10, Fate::Removed, true}}},
      {"an ad expiring in the run gets no block",
       "30",
       kNewYear1996 + 31,
       {{"DEL", kNewYear1996 + 20, Fate::Removed, true}, {"YES", kNewYear1996, Fate::Removed}}},
      {"validated in other case",
       "30",
       kNewYear1996 + 31,
       {{"yes", kNewYear1996, Fate::Removed}, {"Yes", kNewYear1996 + 1, Fate::Kept}}},
      {"other states are dropped with their files kept",
       "30",
       kNewYear1996,
       {{"XYZ", kNewYear1996, Fate::Dropped},
        {"", kNewYear1996, Fate::Dropped},
        {"N", kNewYear1996, Fate::Dropped},
        {"YE", kNewYear1996, Fate::Dropped},
        {" NO", kNewYear1996, Fate::Dropped},
        {"YES", kNewYear1996, Fate::Kept}}},
      {"blank AdDays expires whatever is older than today",
       "      ",
       kNewYear1996 + 50,
       {{"YES", kNewYear1996 + 49, Fate::Removed},
        {"YES", kNewYear1996 + 50, Fate::Kept},
        {"NO ", kNewYear1996, Fate::Kept}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteConfig(dir.Path(), c.adDays);
    std::vector<CustomerRecord> ads;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // The number gives each ad text files of its own, from 400 up, so a file that is missing or
      // left over points to one row.
      ads.push_back(MakeAd(c.rows[i].state, c.rows[i].entered, "Advertiser " + std::to_string(i + 1),
                           static_cast<int>(400 + i)));
      CreateAdFiles(dir.Path(), ads.back());
    }
    WriteFileBytes(dir / kCustomerFile, Concatenated(ads));
    HeadlessPc machine(dir.Path());
    SetToday(machine, c.today);

    RunCustomerMaintenance(machine.pc);

    std::vector<CustomerRecord> kept;
    std::vector<std::string> archived;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const Row& row = c.rows[i];
      if (row.fate == Fate::Kept) kept.push_back(ads[i]);
      if (row.archived) archived.push_back(ads[i].Trimmed(CustomerRecord::AdName));
      for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
        // Files may disappear for Removed rows only. A Dropped row has lost its record by now, but
        // both its files must still be there.
        EXPECT_EQ(fs::exists(dir / ads[i].Trimmed(field)), row.fate != Fate::Removed)
            << "row " << i + 1 << " " << ads[i].Trimmed(field);
      }
    }
    EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), Concatenated(kept));
    EXPECT_EQ(ArchivedNames(ReadFileBytes(dir / kArchiveLog)), archived);
    // The work file of the rebuild must not outlive a run that finished.
    EXPECT_FALSE(fs::exists(dir / "customer.$$$"));
  }
}

TEST(Maintenance, TheActivityLogCountsWhatEachHalfRemoved) {
  TempDir dir;
  WriteConfig(dir.Path(), "30");
  std::vector<CustomerRecord> ads;
  // On day 10 with 30 AdDays, the first YES is 10 days old and stays, the other is 50 days old and
  // expires. Two DEL are archived, NO stays and XYZ is dropped, so 2 + 1 + 1 = 4 are removed and 2
  // of the 6 remain. The log names no separate count for the dropped one.
  const std::pair<const char*, JulianDay> rows[] = {
      {"YES", kNewYear1996},      {"DEL", kNewYear1996 + 9}, {"YES", kNewYear1996 - 40},
      {"NO", kNewYear1996 - 400}, {"DEL", kNewYear1996},     {"XYZ", kNewYear1996},
  };
  for (const auto& [state, entered] : rows) {
    ads.push_back(
        MakeAd(state, entered, "Advertiser " + std::to_string(ads.size() + 1), static_cast<int>(400 + ads.size())));
    CreateAdFiles(dir.Path(), ads.back());
  }
  WriteFileBytes(dir / kCustomerFile, Concatenated(ads));
  WriteFileBytes(dir / kSubscriberFile, std::string(Subscription("ann@example.net", "BOATS").View()) +
                                            std::string(Subscription("DEL", "BOATS").View()) +
                                            std::string(Subscription("del", "CARS").View()));
  HeadlessPc machine(dir.Path());
  SetToday(machine, kNewYear1996 + 10);
  RunMaintenance(machine.pc);
  ASSERT_EQ(ReadCustomers(dir / kCustomerFile).size(), 2u);
  // The subscriptions are done first, and each half writes its own line.
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.log"),
            "1996-01-11 09:30:01 maintenance: 2 subscriptions removed\n"
            "1996-01-11 09:30:02 maintenance: 2 ads archived, 1 expired, 4 removed\n");
}

TEST(CustomerMaintenance, ArchivesADeletedAdInTheLogsOwnLines) {
  TempDir dir;
  WriteConfig(dir.Path(), "30");
  using R = CustomerRecord;
  CustomerRecord deleted = MakeAd("DEL", kNewYear1996, "Jane Doe", 0);
  deleted.SetText(R::Email, "jane@example.com");
  deleted.SetText(R::Address, "12 Elm Street");
  deleted.SetText(R::City, "Springfield");
  deleted.SetText(R::State, "IL");
  deleted.SetText(R::Zip, "62701");
  deleted.SetText(R::Phone, "217-555-0100");
  // The fax number has no place in a block, so this text must not turn up in the archive.
  deleted.SetText(R::Fax, "not archived");
  deleted.SetText(R::Category, "Antiques & Collectibles");
  // It is 101 days old in this run and expires, which leaves the customer file empty and must add
  // nothing to the archive.
  const CustomerRecord expiring = MakeAd("YES", kNewYear1996 - 100, "Expiring", 0);
  WriteFileBytes(dir / kCustomerFile, Concatenated(std::vector{deleted, expiring}));
  WriteFileBytes(dir / kArchiveLog, "earlier entries\r\n");
  HeadlessPc machine(dir.Path());
  SetToday(machine, kNewYear1996 + 1);

  RunCustomerMaintenance(machine.pc);

  EXPECT_EQ(ReadFileBytes(dir / kArchiveLog),
            "earlier entries\r\n" + ReadFileBytes(FixturePath("maintenance/archive_block.txt")));
  EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), "");
}

// Only the missing part of a line end is added before a block: nothing after a whole line or in an
// empty log, "\r\n" after half a line, and just "\n" when the log already ends in "\r".
TEST(CustomerMaintenance, StartsABlockOnItsOwnLineAfterATornArchive) {
  const struct {
    std::string before;
    std::string separator;
  } cases[] = {
      {"", ""},
      {"whole line\r\n", ""},
      {"whole line\r\nhalf a li", "\r\n"},
      {"whole line\r", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TempDir dir;
    WriteConfig(dir.Path(), "30");
    const CustomerRecord deleted = MakeAd("DEL", kNewYear1996, "Gone", 0);
    WriteFileBytes(dir / kCustomerFile, std::string(deleted.View()));
    WriteFileBytes(dir / kArchiveLog, c.before);
    // No day is set here, because a deleted ad is archived whatever its age.
    HeadlessPc machine(dir.Path());

    RunCustomerMaintenance(machine.pc);

    EXPECT_EQ(ReadFileBytes(dir / kArchiveLog), c.before + c.separator + ArchiveBlock(deleted));
  }
}

TEST(CustomerMaintenance, ASecondRunOnTheSameDayChangesNothing) {
  TempDir dir;
  WriteConfig(dir.Path(), "30");
  // On day 5, Fresh is 5 days old and stays, Stale is 45 and expires, and Waiting stays at any
  // age. Deleted is archived and Odd is dropped, so records 0 and 3 are left.
  const std::vector<CustomerRecord> ads = {
      MakeAd("YES", kNewYear1996, "Fresh", 1), MakeAd("DEL", kNewYear1996, "Deleted", 2),
      MakeAd("YES", kNewYear1996 - 40, "Stale", 3), MakeAd("NO ", kNewYear1996 - 900, "Waiting", 4),
      MakeAd("???", kNewYear1996, "Odd", 5)};
  for (const CustomerRecord& ad : ads) CreateAdFiles(dir.Path(), ad);
  WriteFileBytes(dir / kCustomerFile, Concatenated(ads));
  HeadlessPc machine(dir.Path());
  SetToday(machine, kNewYear1996 + 5);

  RunCustomerMaintenance(machine.pc);
  const std::string customers = ReadFileBytes(dir / kCustomerFile);
  const std::string archive = ReadFileBytes(dir / kArchiveLog);
  ASSERT_EQ(customers, Concatenated(std::vector{ads[0], ads[3]}));
  // The archive must not grow again: the deleted record left the customer file in the first run,
  // so there is nothing to archive twice.
  RunCustomerMaintenance(machine.pc);

  EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), customers);
  EXPECT_EQ(ReadFileBytes(dir / kArchiveLog), archive);
  EXPECT_TRUE(fs::exists(dir / "AD5.TXT"));
}

TEST(CustomerMaintenance, WithoutSettingsOnlyShowsItsMessage) {
  TempDir dir;
  const std::string customers = std::string(MakeAd("DEL", kNewYear1996, "Kept as it is", 7).View());
  WriteFileBytes(dir / kCustomerFile, customers);
  CreateAdFiles(dir.Path(), MakeAd("DEL", kNewYear1996, "Kept as it is", 7));
  HeadlessPc machine(dir.Path());

  RunCustomerMaintenance(machine.pc);

  // Columns 20 to 56 are both included, which is exactly the 37 characters of the message.
  EXPECT_EQ(RowText(machine.pc.screen, 12, 20, 56), "Running Customer Database Maintenance");
  EXPECT_EQ(machine.pc.screen.Get(12, 20).attr, 0x0C);
  EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), customers);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The full listing shows that no archive, activity log or work file was made. Capitals sort
  // before small letters, hence customer.dat comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"AD7.TXT", "AR7.TXT", "customer.dat"}));
}

// Without a customer file the run does not fail: it leaves both the customer file and the archive
// in place, with nothing in them.
TEST(CustomerMaintenance, AMissingCustomerFileComesOutEmpty) {
  TempDir dir;
  WriteConfig(dir.Path(), "30");
  HeadlessPc machine(dir.Path());

  RunCustomerMaintenance(machine.pc);

  EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), "");
  EXPECT_EQ(ReadFileBytes(dir / kArchiveLog), "");
}

TEST(CustomerMaintenance, RebuildsOnlyWholeRecordsOfATornFile) {
  TempDir dir;
  WriteConfig(dir.Path(), "30");
  const std::vector<CustomerRecord> ads = {MakeAd("YES", kNewYear1996, "First", 0),
                                           MakeAd("NO ", kNewYear1996, "Second", 0)};
  // The first 300 bytes of a record, too few for a whole one; the run must leave this tail out and
  // keep the two records before it.
  const std::string torn = std::string(MakeAd("YES", kNewYear1996, "Torn", 0).View()).substr(0, 300);
  WriteFileBytes(dir / kCustomerFile, Concatenated(ads) + torn);
  HeadlessPc machine(dir.Path());
  SetToday(machine, kNewYear1996);

  RunCustomerMaintenance(machine.pc);

  EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), Concatenated(ads));
}

}  // namespace
