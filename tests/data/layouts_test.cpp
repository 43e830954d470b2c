/*
 * Pins the byte layout of the customer, settings, category and subscriber records as they lie on
 * disk. Records are built by field, written through RecordFile or a test helper, and compared with
 * golden files or with bytes put together by hand. Other tests go the opposite way and read files
 * through the program's own readers, including files that are missing. A change in a field's width
 * or order breaks these tests, because existing data files would no longer be read correctly.
 */
#include "data/layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/numbers.h"
#include "support/golden_files.h"
#include "support/records.h"
#include "support/test_support.h"

namespace {

// Records with every field set, written by the program's record file, against
// golden records; read back, every field holds what was set.
template <typename Record>
void ExpectGoldenRecord(const Record& record, const char* fileName, const std::string& golden) {
  TempDir dir;
  Disk disk(dir.Path());
  // Record numbers start at 1, so this fills the start of the file.
  RecordFile(disk, fileName, Record::kLength).Write(1, record);
  golden::ExpectFileMatches(dir / fileName, golden);
  // Reads the golden file and not the one just written, so writing and reading are each held to
  // the same fixed bytes.
  EXPECT_EQ(ReadRecords<Record>(FixturePath(golden)).at(0).View(), record.View());
}

TEST(Layouts, ACustomerRecordWithEveryFieldSetIsTheGoldenRecord) {
  using R = CustomerRecord;
  // Each field holds its name, cut or padded to its width; the day is binary.
  const CustomerRecord record = Ad({{R::Validated, "Validated"},
                                    {R::Email, "Email"},
                                    {R::Graphics, "Graphics"},
                                    {R::AdName, "AdName"},
                                    {R::Address, "Address"},
                                    {R::City, "City"},
                                    {R::State, "State"},
                                    {R::Zip, "Zip"},
                                    {R::Phone, "Phone"},
                                    {R::Fax, "Fax"},
                                    {R::Payment, "Payment"},
                                    {R::CardNumber, "CardNumber"},
                                    {R::Expire, "Expire"},
                                    {R::Routing, "Routing"},
                                    {R::BankName, "BankName"},
                                    {R::Category, "Category"},
                                    {R::Key1, "Key1"},
                                    {R::Key2, "Key2"},
                                    {R::Key3, "Key3"},
                                    {R::AdFile, "AdFile"},
                                    {R::AutoFile, "AutoFile with a name too long"}},
                                   2450084);
  ExpectGoldenRecord(record, kCustomerFile, "records/customer_every_field.dat");
  // The day number 2450084 is 0x002562A4, stored in four bytes with the lowest first: A4 62 25 00,
  // from offset 3. The explicit length keeps the final zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(record.View().substr(3, 4), std::string("\xA4\x62\x25\x00", 4));
}

// A different letter in each switch makes two exchanged switches visible, which a row of equal
// letters would hide. The numbers keep their blanks as given, before or after the digits.
TEST(Layouts, AConfigRecordWithEveryFieldSetIsTheGoldenRecord) {
  using C = ConfigRecord;
  // The one-letter switches take the letters a to m in record order.
  const ConfigRecord record = Config({{C::PegasusPath, "C:\\PMAIL"},
                                      {C::UseMouse, "a"},
                                      {C::OnlineHelp, "b"},
                                      {C::MakeMorph, "c"},
                                      {C::MakeFind, "d"},
                                      {C::AutoResponder, "e"},
                                      {C::RequireAddress, "f"},
                                      {C::RequirePhone, "g"},
                                      {C::AcceptChecks, "h"},
                                      {C::AcceptMoneyOrders, "i"},
                                      {C::AcceptCash, "j"},
                                      {C::AcceptAmex, "k"},
                                      {C::AcceptVisa, "l"},
                                      {C::AcceptOnlineChecks, "m"},
                                      {C::FreeOrCommercial, "C"},
                                      {C::EmailAddress, "ADS@EXAMPLE.COM"},
                                      {C::HomepageUrl, "HTTP://ADS.EXAMPLE/"},
                                      {C::AdDays, "30"},
                                      {C::Price, "  15"},
                                      {C::AdRows, "5"},
                                      {C::AdColumns, "60"},
                                      {C::Graphics, "Y"},
                                      {C::AutoRows, "12 "},
                                      {C::AutoColumns, "70"},
                                      {C::DisplayFile, "DISPLAY.TXT"},
                                      {C::DisclaimerFile, "DISCLAIM.TXT"},
                                      {C::GifFile, "LOGO.GIF"},
                                      {C::Title, "WEEKLY CLASSIFIEDS"}});
  ExpectGoldenRecord(record, kConfigFile, "records/config_every_field.dat");
}

// The settings as the program reads them: switches, numbers with blanks
// around them, texts without their padding.
TEST(Layouts, ConfigFieldsAreReadAsSwitchesNumbersAndTexts) {
  TempDir dir;
  using C = ConfigRecord;
  // OnlineHelp is left out on purpose, to show below that a switch nobody set reads as off.
  WriteRecords(dir / kConfigFile, std::vector{Config({{C::PegasusPath, "C:\\PMAIL"},
                                                      {C::UseMouse, "Y"},
                                                      {C::AcceptOnlineChecks, "y"},
                                                      {C::FreeOrCommercial, "C"},
                                                      {C::EmailAddress, "ADS@EXAMPLE.COM"},
                                                      {C::AdDays, "30    "},
                                                      {C::Price, "  15"},
                                                      {C::AutoRows, "12 "},
                                                      {C::GifFile, "LOGO.GIF"},
                                                      {C::Title, "WEEKLY CLASSIFIEDS"}})});
  Disk disk(dir.Path());
  const ConfigRecord config = ReadConfig(disk);
  EXPECT_EQ(config.Trimmed(ConfigRecord::PegasusPath), "C:\\PMAIL");
  // A capital Y and, further down, a small y both count as on.
  EXPECT_TRUE(FlagOn(config.Text(ConfigRecord::UseMouse)));
  EXPECT_FALSE(FlagOn(config.Text(ConfigRecord::OnlineHelp)));
  EXPECT_TRUE(FlagOn(config.Text(ConfigRecord::AcceptOnlineChecks)));
  EXPECT_EQ(config.Text(ConfigRecord::FreeOrCommercial), "C");
  EXPECT_EQ(config.Trimmed(ConfigRecord::EmailAddress), "ADS@EXAMPLE.COM");
  // The blanks around a number do not matter: "30" with blanks after it, "  15" and "12 " give 30,
  // 15 and 12.
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::AdDays)), 30);
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::Price)), 15);
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::AutoRows)), 12);
  EXPECT_EQ(config.Trimmed(ConfigRecord::GifFile), "LOGO.GIF");
  EXPECT_EQ(config.Trimmed(ConfigRecord::Title), "WEEKLY CLASSIFIEDS");

  // The file is replaced behind the same Disk, so the settings must be read afresh. An empty
  // number counts as zero and is no error.
  WriteRecords(dir / kConfigFile, std::vector{Config({{C::AdDays, ""}})});
  EXPECT_EQ(NumericValue(ReadConfig(disk).Text(ConfigRecord::AdDays)), 0);
}

TEST(Layouts, AMissingConfigReadsAsZeroBytesOrBlanksWhenCreated) {
  TempDir dir;
  Disk disk(dir.Path());
  // This has to come before ReadConfig, which creates the file. Reading only if it exists gives
  // 259 zero bytes and leaves the directory untouched.
  EXPECT_EQ(ReadConfigIfExists(disk).View(), std::string(259, '\0'));
  EXPECT_FALSE(std::filesystem::exists(dir / "config.dat"));
  // With the file now created but empty, the same record comes back as blanks. Callers can thus
  // meet two kinds of empty settings, zero bytes and blanks.
  EXPECT_EQ(ReadConfig(disk).View(), std::string(259, ' '));
  EXPECT_TRUE(std::filesystem::exists(dir / "config.dat"));  // opened for reading and writing
  // Creating the file writes no record into it: the blanks exist only in memory.
  EXPECT_EQ(ReadFileBytes(dir / "config.dat"), "");
  // A missing category file gives empty names, so no caller needs a case for it.
  EXPECT_EQ(ReadCategories(disk).Trimmed(CategoryTable::CategoryName(1)), "");
}

TEST(Layouts, CategoryNamesLieEndToEndInThirtySlots) {
  std::string bytes;
  // Slots are numbered from 1 and each takes 30 bytes, so slot n starts at (n - 1) * 30 and the
  // table is 900 bytes long.
  for (int slot = 1; slot <= 30; ++slot) bytes += Fit("Category " + std::to_string(slot), 30);
  TempDir dir;
  WriteFileBytes(dir / "class.dat", bytes);
  Disk disk(dir.Path());
  CategoryTable table = ReadCategories(disk);
  for (int slot = 1; slot <= 30; ++slot) {
    EXPECT_EQ(table.Trimmed(CategoryTable::CategoryName(slot)), "Category " + std::to_string(slot));
  }
  // The last slot is the one to change, since a wrong slot width or start would move it furthest.
  table.SetText(CategoryTable::CategoryName(30), "Boats");
  RecordFile(disk, kCategoryFile, CategoryTable::kLength).Write(1, table);
  // Slot 30 starts at 29 * 30 = 870. The bytes before it must come back unchanged although the
  // whole table was written, and the shorter name must be padded so that nothing of "Category 30"
  // remains.
  EXPECT_EQ(ReadFileBytes(dir / "class.dat"), bytes.substr(0, 870) + Fit("Boats", 30));
}

TEST(Layouts, SubscriberRecordsAreEmailThenCategory) {
  TempDir dir;
  Disk disk(dir.Path());
  {
    // The inner block ends the record file's life before the bytes are read back from disk.
    RecordFile file(disk, kSubscriberFile, SubscriberRecord::kLength);
    file.Write(1, Subscription("reader@example.com", "Pets"));
    // "DEL" is stored like any other address, padded to 30 bytes, and the category stays beside
    // it.
    file.Write(2, Subscription("DEL", "Pets"));
  }
  // Two records of 60 bytes follow each other with no separator, so the second starts at offset
  // 60.
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"),
            Fit("reader@example.com", 30) + Fit("Pets", 30) + Fit("DEL", 30) + Fit("Pets", 30));
}

}  // namespace
