#include "data/layouts.h"

ConfigRecord ReadConfig(Disk& disk) {
  RecordFile file(disk, kConfigFile, ConfigRecord::kLength);
  return file.ReadAs<ConfigRecord>(1);
}

ConfigRecord ReadConfigIfExists(Disk& disk) {
  if (!disk.Exists(kConfigFile)) return ConfigRecord{};
  return ReadConfig(disk);
}

CategoryTable ReadCategories(Disk& disk) {
  RecordFile file(disk, kCategoryFile, CategoryTable::kLength);
  return file.ReadAs<CategoryTable>(1);
}
