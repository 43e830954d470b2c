// Reading customer.dat record by record through RecordFile, against one plain
// sequential read of the same file. The goal: record by record within 2x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"

namespace fs = std::filesystem;

namespace {

constexpr long kRecords = 32767;

// Set by main before any benchmark runs. It returns a reference so that main can assign the path,
// and the function-local static is built on first use.
fs::path& Directory() {
  static fs::path directory;
  return directory;
}

// Deletes the old file first, so each call builds all 32,767 records anew. One record object is
// reused: only the date and the email change from record to record, the other fields are filled
// once before the loop.
void WriteCustomerFile(const fs::path& directory) {
  Disk disk(directory);
  disk.Delete(kCustomerFile);
  RecordFile file(disk, kCustomerFile, CustomerRecord::kLength);
  CustomerRecord record;
  for (const Field& field : CustomerRecord::kFields) record.SetText(field, "");
  record.SetText(CustomerRecord::Validated, "YES");
  record.SetText(CustomerRecord::Category, "Antiques");
  // Record numbers start at 1, so the dates run from 2450085 to 2482851.
  for (long n = 1; n <= kRecords; ++n) {
    record.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(2450084 + n));
    record.SetText(CustomerRecord::Email, "advertiser" + std::to_string(n) + "@example.com");
    file.Write(n, record);
  }
  file.Close();
}

void BM_WriteRecordByRecord(benchmark::State& state) {
  for (auto _ : state) WriteCustomerFile(Directory());
  state.SetBytesProcessed(state.iterations() * kRecords * static_cast<long>(CustomerRecord::kLength));
}

void BM_ReadRecordByRecord(benchmark::State& state) {
  // The disk and the record file are made anew in each iteration, so opening and counting are
  // timed along with the reads.
  for (auto _ : state) {
    Disk disk(Directory());
    RecordFile file(disk, kCustomerFile, CustomerRecord::kLength);
    const long count = file.Count();
    long sum = 0;
    // The dates add up to about 80.8 billion, more than 32 bits hold, hence the long.
    // DoNotOptimize then keeps the compiler from dropping the sum.
    for (long n = 1; n <= count; ++n) sum += file.ReadAs<CustomerRecord>(n).Int32(CustomerRecord::Entered);
    benchmark::DoNotOptimize(sum);
    if (count != kRecords) state.SkipWithError("customer.dat has the wrong record count");
  }
  state.SetBytesProcessed(state.iterations() * kRecords * static_cast<long>(CustomerRecord::kLength));
}

void BM_ReadWholeFileOnce(benchmark::State& state) {
  const std::string path = (Directory() / kCustomerFile).string();
  for (auto _ : state) {
    if (!bench::ReadWholeFile(path)) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * kRecords * static_cast<long>(CustomerRecord::kLength));
}

// Benchmarks run in the order they are registered, so the two readers see the file the writer
// left.
BENCHMARK(BM_WriteRecordByRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordByRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeFileOnce)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration.
class RememberingReporter : public benchmark::ConsoleReporter {
 public:
  RememberingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A run that ended in an error leaves no time here, and main then prints no ratio. Both
      // readers are registered in milliseconds, so their times can be divided as they stand.
      if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  Directory() = bench::ScratchDirectory("tolvera-bench");
  // Written here as well, so that the readers have their file when a command-line filter leaves
  // the write benchmark out.
  WriteCustomerFile(Directory());

  benchmark::Initialize(&argc, argv);
  RememberingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto byRecord = reporter.times.find("BM_ReadRecordByRecord");
  const auto once = reporter.times.find("BM_ReadWholeFileOnce");
  // Either time is missing if its benchmark was filtered out or failed. With both, 12 ms against 8
  // ms gives 1.50x, which meets the goal.
  if (byRecord != reporter.times.end() && once != reporter.times.end() && once->second > 0) {
    const double ratio = byRecord->second / once->second;
    std::printf("record by record / one pass: %.2fx (goal: within 2x) %s\n", ratio,
                ratio <= 2.0 ? "met" : "MISSED");
  }
  // The error_code overload reports a failed removal without throwing, so clean-up can't change
  // the exit status.
  std::error_code error;
  fs::remove_all(Directory(), error);
  return 0;
}
