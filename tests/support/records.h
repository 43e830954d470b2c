#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "support/test_support.h"

// Records and small databases for the tests, built from readable field
// values, and read back from their files.

struct HeadlessPc;

using FieldValues = std::vector<std::pair<Field, std::string>>;

// Every field blank, as the program writes its records.
template <typename Record>
Record BlankRecord() {
  Record record;
  record.bytes.fill(' ');
  return record;
}

// The record with the values set.
template <typename Record>
Record With(Record record, const FieldValues& values) {
  for (const auto& [field, value] : values) record.SetText(field, value);
  return record;
}

// Every text field blank, as the program writes its records, then the values.
ConfigRecord Config(const FieldValues& values = {});
// The names in slots 1, 2, ...; the other slots blank.
CategoryTable Categories(const std::vector<std::string>& names);
CategoryTable CategoriesBySlot(const std::map<int, std::string>& names);
// `Entered` as a day.
CustomerRecord Ad(const FieldValues& values, JulianDay entered = JulianDayOf(1996, 3, 9));
SubscriberRecord Subscription(const std::string& email, const std::string& category);

// An ad with its state, day and name, the e-mail name@example.com and the
// category Antiques; the ad and auto-responder files are named after
// `number` ("AD<number>.TXT", "AR<number>.TXT") unless it is 0.
CustomerRecord MakeAd(const std::string& state, JulianDay entered, const std::string& name, int number);

// The bytes of records one after another, as their file holds them.
template <typename Record>
std::string Concatenated(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes.append(record.View());
  return bytes;
}

template <typename Record>
void WriteRecords(const std::filesystem::path& file, const std::vector<Record>& records) {
  WriteFileBytes(file, Concatenated(records));
}

// The whole records of a file; a part record at its end is left out.
template <typename Record>
std::vector<Record> ReadRecords(const std::filesystem::path& file) {
  const std::string bytes = ReadFileBytes(file);
  std::vector<Record> records(bytes.size() / Record::kLength);
  for (std::size_t i = 0; i < records.size(); ++i) {
    bytes.copy(records[i].bytes.data(), Record::kLength, i * Record::kLength);
  }
  return records;
}
inline std::vector<CustomerRecord> ReadCustomers(const std::filesystem::path& file) {
  return ReadRecords<CustomerRecord>(file);
}

// config.dat with just `AdDays` set.
void WriteConfig(const std::filesystem::path& directory, const std::string& adDays);
void CreateAdFiles(const std::filesystem::path& directory, const CustomerRecord& ad);
void SetToday(HeadlessPc& machine, JulianDay day);
