/*
 * Exercises RecordFile, which treats a file as records of one fixed length numbered from 1, and
 * the field access of the records stored in it. The file tests open a RecordFile on a Disk over a
 * TempDir, and several then compare the raw bytes. Before such a comparison the RecordFile has
 * left its inner block or was a temporary, so its writes are in the file by then. The last test
 * works on a record in memory alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/layouts.h"
#include "data/record_file.h"
#include "pc/dos_error.h"
#include "support/test_support.h"

namespace {

// Bytes that differ from record to record and from offset to offset.
std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, ' ');
  // Seed 1 starts at 'H', 7 past 'A', and seed 2 at 'O'; seeds 26 apart give the same bytes.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('A' + (seed * 7 + i) % 26);
  return bytes;
}

TEST(RecordFile, CountRoundsTheLengthToTheNearestRecordHalfToEven) {
  // With 451-byte records an exact half cannot occur, so 225 bytes give 0 and 226 give 1. The
  // 60-byte rows hold the ties: 90 bytes are 1.5 records and 150 are 2.5, and both count 2.
  const struct {
    std::size_t bytes, recordLength;
    long count;
  } cases[] = {
      {0, 451, 0},    {225, 451, 0},  {226, 451, 1},  {451, 451, 1},  {902, 451, 2},
      {1127, 451, 2}, {1128, 451, 3}, {1353, 451, 3}, {30, 60, 0},    {90, 60, 2},
      {150, 60, 2},   {210, 60, 4},   {149, 60, 2},   {151, 60, 3},   {259, 259, 1},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir / "records.dat", std::string(c.bytes, 'x'));
    Disk disk(dir.Path());
    RecordFile file(disk, "records.dat", c.recordLength);
    EXPECT_EQ(file.Count(), c.count) << c.bytes << " bytes of records of " << c.recordLength;
    EXPECT_EQ(RecordCountOf(static_cast<std::int64_t>(c.bytes), c.recordLength), c.count);
  }
}

TEST(RecordFile, RecordNSitsAtItsOffsetAndAPartialLastRecordReadsAsFound) {
  TempDir dir;
  const std::string bytes = Pattern(1128, 1);  // two records and 226 bytes of a third
  WriteFileBytes(dir / "customer.dat", bytes);
  Disk disk(dir.Path());
  RecordFile file(disk, "customer.dat", 451);
  ASSERT_EQ(file.Count(), 3);
  EXPECT_EQ(file.ReadBytes(1), bytes.substr(0, 451));
  EXPECT_EQ(file.ReadBytes(2), bytes.substr(451, 451));
  // Record 3 starts at byte 902, where 226 bytes are left; 225 zero bytes fill it up to 451.
  EXPECT_EQ(file.ReadBytes(3), bytes.substr(902) + std::string(225, '\0'));
}

TEST(RecordFile, ReadingPastTheEndGivesZeroBytesAndLeavesTheFileAlone) {
  TempDir dir;
  WriteFileBytes(dir / "sub.dat", Pattern(120, 2));
  Disk disk(dir.Path());
  {
    RecordFile file(disk, "sub.dat", 60);
    EXPECT_EQ(file.ReadBytes(3), std::string(60, '\0'));
    EXPECT_EQ(file.ReadBytes(500), std::string(60, '\0'));
    // Record 0 lies before the first one, yet reading it gives zero bytes too, while writing it
    // throws.
    EXPECT_EQ(file.ReadBytes(0), std::string(60, '\0'));
    EXPECT_EQ(file.Count(), 2);
  }
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"), Pattern(120, 2));
}

TEST(RecordFile, WritingCountPlusOneAppendsAndRewritingReplacesInPlace) {
  TempDir dir;
  Disk disk(dir.Path());
  {
    RecordFile file(disk, "sub.dat", 60);
    file.WriteBytes(1, Pattern(60, 1));
    file.WriteBytes(2, Pattern(60, 2));
    file.WriteBytes(3, Pattern(60, 3));
    EXPECT_EQ(file.Count(), 3);
    file.WriteBytes(2, Pattern(60, 9));
    EXPECT_EQ(file.ReadBytes(2), Pattern(60, 9));  // seen before the file is closed
    EXPECT_EQ(file.Count(), 3);
    file.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"), Pattern(60, 1) + Pattern(60, 9) + Pattern(60, 3));
}

TEST(RecordFile, ShortBuffersAreZeroFilledAndLongOnesCut) {
  TempDir dir;
  Disk disk(dir.Path());
  {
    RecordFile file(disk, "sub.dat", 60);
    file.WriteBytes(1, "short");
    // Pattern depends on seed and offset, not on length, so the first 60 of these 75 bytes equal
    // Pattern(60, 4).
    file.WriteBytes(2, Pattern(75, 4));
  }
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"), "short" + std::string(55, '\0') + Pattern(60, 4));
}

TEST(RecordFile, WritingBeyondCountPlusOneIsRefused) {
  TempDir dir;
  WriteFileBytes(dir / "sub.dat", Pattern(120, 5));
  Disk disk(dir.Path());
  {
    RecordFile file(disk, "sub.dat", 60);
    // 120 bytes are two records, so 3 is the highest number that may be written; 4 would leave a
    // gap of 60 bytes.
    EXPECT_THROW(file.WriteBytes(4, Pattern(60, 6)), DosError);
    EXPECT_THROW(file.WriteBytes(0, Pattern(60, 6)), DosError);
  }
  EXPECT_EQ(ReadFileBytes(dir / "sub.dat"), Pattern(120, 5));
}

TEST(RecordFile, AppendingAfterAPartialRecordOverwritesItsTail) {
  // 1,127 bytes count 2, so record 3 is the next one and starts at byte 902.
  TempDir dir;
  const std::string bytes = Pattern(1127, 3);
  WriteFileBytes(dir / "customer.dat", bytes);
  Disk disk(dir.Path());
  {
    RecordFile file(disk, "customer.dat", 451);
    ASSERT_EQ(file.Count(), 2);
    file.WriteBytes(3, Pattern(451, 8));
    EXPECT_EQ(file.Count(), 3);
  }
  EXPECT_EQ(ReadFileBytes(dir / "customer.dat"), bytes.substr(0, 902) + Pattern(451, 8));
}

TEST(RecordFile, AMissingFileIsCreatedEmptyWhateverItIsOpenedFor) {
  for (const OpenFor use : {OpenFor::Writing, OpenFor::Reading}) {
    TempDir dir;
    Disk disk(dir.Path());
    {
      RecordFile file(disk, "customer.dat", 451, use);
      EXPECT_EQ(file.Count(), 0);
      EXPECT_EQ(file.ReadBytes(1), std::string(451, '\0'));
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "customer.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir / "customer.dat"), 0u);
  }
}

TEST(RecordFile, AReadOnlyFileIsReadWhenOpenedForReading) {
  TempDir dir;
  const std::string bytes = Pattern(902, 3);
  WriteFileBytes(dir / "customer.dat", bytes);
  WriteProtection readOnly(dir / "customer.dat");
  if (!readOnly.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
  Disk disk(dir.Path());
  // Without a fourth argument the file is opened for writing too, which the protection forbids.
  EXPECT_THROW(RecordFile(disk, "customer.dat", 451), DosError);
  RecordFile file(disk, "customer.dat", 451, OpenFor::Reading);
  EXPECT_EQ(file.Count(), 2);
  EXPECT_EQ(file.ReadBytes(2), bytes.substr(451));
}

TEST(RecordFile, ReadsAndWritesInterleavedOverManyRecordsStayCoherent) {
  // More records than one buffer holds, so reads and writes cross buffer edges.
  TempDir dir;
  Disk disk(dir.Path());
  const long records = 700;
  {
    RecordFile file(disk, "customer.dat", 451);
    for (long n = 1; n <= records; ++n) file.WriteBytes(n, Pattern(451, static_cast<int>(n)));
    for (long n = 1; n <= records; n += 3) {
      ASSERT_EQ(file.ReadBytes(n), Pattern(451, static_cast<int>(n))) << n;
      // Adding 1000 to the seed shifts the letters by 6, since 7000 % 26 is 6. Old and new bytes
      // thus differ at every offset, and a stale read below would show.
      file.WriteBytes(n, Pattern(451, static_cast<int>(n + 1000)));
      ASSERT_EQ(file.ReadBytes(n), Pattern(451, static_cast<int>(n + 1000))) << n;
    }
  }
  RecordFile reopened(disk, "customer.dat", 451);
  ASSERT_EQ(reopened.Count(), records);
  for (long n = records; n >= 1; --n) {
    // Records 1, 4, 7 and so on up to 700 were rewritten; the others keep their first bytes.
    const int seed = static_cast<int>((n - 1) % 3 == 0 ? n + 1000 : n);
    ASSERT_EQ(reopened.ReadBytes(n), Pattern(451, seed)) << n;
  }
}

TEST(RecordFile, EnteredIsALittleEndianSignedInt32) {
  // The lengths are given because some of the bytes are zero, at which a plain literal would end.
  // 2450084 is 0x2562A4, so its lowest byte, A4, comes first.
  const struct {
    std::int32_t value;
    std::string bytes;
  } cases[] = {
      {2450084, std::string("\xA4\x62\x25\x00", 4)},
      {2488069, std::string("\x05\xF7\x25\x00", 4)},
      {-1, std::string("\xFF\xFF\xFF\xFF", 4)},
      {-2147483647 - 1, std::string("\x00\x00\x00\x80", 4)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Disk disk(dir.Path());
    CustomerRecord record;
    record.SetText(CustomerRecord::Validated, "YES");
    record.SetInt32(CustomerRecord::Entered, c.value);
    record.SetText(CustomerRecord::Email, "a@b.c");
    // The temporary is destroyed at the end of this statement, which puts the record in the file
    // before it is read below.
    RecordFile(disk, kCustomerFile, CustomerRecord::kLength).Write(1, record);
    const std::string onDisk = ReadFileBytes(dir / kCustomerFile);
    // Entered takes bytes 3 to 6, between the three of Validated and the start of Email at 7; both
    // neighbours are checked for spill.
    EXPECT_EQ(onDisk.substr(3, 4), c.bytes) << c.value;
    EXPECT_EQ(onDisk.substr(0, 3), "YES");
    EXPECT_EQ(onDisk.substr(7, 5), "a@b.c");
    EXPECT_EQ(RecordFile(disk, kCustomerFile, 451).ReadAs<CustomerRecord>(1).Int32(CustomerRecord::Entered), c.value);
  }
}

TEST(FixedRecord, TextFieldsAreCutOrBlankPaddedWithoutTouchingNeighbours) {
  const struct {
    std::string stored, kept;
  } cases[] = {
      {"Antique Automobiles And Trucks", "Antique Automobiles And Trucks"},
      {"Antique Automobiles And Trucks For Sale", "Antique Automobiles And Trucks"},  // 38 characters
      {"Pets", "Pets" + std::string(26, ' ')},
      {"", std::string(30, ' ')},
  };
  for (const auto& c : cases) {
    CustomerRecord record;
    // BankName at bytes 302 to 351 and Key1 at 382 to 396 enclose Category at 352 to 381. They are
    // filled first, so that a text longer than Category's 30 bytes would show in the '>' marks if
    // it were not cut.
    record.SetText(CustomerRecord::BankName, std::string(50, '<'));
    record.SetText(CustomerRecord::Key1, std::string(15, '>'));
    record.SetText(CustomerRecord::Category, c.stored);
    EXPECT_EQ(record.Text(CustomerRecord::Category), c.kept) << c.stored;
    EXPECT_EQ(record.View().substr(352, 30), c.kept);
    EXPECT_EQ(record.Trimmed(CustomerRecord::Category), TrimRight(c.kept));
    EXPECT_EQ(record.View().substr(302, 50), std::string(50, '<'));
    EXPECT_EQ(record.View().substr(382, 15), std::string(15, '>'));
  }
}

}  // namespace
