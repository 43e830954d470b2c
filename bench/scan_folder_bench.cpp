// The whole menu entry Scan MSG Base & Import Data over a 400 MB mail folder
// holding 4,000 submissions, timed against the least work any scan must do
// in the same run: a copy of the folder, and a count of the marker in it
// (cp, then LC_ALL=C grep -F -c TOLVERA= on the original). The entry also
// replaces the folder, and deleting a file of 400 MB is no small part of it,
// so the scan alone is also set against that anchor plus an rm of a copy of
// the folder on the disk. Also reports the peak memory, which must not grow
// with the folder.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "pc/headless.h"
#include "ui/screen_image.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr std::int64_t kFolderBytes = 400LL << 20;
constexpr int kSubmissions = 4000;
constexpr int kRounds = 3;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Messages as the mail client files them: headers, a greeting, the form
// line of every so many messages, a signature, byte 26; CR LF and LF mixed.
void WriteFolder(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "tolvera" << std::string(121, '\0') << "\r\n";
  std::mt19937 random(1);
  const std::int64_t messageBytes = 1200;
  const std::int64_t messages = kFolderBytes / messageBytes;
  const std::int64_t every = messages / kSubmissions;
  std::string message;
  std::int64_t written = 130;
  for (std::int64_t n = 0; written < kFolderBytes; ++n) {
    const char* end = n % 2 ? "\n" : "\r\n";
    message.clear();
    message += "Received: from mail.example.net by tolvera.example;" + std::string(end);
    message += "From: \"Visitor " + std::to_string(n) + "\" <visitor" + std::to_string(n) + "@example.net>" + end;
    message += "To: ads@tolvera.example" + std::string(end) + "Subject: Web form" + end + end;
    if (n % every == 0) {
      message += "TOLVERA=YES&EMAIL=v" + std::to_string(n) + "%40example.net&ADNAME=VISITOR+" + std::to_string(n) +
                 "&CATEGORY=BOATS&ADVERTISEMENT=A+fast+boat%2C+call+evenings." + end;
    }
    while (static_cast<std::int64_t>(message.size()) < messageBytes - 80) {
      std::string line = "Some words of the message body, line " + std::to_string(random() % 1000);
      line.resize(70, '.');
      message += line + end;
    }
    message += "\x1A";
    out << message;
    written += static_cast<std::int64_t>(message.size());
  }
}

struct Round {
  double floor = 0;
  double removal = 0;  // rm of a copy of the folder that is on the disk
  double entry = 0;
  double scan = 0;
  long submissions = 0;
  std::int64_t size = 0;
};

Round Measure() {
  const fs::path dir = ScratchDirectory("tolvera-scan-bench");
  const fs::path mail = dir / "pmail";
  fs::create_directory(mail);
  HeadlessPc machine(dir);
  Pc& pc = machine.pc;
  ConfigRecord config;
  config.bytes.fill(' ');
  config.SetText(ConfigRecord::PegasusPath, mail.string());
  {
    RecordFile file(pc.disk, kConfigFile, ConfigRecord::kLength);
    file.Write(1, config);
    file.Close();
  }
  WriteBytes(dir / "data.bin", EncodeScreenImage(ScreenImage{}));
  WriteFolder(mail / "tolvera.pmm");
  Round round;
  round.size = static_cast<std::int64_t>(fs::file_size(mail / "tolvera.pmm"));
  // The folder in the page cache and nothing left to write back, for both.
  if (std::system("sync") != 0) std::exit(1);

  const std::string folder = (mail / "tolvera.pmm").string();
  const std::string copy = (dir / "copy").string();
  const std::string floor = "cp '" + folder + "' '" + copy + "' && LC_ALL=C grep -F -c TOLVERA= '" + folder + "' > /dev/null";
  auto start = std::chrono::steady_clock::now();
  if (std::system(floor.c_str()) != 0) std::fprintf(stderr, "the baseline found no marker\n");
  round.floor = Seconds(start);
  if (std::system("sync") != 0) std::exit(1);
  start = std::chrono::steady_clock::now();
  fs::remove(copy);
  round.removal = Seconds(start);
  if (std::system("sync") != 0) std::exit(1);

  start = std::chrono::steady_clock::now();
  ScanMailFolder(pc);
  round.scan = Seconds(start);
  ImportSubmissions(pc);
  round.entry = Seconds(start);

  std::ifstream pass3(dir / "pass.3", std::ios::binary);
  for (std::string line; std::getline(pass3, line);) ++round.submissions;
  fs::remove_all(dir);
  return round;
}
}  // namespace

int main() {
  const long before = PeakKilobytes();
  std::vector<double> floors, removals, entries, scans, ratios, scanRatios;
  Round last;
  for (int n = 0; n < kRounds; ++n) {
    last = Measure();
    floors.push_back(last.floor);
    removals.push_back(last.removal);
    scanRatios.push_back(last.scan / (last.floor + last.removal));
    entries.push_back(last.entry);
    scans.push_back(last.scan);
    ratios.push_back(last.entry / last.floor);
    std::printf("round %d: scan and import %.3f s (scan %.3f s), cp + grep %.3f s, rm %.3f s, ratio %.2f\n", n + 1,
                last.entry, last.scan, last.floor, last.removal, ratios.back());
  }
  const long after = PeakKilobytes();
  const double ratio = Median(ratios);
  std::printf("folder: %.0f MB, submissions found: %ld\n", static_cast<double>(last.size) / 1048576.0, last.submissions);
  std::printf("cp + grep -c:           %.3f s (median of %d)\n", Median(floors), kRounds);
  std::printf("scan and import:        %.3f s (median of %d), the scan alone %.3f s\n", Median(entries), kRounds,
              Median(scans));
  std::printf("rm of the folder:       %.3f s (median of %d)\n", Median(removals), kRounds);
  std::printf("ratio: %.2f, the median of the rounds' (goal: at most 1.5) %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
  std::printf("the scan alone against cp + grep + rm: %.2f, the median of the rounds'\n", Median(scanRatios));
  std::printf("peak memory: %ld kB before the first round, %ld kB after the last\n", before, after);
  return 0;
}
