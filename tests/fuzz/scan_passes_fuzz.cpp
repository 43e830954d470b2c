// The folder scan's passes against a model that holds everything in memory:
// the folder's bytes go through the copy to pass.1, the selection of marked
// lines to pass.2 and the decoding to pass.3, in blocks as small as the
// passes allow, so that lines and markers cross block ends.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/submission_markers.h"
#include "fuzz/fuzz_support.h"
#include "mailimport/form_line.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "pc/headless.h"

namespace {

std::string ModelPass1(std::string_view folder) {
  const std::size_t open = folder.find('<');
  if (open == std::string_view::npos) return "";
  std::string pass1 = "\n\r\n";
  for (const char byte : folder.substr(open)) pass1 += byte == '\n' || byte == '\x1A' ? '\r' : byte;
  return pass1;
}

bool HoldsMarker(std::string_view line) {
  for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker}) {
    if (line.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned choice = input.Byte();
  const std::size_t block = choice == 255 ? kScanBlock : kSmallestScanBlock + choice;
  const std::string folder(input.Rest());

  const std::filesystem::path& dir = FuzzDirectory();
  for (const char* work : {kPass1, kPass2, kPass3, kPass5, kPass6}) std::filesystem::remove(dir / work);
  WriteWholeFile(dir / "tolvera.pmm", folder);
  // One machine for the whole run: setting one up costs more than a scan.
  static HeadlessPc machine(dir);
  Pc& pc = machine.pc;

  ProgressBar bar(static_cast<std::int64_t>(folder.size()));
  CopyFolderToPass1(pc, "tolvera.pmm", static_cast<std::int64_t>(folder.size()), bar, block);
  const std::string pass1 = ModelPass1(folder);
  FUZZ_CHECK(ReadWholeFile(dir / kPass1) == pass1, "pass.1 of " + Shown(folder));

  SelectSubmissionLines(pc.disk, kPass1, kPass2, block);
  std::string pass2;
  std::string pass3;
  for (const std::string& line : CrLines(pass1)) {
    if (!HoldsMarker(line)) continue;
    pass2 += line + "\r\n";
    pass3 += DecodeFormLine(line) + "\r\n";
  }
  FUZZ_CHECK(ReadWholeFile(dir / kPass2) == pass2,
             "pass.2 of " + Shown(folder) + "\n  is " + Shown(ReadWholeFile(dir / kPass2)) + "\n  not " + Shown(pass2));

  // Room for everything: every line is decoded into pass.3.
  const long all = std::numeric_limits<long>::max();
  SortSubmissionLines(pc.disk, kPass2,
                      {.senderLimit = std::numeric_limits<int>::max(), .ads = all, .subscriptions = all});
  FUZZ_CHECK(ReadWholeFile(dir / kPass3) == pass3, "pass.3 of " + Shown(folder));
  FUZZ_CHECK(std::filesystem::exists(dir / kPass3) == !pass3.empty(), "pass.3 comes with its first line");
  return 0;
}
