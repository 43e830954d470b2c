// Customer search for a keyword no record holds, and the browse of
// unvalidated ads when none waits, over a full customer.dat on the headless
// machine: both pass over every record. Timed against one sequential read of
// the same file in the same run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"
#include "pc/headless.h"
#include "screens/customer_browser.h"
#include "screens/customer_search.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr int kRecords = 32767;
constexpr int kRounds = 9;

void WriteCustomers(const fs::path& path) {
  std::string bytes;
  for (int n = 1; n <= kRecords; ++n) {
    CustomerRecord record;
    record.bytes.fill(' ');
    record.SetText(CustomerRecord::Validated, "YES");
    record.SetInt32(CustomerRecord::Entered, 2450084 + n);
    record.SetText(CustomerRecord::Email, "advertiser" + std::to_string(n) + "@example.com");
    record.SetText(CustomerRecord::AdName, "Advertiser " + std::to_string(n));
    record.SetText(CustomerRecord::City, "Springfield");
    record.SetText(CustomerRecord::Category, "Antiques");
    bytes.append(record.View());
  }
  WriteBytes(path, bytes);
}

double Milliseconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(1000 * Seconds(start));
  }
  return Median(times);
}

}  // namespace

int main() {
  const fs::path dir = ScratchDirectory("tolvera-search");
  WriteCustomers(dir / kCustomerFile);
  if (!ReadWholeFile(dir / kCustomerFile)) return 1;  // warms the cache

  const double read = Milliseconds([&] { ReadWholeFile(dir / kCustomerFile); });
  const double search = Milliseconds([&] {
    HeadlessPc machine(dir);
    machine.Type("no such word\r");
    SearchCustomers(machine.pc);
  });
  const double unvalidated = Milliseconds([&] {
    HeadlessPc machine(dir);
    BrowseUnvalidatedCustomers(machine.pc);
  });
  fs::remove_all(dir);

  std::printf("customer.dat: %d records\n", kRecords);
  std::printf("one sequential read:              %8.2f ms (median of %d)\n", read, kRounds);
  std::printf("search, no record matches:        %8.2f ms, ratio %.2f (goal: at most 3)\n", search, search / read);
  std::printf("unvalidated browse, none waiting: %8.2f ms, ratio %.2f\n", unvalidated, unvalidated / read);
  return 0;
}
