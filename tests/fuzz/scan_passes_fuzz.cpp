// The folder scan's passes against a model that holds everything in memory:
// the folder's bytes go through the copy to pass.1, the selection of marked
// lines to pass.2 and the decoding to pass.3, in blocks as small as the
// passes allow, so that lines and markers cross block ends.
#include <cstdint>
#include <string>
#include <vector>

#include "data/submission_markers.h"
#include "fuzz/fuzz_support.h"
#include "mailimport/form_line.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "pc/headless.h"

namespace {

std::string ModelPass1(std::string_view folder) {
  const std::size_t open = folder.find('<');
  if (open == std::string_view::npos) return "";
  std::string pass1 = "\n\r\n";
  for (const char byte : folder.substr(open)) pass1 += byte == '\n' || byte == '\x1A' ? '\r' : byte;
  return pass1;
}

// Lines end at a CR; an LF right after it belongs to the line end. A last
// line without its CR counts when it holds anything.
std::vector<std::string> ModelLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      line += bytes[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool HoldsMarker(std::string_view line) {
  for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker}) {
    if (line.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return "";
  FILE* in = std::fopen(file.c_str(), "rb");
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
  FILE* out = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned choice = input.Byte();
  const std::size_t block = choice == 255 ? kScanBlock : kSmallestScanBlock + choice;
  const std::string folder(input.Rest());

  const std::filesystem::path& dir = FuzzDirectory();
  for (const char* work : {kPass1, kPass2, kPass3}) std::filesystem::remove(dir / work);
  Write(dir / "tolvera.pmm", folder);
  HeadlessPc machine(dir);
  Pc& pc = machine.pc;

  ProgressBar bar(static_cast<std::int64_t>(folder.size()));
  CopyFolderToPass1(pc, "tolvera.pmm", static_cast<std::int64_t>(folder.size()), bar, block);
  const std::string pass1 = ModelPass1(folder);
  FUZZ_CHECK(ReadAll(dir / kPass1) == pass1, "pass.1 of " + Shown(folder));

  SelectSubmissionLines(pc.disk, kPass1, kPass2, block);
  std::string pass2;
  std::string pass3;
  for (const std::string& line : ModelLines(pass1)) {
    if (!HoldsMarker(line)) continue;
    pass2 += line + "\r\n";
    pass3 += DecodeFormLine(line) + "\r\n";
  }
  FUZZ_CHECK(ReadAll(dir / kPass2) == pass2,
             "pass.2 of " + Shown(folder) + "\n  is " + Shown(ReadAll(dir / kPass2)) + "\n  not " + Shown(pass2));

  DecodeSubmissionLines(pc.disk, kPass2, kPass3);
  FUZZ_CHECK(ReadAll(dir / kPass3) == pass3, "pass.3 of " + Shown(folder));
  FUZZ_CHECK(std::filesystem::exists(dir / kPass3) == !pass3.empty(), "pass.3 comes with its first line");
  return 0;
}
