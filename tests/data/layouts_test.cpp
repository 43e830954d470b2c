#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/numbers.h"
#include "support/test_support.h"

namespace {

struct Placed {
  Field field;
  std::size_t offset, width;  // where the field must land in the file
};

// Every text field gets its own letter; odd ones are overlong (cut), even ones short (padded).
std::string ValueFor(std::size_t index, std::size_t width) {
  const char letter = static_cast<char>('a' + index);
  return index % 2 ? std::string(width + 3, letter) : std::string(width > 2 ? width - 2 : 1, letter);
}

TEST(Layouts, ACustomerRecordWrittenFieldByFieldLandsEveryFieldAtItsOffset) {
  const std::vector<Placed> text = {
      {CustomerRecord::Validated, 0, 3},     {CustomerRecord::Email, 7, 30},      {CustomerRecord::Graphics, 37, 50},
      {CustomerRecord::AdName, 87, 30},      {CustomerRecord::Address, 117, 30},  {CustomerRecord::City, 147, 30},
      {CustomerRecord::State, 177, 5},       {CustomerRecord::Zip, 182, 15},      {CustomerRecord::Phone, 197, 15},
      {CustomerRecord::Fax, 212, 15},        {CustomerRecord::Payment, 227, 20},  {CustomerRecord::CardNumber, 247, 20},
      {CustomerRecord::Expire, 267, 10},     {CustomerRecord::Routing, 277, 25},  {CustomerRecord::BankName, 302, 50},
      {CustomerRecord::Category, 352, 30},   {CustomerRecord::Key1, 382, 15},     {CustomerRecord::Key2, 397, 15},
      {CustomerRecord::Key3, 412, 15},       {CustomerRecord::AdFile, 427, 12},   {CustomerRecord::AutoFile, 439, 12},
  };
  CustomerRecord record;
  for (std::size_t i = 0; i < text.size(); ++i) record.SetText(text[i].field, ValueFor(i, text[i].width));
  record.SetInt32(CustomerRecord::Entered, 2450084);

  TempDir dir;
  Disk disk(dir.Path());
  RecordFile(disk, kCustomerFile, CustomerRecord::kLength).Write(1, record);
  const std::string onDisk = ReadFileBytes(dir / "customer.dat");
  ASSERT_EQ(onDisk.size(), 451u);
  EXPECT_EQ(onDisk.substr(3, 4), std::string("\xA4\x62\x25\x00", 4));
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(onDisk.substr(text[i].offset, text[i].width), Fit(ValueFor(i, text[i].width), text[i].width))
        << "field at offset " << text[i].offset;
  }
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A config.dat put together byte by byte, read back through ReadConfig.
TEST(Layouts, ConfigFieldsAreReadFromTheirOffsets) {
  std::string bytes(259, '.');
  auto put = [&](std::size_t offset, const std::string& value) { bytes.replace(offset, value.size(), value); };
  put(0, "C:\\PMAIL" + Blanks(42));
  put(50, "Y");
  put(62, "y");
  put(63, "C");
  put(64, "ADS@EXAMPLE.COM" + Blanks(35));
  put(164, "30    ");
  put(170, "  15");
  put(181, "12 ");
  put(211, "LOGO.GIF    ");
  put(223, "WEEKLY CLASSIFIEDS" + Blanks(18));
  TempDir dir;
  WriteFileBytes(dir / "config.dat", bytes);
  Disk disk(dir.Path());

  const ConfigRecord config = ReadConfig(disk);
  EXPECT_EQ(config.Trimmed(ConfigRecord::PegasusPath), "C:\\PMAIL");
  EXPECT_TRUE(FlagOn(config.Text(ConfigRecord::UseMouse)));
  EXPECT_FALSE(FlagOn(config.Text(ConfigRecord::OnlineHelp)));
  EXPECT_TRUE(FlagOn(config.Text(ConfigRecord::AcceptOnlineChecks)));
  EXPECT_EQ(config.Text(ConfigRecord::FreeOrCommercial), "C");
  EXPECT_EQ(config.Trimmed(ConfigRecord::EmailAddress), "ADS@EXAMPLE.COM");
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::AdDays)), 30);
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::Price)), 15);
  EXPECT_EQ(NumericValue(config.Text(ConfigRecord::AutoRows)), 12);
  EXPECT_EQ(config.Trimmed(ConfigRecord::GifFile), "LOGO.GIF");
  EXPECT_EQ(config.Trimmed(ConfigRecord::Title), "WEEKLY CLASSIFIEDS");

  put(164, Blanks(6));
  WriteFileBytes(dir / "config.dat", bytes);
  EXPECT_EQ(NumericValue(ReadConfig(disk).Text(ConfigRecord::AdDays)), 0);
}

TEST(Layouts, AMissingConfigReadsAsZeroBytesOrBlanksWhenCreated) {
  TempDir dir;
  Disk disk(dir.Path());
  EXPECT_EQ(ReadConfigIfExists(disk).View(), std::string(259, '\0'));
  EXPECT_FALSE(std::filesystem::exists(dir / "config.dat"));
  EXPECT_EQ(ReadConfig(disk).View(), std::string(259, ' '));
  EXPECT_TRUE(std::filesystem::exists(dir / "config.dat"));  // opened for reading and writing
  EXPECT_EQ(ReadFileBytes(dir / "config.dat"), "");
  EXPECT_EQ(ReadCategories(disk).Trimmed(CategoryTable::CategoryName(1)), "");
}

TEST(Layouts, CategoryNamesLieEndToEndInThirtySlots) {
  std::string bytes;
  for (int slot = 1; slot <= 30; ++slot) bytes += Fit("Category " + std::to_string(slot), 30);
  TempDir dir;
  WriteFileBytes(dir / "class.dat", bytes);
  Disk disk(dir.Path());
  CategoryTable table = ReadCategories(disk);
  for (int slot = 1; slot <= 30; ++slot) {
    EXPECT_EQ(table.Trimmed(CategoryTable::CategoryName(slot)), "Category " + std::to_string(slot));
  }
  table.SetText(CategoryTable::CategoryName(30), "Boats");
  RecordFile(disk, kCategoryFile, CategoryTable::kLength).Write(1, table);
  EXPECT_EQ(ReadFileBytes(dir / "class.dat"), bytes.substr(0, 870) + Fit("Boats", 30));
}

TEST(Layouts, SubscriberRecordsAreEmailThenCategory) {
  TempDir dir;
  Disk disk(dir.Path());
  {
    RecordFile file(disk, kSubscriberFile, SubscriberRecord::kLength);
    SubscriberRecord record;
    record.SetText(SubscriberRecord::Email, "reader@example.com");
    record.SetText(SubscriberRecord::Category, "Pets");
    file.Write(1, record);
    record.SetText(SubscriberRecord::Email, "DEL");
    file.Write(2, record);
  }
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"),
            Fit("reader@example.com", 30) + Fit("Pets", 30) + Fit("DEL", 30) + Fit("Pets", 30));
}

}  // namespace
