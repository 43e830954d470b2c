/*
 * Checks how a text file is cut into lines and how lines are written back, with real files in a
 * temporary directory reached through a Disk. Tests either put raw bytes on disk and compare the
 * lines read, or write lines and compare the bytes. The two sides are not mirror images: a CR
 * alone ends a line on reading, while writing adds CR LF.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "pc/dos_error.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LineFile, ReadingSplitsAtCrAndAnLfAfterItBelongsToTheLineEnd) {
  // The LF that goes with this CR is byte 65536, the first of the next 64 KiB. A reader working in
  // blocks of that size has to remember the CR, or the second line would come back as "\ny".
  const std::string longLine(65535, 'x');  // its CR is the last byte of the first 64 KiB
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\ntwo\r\n", {"one\ntwo"}},           // a lone LF stays in the line
      {"one\r\n\ntwo\r\n", {"one", "\ntwo"}},   // only the first LF after the CR is the line end
      {"one\r\n\r\nthree", {"one", "", "three"}},
      {"last", {"last"}},                        // a last line without CR
      {"one\r\r\n", {"one", ""}},
      {"\r\n", {""}},
      {longLine + "\r\ny\r\n", {longLine, "y"}},
      {std::string(100000, 'z'), {std::string(100000, 'z')}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir / "lines.txt", c.bytes);
    Disk disk(dir.Path());
    EXPECT_EQ(ReadLines(disk, "lines.txt"), c.lines) << c.bytes.substr(0, 20);
  }
}

// The files are made in lower case and asked for in upper case, so names must match without regard
// to case. An empty file gives an optional holding no lines; ReadLines returns the same empty list
// for it and for a missing file.
TEST(LineFile, ReadingWhatMayBeMissingTellsNoFileFromAnEmptyOne) {
  TempDir dir;
  WriteFileBytes(dir / "ad1.txt", "Fast boat\r\n");
  WriteFileBytes(dir / "ad2.txt", "");
  std::filesystem::create_directory(dir / "AD3.TXT");
  Disk disk(dir.Path());
  EXPECT_EQ(ReadLinesIfExists(disk, "AD1.TXT"), std::optional<Lines>(Lines{"Fast boat"}));
  EXPECT_EQ(ReadLinesIfExists(disk, "AD2.TXT"), std::optional<Lines>(Lines{}));
  EXPECT_EQ(ReadLinesIfExists(disk, "AD3.TXT"), std::nullopt);  // a directory
  EXPECT_EQ(ReadLinesIfExists(disk, "AD4.TXT"), std::nullopt);
  EXPECT_EQ(ReadLines(disk, "AD4.TXT"), Lines{});
}

TEST(LineFile, AMissingFileHasNoLinesButCannotBeOpenedByAReader) {
  TempDir dir;
  Disk disk(dir.Path());
  EXPECT_TRUE(ReadLines(disk, "update.dat").empty());
  // Asking for the lines must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir / "update.dat"));
  try {
    LineReader reader(disk, "update.dat");
    FAIL() << "opened a missing file";
  } catch (const DosError& error) {
    EXPECT_EQ(error.Word(), "File not found");
    EXPECT_EQ(error.File(), "update.dat");
  }
}

TEST(LineFile, LinesAreWrittenWithCrLfAndAppended) {
  TempDir dir;
  Disk disk(dir.Path());
  AppendLine(disk, "pass.1", "first");
  AppendLines(disk, "pass.1", {"", "third line"});
  {
    // The writer is destroyed at the end of this block, so its lines are on disk before the bytes
    // are compared.
    LineWriter writer(disk, "pass.1");
    writer.Write("fourth");
    writer.WriteRaw("raw\n");
  }
  EXPECT_EQ(ReadFileBytes(dir / "pass.1"), "first\r\n\r\nthird line\r\nfourth\r\nraw\n");
  EXPECT_EQ(ReadLines(disk, "pass.1"), (Lines{"first", "", "third line", "fourth", "raw\n"}));
}

TEST(LineFile, NewAdsListLinesAreRecordNumbersWithALeadingBlank) {
  TempDir dir;
  Disk disk(dir.Path());
  for (long record : {7L, 12L, 7L}) AppendLine(disk, kNewAdsList, NumberText(record));
  EXPECT_EQ(ReadFileBytes(dir / "update.dat"), " 7\r\n 12\r\n 7\r\n");
  std::vector<double> numbers;
  // NumericValue skips the blank that NumberText puts in front, and the repeated 7 stays in the
  // list.
  for (const std::string& line : ReadLines(disk, kNewAdsList)) numbers.push_back(NumericValue(line));
  EXPECT_EQ(numbers, (std::vector<double>{7, 12, 7}));
}

}  // namespace
