#include "screens/screen_machine.h"

#include <cstdlib>

#include "data/numbers.h"

ScreenMachine::ScreenMachine() {
  auto watching = std::make_unique<WatchingKeyboard>(std::move(headless.pc.keyboard), headless.pc.screen);
  watcher = watching.get();
  headless.pc.keyboard = std::move(watching);
}

namespace {
template <typename Record>
void WriteRecords(const std::filesystem::path& path, const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes += std::string(record.View());
  WriteFileBytes(path, bytes);
}

template <typename Record>
std::vector<Record> ReadRecords(const std::filesystem::path& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<Record> records;
  for (std::size_t at = 0; at + Record::kLength <= bytes.size(); at += Record::kLength) {
    Record record;
    bytes.copy(record.bytes.data(), Record::kLength, at);
    records.push_back(record);
  }
  return records;
}

int NumberAfter(const TextScreen& screen, int row, int column, std::string_view label) {
  const std::string text = screen.RowText(row).substr(static_cast<std::size_t>(column - 1));
  if (text.compare(0, label.size(), label) != 0) return 0;
  return std::atoi(text.c_str() + label.size());
}
}  // namespace

void ScreenMachine::WriteCustomers(const std::vector<CustomerRecord>& records) {
  WriteRecords(dir / kCustomerFile, records);
}
std::vector<CustomerRecord> ScreenMachine::Customers() { return ReadRecords<CustomerRecord>(dir / kCustomerFile); }
void ScreenMachine::WriteSubscribers(const std::vector<SubscriberRecord>& records) {
  WriteRecords(dir / kSubscriberFile, records);
}
std::vector<SubscriberRecord> ScreenMachine::Subscribers() {
  return ReadRecords<SubscriberRecord>(dir / kSubscriberFile);
}

void ScreenMachine::WriteAdDays(std::string_view adDays) {
  ConfigRecord config;
  for (const Field field : ConfigRecord::kFields) config.SetText(field, "");
  config.SetText(ConfigRecord::AdDays, adDays);
  WriteRecords(dir / kConfigFile, std::vector<ConfigRecord>{config});
}

std::vector<int> ScreenMachine::ShownCustomers() const {
  std::vector<int> shown;
  for (const TextScreen& screen : Seen()) {
    if (const int number = ShownCustomerNumber(screen)) shown.push_back(number);
  }
  return shown;
}

std::vector<int> ScreenMachine::ShownSubscribers() const {
  std::vector<int> shown;
  for (const TextScreen& screen : Seen()) {
    if (const int number = ShownSubscriberNumber(screen)) shown.push_back(number);
  }
  return shown;
}

int ShownCustomerNumber(const TextScreen& screen) {
  return screen.Rows() == 50 ? NumberAfter(screen, 3, 3, "Record #: ") : 0;
}

int ShownSubscriberNumber(const TextScreen& screen) { return NumberAfter(screen, 4, 2, "Record #       :"); }

std::string Cells(const TextScreen& screen, int row, int column, int length) {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

CustomerRecord MakeCustomer(const std::string& tag, const std::string& validated, std::int32_t entered) {
  CustomerRecord record;
  int i = 0;
  for (const Field field : CustomerRecord::kFields) {
    record.SetText(field, tag + "-" + std::to_string(++i));
  }
  record.SetText(CustomerRecord::Validated, validated);
  record.SetInt32(CustomerRecord::Entered, entered);
  return record;
}

SubscriberRecord MakeSubscriber(const std::string& email, const std::string& category) {
  SubscriberRecord record;
  record.SetText(SubscriberRecord::Email, email);
  record.SetText(SubscriberRecord::Category, category);
  return record;
}
