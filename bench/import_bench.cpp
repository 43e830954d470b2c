// The import of decoded submissions (pass.3) on the headless machine, timed
// against a plain program that creates the same files with the same bytes
// (each ad file opened, written and closed, customer.dat written at once),
// in the same run: into an empty directory, and into one that already holds
// the ad files of a full customer.dat. The import puts each batch on the
// disk before it goes on; the "synced" ratio is against the plain program
// followed by one sync of the file system.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_passes.h"
#include "pc/headless.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr int kFullDirectory = 32767;
constexpr int kRounds = 3;

// New ads with an ad text of three lines and an auto-responder text of one.
std::string Submissions(int count) {
  std::string lines;
  for (int n = 0; n < count; ++n) {
    lines += "TOLVERA=YES&EMAIL=visitor" + std::to_string(n) + "@example.net&ADNAME=VISITOR " + std::to_string(n) +
             "&CITY=SPRINGFIELD&CATEGORY=BOATS&KEY1=sail&ADVERTISEMENT=";
    for (int word = 0; word < 30; ++word) lines += "fast boat" + std::to_string(word) + " ";
    lines += "&AUTORESPOND=Call after six on weekdays, any time on Sundays.\r\n";
  }
  return lines;
}

fs::path FreshDirectory(bool full) {
  const fs::path dir = ScratchDirectory("tolvera-import");
  // Ad files above the numbers a checksum and a digit give (AD655359), so
  // the import picks the same names either way.
  if (full) {
    for (int n = 0; n < kFullDirectory; ++n) WriteBytes(dir / Numbered("AD", 700000 + n, ".TXT"), "An old ad.\r\n");
  }
  return dir;
}

struct Made {
  std::vector<std::pair<std::string, std::string>> adFiles;  // in the order they were made
  std::string customers;
};

// What the import wrote, to be written again by the plain program.
Made WhatWasMade(const fs::path& dir) {
  Made made;
  made.customers = ReadBytes(dir / kCustomerFile);
  for (std::size_t at = 0; at + CustomerRecord::kLength <= made.customers.size(); at += CustomerRecord::kLength) {
    CustomerRecord record;
    std::copy_n(made.customers.data() + at, CustomerRecord::kLength, record.bytes.data());
    for (const Field field : {CustomerRecord::AdFile, CustomerRecord::AutoFile}) {
      const std::string name = record.Trimmed(field);
      if (!name.empty()) made.adFiles.emplace_back(name, ReadBytes(dir / name));
    }
  }
  return made;
}

void CreatePlainly(const fs::path& dir, const Made& made) {
  const auto create = [&](const std::string& name, const std::string& bytes) {
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  };
  for (const auto& [name, bytes] : made.adFiles) create(name, bytes);
  create(kCustomerFile, made.customers);
}

struct Figures {
  double import = 0;
  double plain = 0;
  double plainSynced = 0;  // the plain program, then one sync of the file system
  std::size_t files = 0;
};

Figures Measure(int submissions, bool full) {
  const std::string pass3 = Submissions(submissions);
  std::vector<double> imports, plains, synced;
  std::size_t files = 0;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path dir = FreshDirectory(full);
    const fs::path plain = FreshDirectory(full);
    WriteBytes(dir / kPass3, pass3);
    // The import works only with a mail directory set (for its replies).
    ConfigRecord config;
    config.bytes.fill(' ');
    config.SetText(ConfigRecord::PegasusPath, dir.string());
    WriteBytes(dir / kConfigFile, config.View());
    // What was there before is on the disk already, as old ad files are.
    SyncFileSystem(dir);
    HeadlessPc machine(dir);
    auto start = std::chrono::steady_clock::now();
    ImportSubmissions(machine.pc);
    imports.push_back(Seconds(start));

    const Made made = WhatWasMade(dir);
    files = made.adFiles.size();
    if (static_cast<int>(made.customers.size()) != submissions * static_cast<int>(CustomerRecord::kLength)) std::exit(1);
    SyncFileSystem(dir);
    start = std::chrono::steady_clock::now();
    CreatePlainly(plain, made);
    plains.push_back(Seconds(start));
    SyncFileSystem(plain);
    synced.push_back(Seconds(start));
    fs::remove_all(dir);
    fs::remove_all(plain);
  }
  return {Median(imports), Median(plains), Median(synced), files};
}
}  // namespace

int main() {
  struct Case {
    int submissions;
    bool full;
  };
  double worst = 0;
  std::printf("%-50s %9s %9s %9s %7s %7s %9s\n", "case", "import s", "plain s", "+sync s", "ratio", "synced", "us/sub");
  for (const Case c : {Case{400, false}, Case{4000, false}, Case{10000, false}, Case{400, true}, Case{4000, true}}) {
    const Figures f = Measure(c.submissions, c.full);
    const std::string name = std::to_string(c.submissions) + " submissions (" + std::to_string(f.files) + " files), " +
                             (c.full ? "32,767 files there" : "empty directory");
    const double ratio = f.import / f.plain;
    if (c.submissions == 10000) worst = ratio;
    std::printf("%-50s %9.3f %9.3f %9.3f %7.2f %7.2f %9.1f\n", name.c_str(), f.import, f.plain, f.plainSynced, ratio,
                f.import / f.plainSynced, 1e6 * f.import / c.submissions);
  }
  std::printf("ratio import / plain creation, 10,000 submissions: %.2f (goal: at most 3) %s\n", worst,
              worst <= 3.0 ? "met" : "MISSED");
  return 0;
}
