// Maintenance over a full customer.dat (32,767 ads in a realistic mix of
// states, each with its ad files) on the headless machine, timed against
// copying the same file with cp in the same run.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "maintenance/customer_maintenance.h"
#include "maintenance/subscriber_maintenance.h"
#include "pc/headless.h"

namespace fs = std::filesystem;

namespace {
constexpr int kAds = 32767;
constexpr int kSubscriptions = 5000;
constexpr int kRounds = 5;
constexpr JulianDay kToday = 2450300;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Mostly live ads, some waiting, some expired or deleted, a few typed over.
CustomerRecord Ad(int i) {
  using R = CustomerRecord;
  CustomerRecord ad;
  ad.bytes.fill(' ');
  const int kind = i % 100;
  JulianDay entered = kToday - i % 30;
  std::string state = "YES";
  if (kind >= 60 && kind < 70) entered = kToday - 31 - i % 200;
  if (kind >= 70 && kind < 85) state = "NO ";
  if (kind >= 85 && kind < 95) state = "DEL";
  if (kind >= 95) state = "OLD";
  ad.SetText(R::Validated, state);
  ad.SetInt32(R::Entered, static_cast<std::int32_t>(entered));
  ad.SetText(R::Email, "advertiser" + std::to_string(i) + "@example.com");
  ad.SetText(R::AdName, "Advertiser " + std::to_string(i));
  ad.SetText(R::City, "Springfield");
  ad.SetText(R::Category, "Category " + std::to_string(i % 30 + 1));
  ad.SetText(R::AdFile, "AD" + std::to_string(i) + ".TXT");
  if (i % 2 == 0) ad.SetText(R::AutoFile, "AR" + std::to_string(i) + ".TXT");
  return ad;
}

struct Database {
  std::string customers;
  std::string subscriptions;
  std::vector<std::string> adFiles;
};

Database MakeDatabase() {
  Database db;
  for (int i = 0; i < kAds; ++i) {
    const CustomerRecord ad = Ad(i);
    db.customers.append(ad.View());
    for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
      const std::string name = ad.Trimmed(field);
      if (!name.empty()) db.adFiles.push_back(name);
    }
  }
  for (int i = 0; i < kSubscriptions; ++i) {
    SubscriberRecord subscription;
    subscription.SetText(SubscriberRecord::Email, i % 10 == 3 ? "DEL" : "reader" + std::to_string(i) + "@x.org");
    subscription.SetText(SubscriberRecord::Category, "Category " + std::to_string(i % 30 + 1));
    db.subscriptions.append(subscription.View());
  }
  return db;
}

void Restore(const fs::path& dir, const Database& db) {
  WriteFile(dir / kCustomerFile, db.customers);
  WriteFile(dir / kSubscriberFile, db.subscriptions);
  fs::remove(dir / kArchiveLog);
  for (const std::string& name : db.adFiles) {
    if (!fs::exists(dir / name)) WriteFile(dir / name, "An ad of a few lines.\r\nCall after six.\r\n");
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "tolvera-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path dir = pattern;
  const Database db = MakeDatabase();

  ConfigRecord config;
  config.bytes.fill(' ');
  config.SetText(ConfigRecord::AdDays, "30");
  WriteFile(dir / kConfigFile, std::string(config.View()));

  std::vector<double> maintenance;
  std::vector<double> copy;
  for (int round = 0; round < kRounds; ++round) {
    Restore(dir, db);
    auto start = std::chrono::steady_clock::now();
    const std::string command = "cp '" + (dir / kCustomerFile).string() + "' '" + (dir / "copy.dat").string() + "'";
    if (std::system(command.c_str()) != 0) return 1;
    copy.push_back(MillisecondsSince(start));

    HeadlessPc machine(dir);
    const CalendarDate date = DateFromJulianDay(kToday);
    machine.clock.Set(DateTime{date.year, date.month, date.day, 9, 0, 0, 0});
    start = std::chrono::steady_clock::now();
    RunSubscriberMaintenance(machine.pc);
    RunCustomerMaintenance(machine.pc);
    maintenance.push_back(MillisecondsSince(start));
  }
  const std::uintmax_t kept = fs::file_size(dir / kCustomerFile);
  fs::remove_all(dir);

  const double run = Median(maintenance);
  const double cp = Median(copy);
  std::printf("customer.dat: %d records, %zu bytes; %ju bytes kept\n", kAds, db.customers.size(), kept);
  std::printf("maintenance (both halves): %.2f ms (median of %d)\n", run, kRounds);
  std::printf("cp of customer.dat:        %.2f ms (median of %d)\n", cp, kRounds);
  std::printf("ratio maintenance / cp:    %.2f\n", run / cp);
  return 0;
}
