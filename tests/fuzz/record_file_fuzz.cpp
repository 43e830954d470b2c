// Record files and text files as they lie on the disk, whatever their
// length: the count, every record (past the end too) and every line read as
// a model of the file says, and a record written at count + 1 lands at its
// offset without disturbing the bytes before it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/record_file.h"
#include "fuzz/fuzz_support.h"

namespace {

long ModelCount(std::size_t bytes, std::size_t length) {
  const std::size_t whole = bytes / length, rest = bytes % length;
  const bool up = 2 * rest > length || (2 * rest == length && whole % 2 == 1);
  return static_cast<long>(whole + (up ? 1 : 0));
}

std::string ModelRecord(const std::string& file, long n, std::size_t length) {
  std::string record(length, '\0');
  const std::size_t offset = static_cast<std::size_t>(n - 1) * length;
  if (n >= 1 && offset < file.size()) file.copy(record.data(), length, offset);
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned choice = input.Byte();
  // The program's own lengths, and any other.
  const std::size_t lengths[] = {CustomerRecord::kLength, SubscriberRecord::kLength, ConfigRecord::kLength,
                                 CategoryTable::kLength};
  const std::size_t length = choice < 128 ? lengths[choice % 4] : 1 + (choice - 128) * 3;
  const std::string file(input.Rest());

  const std::filesystem::path& dir = FuzzDirectory();
  WriteWholeFile(dir / "records.dat", file);
  static Disk disk(dir);  // one for the whole run, as the program keeps one
  const long count = ModelCount(file.size(), length);
  {
    RecordFile records(disk, "records.dat", length, OpenFor::Reading);
    FUZZ_CHECK(records.Count() == count, std::to_string(file.size()) + " bytes of " + std::to_string(length));
    for (long n = 0; n <= count + 1; ++n) {
      FUZZ_CHECK(records.ReadBytes(n) == ModelRecord(file, n, length), "record " + std::to_string(n));
    }
    // A record type of another length takes what it can of the bytes.
    const SubscriberRecord subscription = records.ReadAs<SubscriberRecord>(1);
    FUZZ_CHECK(std::string(subscription.View()) == ModelRecord(file, 1, length).append(60, '\0').substr(0, 60),
               "a record read as another layout");
    records.Close();
  }
  {
    std::vector<std::string> lines;
    LineReader reader(disk, "records.dat");
    for (std::string line; reader.Next(line);) lines.push_back(line);
    FUZZ_CHECK(lines == CrLines(file), "the lines of " + Shown(file.substr(0, 200)));
  }
  {
    RecordFile records(disk, "records.dat", length);
    const std::string record(length, 'R');
    records.WriteBytes(count + 1, record);
    FUZZ_CHECK(records.ReadBytes(count + 1) == record, "the record written reads back");
    FUZZ_CHECK(records.Count() == count + 1, "the record written counts");
    records.Close();
    std::string expected = file;
    const std::size_t offset = static_cast<std::size_t>(count) * length;
    expected.resize(std::max(expected.size(), offset + length), '\0');
    expected.replace(offset, length, record);
    FUZZ_CHECK(ReadWholeFile(dir / "records.dat") == expected, "the file after the write");
  }
  // The settings and categories read from such a file, whatever it holds.
  std::filesystem::copy_file(dir / "records.dat", dir / kConfigFile, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(dir / "records.dat", dir / kCategoryFile,
                             std::filesystem::copy_options::overwrite_existing);
  const ConfigRecord config = ReadConfig(disk);
  const CategoryTable categories = ReadCategories(disk);
  const std::string after = ReadWholeFile(dir / "records.dat");
  // A file too short for one record reads as blanks.
  auto firstRecord = [&](std::size_t recordLength) {
    return ModelCount(after.size(), recordLength) == 0 ? std::string(recordLength, ' ')
                                                       : ModelRecord(after, 1, recordLength);
  };
  FUZZ_CHECK(config.View() == firstRecord(ConfigRecord::kLength), "config.dat record 1");
  FUZZ_CHECK(categories.View() == firstRecord(CategoryTable::kLength), "class.dat record 1");
  return 0;
}
