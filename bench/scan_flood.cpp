// One visitor floods the scan: 10,000 ads and 30 information requests from
// one e-mail address, and 30 requests naming one victim's address, scanned
// and imported on the headless machine with the sender limit of tolvera.conf
// (default 20). Prints what was imported, held and replied, and the time.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "data/layouts.h"
#include "data/line_file.h"
#include "data/record_file.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "pc/headless.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
// For each of two floods, main fills a fresh directory with settings, one validated ad and a mail
// folder built by Flooded from Message, then times scan and import as one figure. The results are
// read back from what the run left on disk: customer records, lines of the pass and held files,
// and .PMW replies. They are printed without being checked against expected values.
std::string Message(const std::string& body) {
  return "From: <web@example.net>\r\nSubject: Form posted\r\n\r\n" + body + "\r\n\x1A";
}

struct Flood {
  const char* what;
  std::string folder;
};

// 10,000 ads from flood@, then 30 requests naming `requester`.
Flood Flooded(const char* what, const std::string& requester) {
  std::string folder = "tolvera" + std::string(121, '\0') + "\r\n";
  for (int n = 1; n <= 10000; ++n) {
    // Each ad has its own name, FLOOD 1 to FLOOD 10000, while the sender stays the same.
    folder += Message("TOLVERA=YES&EMAIL=flood%40example.net&ADNAME=FLOOD+" + std::to_string(n) +
                      "&CATEGORY=BOATS&ADVERTISEMENT=Buy+now");
  }
  for (int n = 1; n <= 30; ++n) folder += Message("TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=" + requester);
  return {what, folder};
}

// Gives the number of records of `length` bytes in the file, which is opened for reading only.
long Count(Disk& disk, const char* name, std::size_t length) {
  RecordFile records(disk, name, length, OpenFor::Reading);
  const long count = records.Count();
  records.Close();
  return count;
}
}  // namespace

int main() {
  const auto pictures = BuiltPictures();
  // Without the built pictures there is no data.bin to copy, so the program ends quietly with
  // status 0.
  if (!pictures) return 0;
  std::printf("%-52s %9s %8s %8s %8s\n", "flood", "ads + requests imported", "held", "replies", "seconds");
  // The two floods differ only in the address the requests name: in the first it has already sent
  // 10,000 ads, in the second it has sent none.
  for (const Flood& flood : {Flooded("10,000 ads, then 30 requests, all EMAIL=flood@", "flood%40example.net"),
                             Flooded("10,000 ads from flood@, 30 requests naming victim@", "victim%40example.net")}) {
    const fs::path dir = ScratchDirectory("tolvera-flood");
    fs::create_directory(dir / "pmail");
    fs::copy_file(*pictures / "data.bin", dir / "data.bin");
    ConfigRecord config;
    config.SetText(ConfigRecord::PegasusPath, (dir / "pmail").string());
    WriteBytes(dir / kConfigFile, config.View());
    // A validated ad whose auto-responder text the requests ask for.
    CustomerRecord ad;
    ad.bytes.fill(' ');
    ad.SetText(CustomerRecord::Validated, "YES");
    // Must be the name that Flooded puts in AUTOFILE, or the requests would ask for a text that no
    // ad has.
    ad.SetText(CustomerRecord::AutoFile, "AD123.TXT");
    WriteBytes(dir / kCustomerFile, ad.View());
    WriteBytes(dir / "AD123.TXT", "Moored in Harbour Bay.\r\n");
    WriteBytes(dir / "pmail" / "tolvera.pmm", flood.folder);

    HeadlessPc machine(dir);
    const auto start = std::chrono::steady_clock::now();
    ScanMailFolder(machine.pc);
    ImportSubmissions(machine.pc);
    const double seconds = Seconds(start);
    long replies = 0;
    // The comparison adds 1 for a .PMW file and 0 for any other, such as the folder itself.
    for (const auto& entry : fs::directory_iterator(dir / "pmail")) replies += entry.path().extension() == ".PMW";
    // The validated ad written before the run is not an import, so 21 records mean 20 imported
    // ads.
    const long ads = Count(machine.pc.disk, kCustomerFile, CustomerRecord::kLength) - 1;
    // The pass file's lines are taken as ads and requests together: 25 lines with 20 ads leave 5
    // requests.
    const long requests = LinesIn(machine.pc.disk, kPass3) - ads;
    std::printf("%-52s %3ld + %3ld %8ld %8ld %8.2f\n", flood.what, ads, requests,
                LinesIn(machine.pc.disk, kHeldSubmissionsFile), replies, seconds);
    fs::remove_all(dir);
  }
  return 0;
}
