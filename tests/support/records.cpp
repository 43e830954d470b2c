/*
 * Builds records in memory from field values and puts them, or the files they name, into a test's
 * directory. Most builders start from a record filled with spaces and lay the given texts over it
 * with With(); MakeAd goes through Ad, and WriteConfig through Config. SetToday moves the
 * machine's clock instead, so that a test can choose the day its records are compared with.
 */
#include "support/records.h"

#include "pc/headless.h"

namespace fs = std::filesystem;

ConfigRecord Config(const FieldValues& values) {
  return With(BlankRecord<ConfigRecord>(), values);
}

CategoryTable Categories(const std::vector<std::string>& names) {
  std::map<int, std::string> slots;
  // Slots count from 1: names[0] goes to slot 1, names[1] to slot 2.
  for (std::size_t i = 0; i < names.size(); ++i) slots[static_cast<int>(i) + 1] = names[i];
  return CategoriesBySlot(slots);
}

CategoryTable CategoriesBySlot(const std::map<int, std::string>& names) {
  CategoryTable table = BlankRecord<CategoryTable>();
  for (const auto& [slot, name] : names) table.SetText(CategoryTable::CategoryName(slot), name);
  return table;
}

CustomerRecord Ad(const FieldValues& values, JulianDay entered) {
  CustomerRecord ad = With(BlankRecord<CustomerRecord>(), values);
  // The day is stored as a 32-bit integer, not as text, and set last, so it replaces the spaces of
  // the blank record.
  ad.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(entered));
  return ad;
}

SubscriberRecord Subscription(const std::string& email, const std::string& category) {
  // Starts from the type's own default, not from spaces as the other builders do.
  return With(SubscriberRecord{}, {{SubscriberRecord::Email, email}, {SubscriberRecord::Category, category}});
}

CustomerRecord MakeAd(const std::string& state, JulianDay entered, const std::string& name, int number) {
  using R = CustomerRecord;
  FieldValues values = {
      {R::Validated, state}, {R::AdName, name}, {R::Email, name + "@example.com"}, {R::Category, "Antiques"}};
  // Number 7 gives AD7.TXT and AR7.TXT; with 0 or less both names stay blank.
  if (number > 0) {
    values.push_back({R::AdFile, "AD" + std::to_string(number) + ".TXT"});
    values.push_back({R::AutoFile, "AR" + std::to_string(number) + ".TXT"});
  }
  return Ad(values, entered);
}

void WriteConfig(const fs::path& directory, const std::string& adDays) {
  WriteRecords(directory / kConfigFile, std::vector{Config({{ConfigRecord::AdDays, adDays}})});
}

void CreateAdFiles(const fs::path& directory, const CustomerRecord& ad) {
  for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
    const std::string name = ad.Trimmed(field);
    // An ad without a file name gets no file; otherwise the path would be the directory itself.
    if (!name.empty()) WriteFileBytes(directory / name, "text of " + name + "\r\n");
  }
}

void SetToday(HeadlessPc& machine, JulianDay day) {
  const CalendarDate date = DateFromJulianDay(day);
  // The time is fixed at 9:30, so a test depends on the day alone.
  machine.clock.Set(DateTime{date.year, date.month, date.day, 9, 30, 0, 0});
}
