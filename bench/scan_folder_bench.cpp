// Scans a 400 MB mail folder and compares the time with the least work any
// scan must do: turn the line breaks into CRs in a copy, then look for the
// marker in that copy. Also reports the peak memory, which must not grow
// with the folder.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data/layouts.h"
#include "mailimport/scan_mail_folder.h"
#include "pc/headless.h"
#include "ui/screen_image.h"

namespace fs = std::filesystem;

namespace {
constexpr std::int64_t kFolderBytes = 400LL << 20;
constexpr int kSubmissions = 4000;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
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
}  // namespace

int main() {
  char pattern[] = "/tmp/tolvera-scan-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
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
  std::ofstream(dir / "data.bin", std::ios::binary) << EncodeScreenImage(ScreenImage{});
  WriteFolder(mail / "tolvera.pmm");
  const std::int64_t size = static_cast<std::int64_t>(fs::file_size(mail / "tolvera.pmm"));

  // The unavoidable work, in the same run, from the same page cache.
  const std::string folder = (mail / "tolvera.pmm").string();
  const std::string copy = (dir / "copy").string();
  const std::string baseline = "tr '\\n\\032' '\\r\\r' < '" + folder + "' > '" + copy + "' && LC_ALL=C grep -F -c TOLVERA= '" +
                               copy + "' > /dev/null";
  std::system(baseline.c_str());  // warms the cache
  auto start = std::chrono::steady_clock::now();
  if (std::system(baseline.c_str()) != 0) std::fprintf(stderr, "the baseline found no marker\n");
  const double floor = Seconds(start);
  fs::remove(copy);

  const long before = PeakKilobytes();
  start = std::chrono::steady_clock::now();
  ScanMailFolder(pc);
  const double scan = Seconds(start);
  const long after = PeakKilobytes();

  std::ifstream pass3(dir / "pass.3", std::ios::binary);
  long submissions = 0;
  for (std::string line; std::getline(pass3, line);) ++submissions;

  std::printf("folder: %.0f MB, submissions found: %ld\n", size / 1048576.0, submissions);
  std::printf("baseline (tr + grep): %.3f s\n", floor);
  std::printf("ScanMailFolder:       %.3f s\n", scan);
  std::printf("ratio: %.2f (goal: at most 1.5)\n", scan / floor);
  std::printf("peak memory: %ld kB before the scan, %ld kB after\n", before, after);
  fs::remove_all(dir);
  return 0;
}
