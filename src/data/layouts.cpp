#include "data/layouts.h"

namespace {
// A settings or category file that holds no record yet reads as blanks: its
// readers then see empty texts and flags that are off.
template <typename Record>
Record ReadFirstRecord(Disk& disk, const char* name) {
  RecordFile file(disk, name, Record::kLength, OpenFor::Reading);
  if (file.Count() < 1) {
    Record blank;
    blank.bytes.fill(' ');
    return blank;
  }
  return file.ReadAs<Record>(1);
}
}  // namespace

ConfigRecord ReadConfig(Disk& disk) { return ReadFirstRecord<ConfigRecord>(disk, kConfigFile); }

ConfigRecord ReadConfigIfExists(Disk& disk) {
  if (!disk.Exists(kConfigFile)) return ConfigRecord{};
  return ReadConfig(disk);
}

CategoryTable ReadCategories(Disk& disk) { return ReadFirstRecord<CategoryTable>(disk, kCategoryFile); }
