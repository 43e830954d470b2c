#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "pc/headless.h"

// Small databases for the tests, built from readable rows.

// An ad with its state, day and name; the ad and auto-responder files are
// named after `number` ("AD<number>.TXT", "AR<number>.TXT") unless blank.
CustomerRecord MakeAd(const std::string& state, JulianDay entered, const std::string& name, int number);
SubscriberRecord MakeSubscription(const std::string& email, const std::string& category);

template <typename Record>
std::string Concatenated(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes.append(record.View());
  return bytes;
}

// Records of a file, whole records only.
std::vector<CustomerRecord> ReadCustomers(const std::filesystem::path& file);

// config.dat with just `AdDays` set.
void WriteConfig(const std::filesystem::path& directory, const std::string& adDays);
void CreateAdFiles(const std::filesystem::path& directory, const CustomerRecord& ad);
void SetToday(HeadlessPc& machine, JulianDay day);
