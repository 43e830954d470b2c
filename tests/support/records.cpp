#include "support/records.h"

#include "support/test_support.h"

namespace fs = std::filesystem;

CustomerRecord MakeAd(const std::string& state, JulianDay entered, const std::string& name, int number) {
  using R = CustomerRecord;
  CustomerRecord ad;
  for (const Field& field : R::kFields) ad.SetText(field, "");
  ad.SetText(R::Validated, state);
  ad.SetInt32(R::Entered, static_cast<std::int32_t>(entered));
  ad.SetText(R::AdName, name);
  ad.SetText(R::Email, name + "@example.com");
  ad.SetText(R::Category, "Antiques");
  if (number > 0) {
    ad.SetText(R::AdFile, "AD" + std::to_string(number) + ".TXT");
    ad.SetText(R::AutoFile, "AR" + std::to_string(number) + ".TXT");
  }
  return ad;
}

SubscriberRecord MakeSubscription(const std::string& email, const std::string& category) {
  SubscriberRecord subscription;
  subscription.SetText(SubscriberRecord::Email, email);
  subscription.SetText(SubscriberRecord::Category, category);
  return subscription;
}

std::vector<CustomerRecord> ReadCustomers(const fs::path& file) {
  const std::string bytes = ReadFileBytes(file);
  std::vector<CustomerRecord> records(bytes.size() / CustomerRecord::kLength);
  for (std::size_t i = 0; i < records.size(); ++i) {
    bytes.copy(records[i].bytes.data(), CustomerRecord::kLength, i * CustomerRecord::kLength);
  }
  return records;
}

void WriteConfig(const fs::path& directory, const std::string& adDays) {
  ConfigRecord config;
  for (const Field& field : ConfigRecord::kFields) config.SetText(field, "");
  config.SetText(ConfigRecord::AdDays, adDays);
  WriteFileBytes(directory / kConfigFile, std::string(config.View()));
}

void CreateAdFiles(const fs::path& directory, const CustomerRecord& ad) {
  for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
    const std::string name = ad.Trimmed(field);
    if (!name.empty()) WriteFileBytes(directory / name, "text of " + name + "\r\n");
  }
}

void SetToday(HeadlessPc& machine, JulianDay day) {
  const CalendarDate date = DateFromJulianDay(day);
  machine.clock.Set(DateTime{date.year, date.month, date.day, 9, 30, 0, 0});
}

