// Run Maintenance (subscribers, then customers) over a full customer.dat of
// 32,767 ads, half of them expired, each ad with its text and auto-responder
// files, on the headless machine. Timed against what any run must do at
// least, in the same run: cp of customer.dat and rm of the expired ads' files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_files.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "maintenance/customer_maintenance.h"
#include "maintenance/subscriber_maintenance.h"
#include "pc/headless.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr int kAds = 32767;
constexpr int kSubscriptions = 5000;
constexpr int kRounds = 7;
constexpr JulianDay kToday = 2450300;

// Every other ad has expired; the rest are live or waiting.
CustomerRecord Ad(int i) {
  using R = CustomerRecord;
  CustomerRecord ad;
  ad.bytes.fill(' ');
  const bool expired = i % 2 == 1;
  ad.SetText(R::Validated, expired || i % 10 != 4 ? "YES" : "NO ");
  ad.SetInt32(R::Entered, static_cast<std::int32_t>(expired ? kToday - 31 - i % 200 : kToday - i % 30));
  ad.SetText(R::Email, Numbered("advertiser", i, "@example.com"));
  ad.SetText(R::AdName, Numbered("Advertiser ", i, ""));
  ad.SetText(R::City, "Springfield");
  ad.SetText(R::Category, Numbered("Category ", i % 30 + 1, ""));
  ad.SetText(R::AdFile, Numbered("AD", 100000 + i, ".TXT"));
  ad.SetText(R::AutoFile, Numbered("AD", 200000 + i, ".TXT"));
  return ad;
}

struct Database {
  std::string customers;
  std::string subscriptions;
  std::vector<std::string> adFiles;
  std::vector<std::string> expiredFiles;
};

Database MakeDatabase() {
  Database db;
  for (int i = 0; i < kAds; ++i) {
    const CustomerRecord ad = Ad(i);
    db.customers.append(ad.View());
    for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
      db.adFiles.push_back(ad.Trimmed(field));
      if (i % 2 == 1) db.expiredFiles.push_back(ad.Trimmed(field));
    }
  }
  for (int i = 0; i < kSubscriptions; ++i) {
    SubscriberRecord subscription;
    subscription.SetText(SubscriberRecord::Email, i % 10 == 3 ? "DEL" : Numbered("reader", i, "@x.org"));
    subscription.SetText(SubscriberRecord::Category, Numbered("Category ", i % 30 + 1, ""));
    db.subscriptions.append(subscription.View());
  }
  return db;
}

// The database as before a run, with nothing left to write back.
void Restore(const fs::path& dir, const Database& db) {
  WriteBytes(dir / kCustomerFile, db.customers);
  WriteBytes(dir / kSubscriberFile, db.subscriptions);
  fs::remove(dir / kArchiveLog);
  fs::remove(dir / "copy.dat");
  for (const std::string& name : db.adFiles) {
    if (!fs::exists(dir / name)) WriteBytes(dir / name, "An ad of a few lines.\r\nCall after six.\r\n");
  }
  if (std::system("sync") != 0) std::exit(1);
}

}  // namespace

int main() {
  const fs::path dir = ScratchDirectory("tolvera-bench");
  const Database db = MakeDatabase();

  ConfigRecord config;
  config.bytes.fill(' ');
  config.SetText(ConfigRecord::AdDays, "30");
  WriteBytes(dir / kConfigFile, std::string(config.View()));
  std::string list;
  for (const std::string& name : db.expiredFiles) list += name + '\n';
  WriteBytes(dir / "expired.lst", list);
  const std::string floor = "cd '" + dir.string() + "' && cp " + kCustomerFile + " copy.dat && xargs -a expired.lst rm -f";

  std::vector<double> maintenance;
  std::vector<double> least;
  std::uintmax_t kept = 0;
  const auto runFloor = [&] {
    Restore(dir, db);
    const auto start = std::chrono::steady_clock::now();
    if (std::system(floor.c_str()) != 0) std::exit(1);
    least.push_back(1000 * Seconds(start));
  };
  const auto runMaintenance = [&] {
    Restore(dir, db);
    HeadlessPc machine(dir);
    const CalendarDate date = DateFromJulianDay(kToday);
    machine.clock.Set(DateTime{date.year, date.month, date.day, 9, 0, 0, 0});
    const auto start = std::chrono::steady_clock::now();
    RunSubscriberMaintenance(machine.pc);
    RunCustomerMaintenance(machine.pc);
    maintenance.push_back(1000 * Seconds(start));
    kept = fs::file_size(dir / kCustomerFile);
    for (const std::string& name : db.expiredFiles) {
      if (fs::exists(dir / name)) std::exit(1);
    }
  };
  // Taking turns at going first: the disk is shared and its pace drifts.
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      runFloor();
      runMaintenance();
    } else {
      runMaintenance();
      runFloor();
    }
  }
  fs::remove_all(dir);

  std::printf("customer.dat: %d records, %zu bytes; %ju bytes kept; %zu ad files removed\n", kAds,
              db.customers.size(), kept, db.expiredFiles.size());
  // Each round's two runs are next to each other in time, so their ratio
  // is the steadier figure.
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    ratios.push_back(maintenance[round] / least[round]);
    std::printf("round %d: maintenance %8.2f ms, cp + rm %8.2f ms, ratio %.2f\n", round + 1, maintenance[round],
                least[round], ratios.back());
  }
  const double ratio = Median(ratios);
  std::printf("maintenance (both halves): %8.2f ms (median of %d)\n", Median(maintenance), kRounds);
  std::printf("cp customer.dat + rm:      %8.2f ms (median of %d)\n", Median(least), kRounds);
  std::printf("ratio: %.2f, the median of the rounds' (goal: at most 1.2) %s\n", ratio, ratio <= 1.2 ? "met" : "MISSED");
  return 0;
}
