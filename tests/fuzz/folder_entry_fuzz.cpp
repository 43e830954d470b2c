// The mail bridge's reading of an incoming message, as it files it into the
// folder: whatever the message, an entry is whole lines ended by CR LF and
// then byte 26, with a "<" in its header for the scan to start from and the
// submission as a line of plain ASCII; a message read from a file files as
// the same message in memory does; and an mbox splits into the same
// messages however its bytes are cut up.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/mbox_splitter.h"
#include "mailbridge/mime_message.h"
#include "mailbridge/pc_form_line.h"
#include "pc/disk.h"

namespace {

void CheckEntry(const std::string& entry, std::string_view raw) {
  FUZZ_CHECK(entry.size() >= 3 && entry.back() == '\x1A', "an entry ends with byte 26: " + Shown(raw));
  const std::string_view lines(entry.data(), entry.size() - 1);
  FUZZ_CHECK(lines.ends_with("\r\n"), "the last line is ended: " + Shown(raw));
  bool inHeader = true;
  bool bracket = false;
  bool submission = false;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find("\r\n", start);
    const std::string_view line = lines.substr(start, end - start);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos, "a line break inside a line: " + Shown(raw));
    if (inHeader) {
      bracket = bracket || line.find('<') != std::string_view::npos;
      inHeader = !line.empty();
    } else if (CarriesSubmission(line)) {
      submission = true;
      for (const unsigned char byte : line) {
        FUZZ_CHECK(byte < 128, "a submission line of plain ASCII: " + Shown(line));
      }
    }
    start = end + 2;
  }
  FUZZ_CHECK(!inHeader, "the header ends with an empty line: " + Shown(raw));
  FUZZ_CHECK(bracket, "the header holds a \"<\": " + Shown(raw));
  FUZZ_CHECK(submission, "the entry carries its submission: " + Shown(raw));
}

std::vector<std::string> SplitMbox(std::string_view mbox, const std::vector<std::size_t>& cuts) {
  std::vector<std::string> messages(1);
  MboxSplitter splitter([&](std::string_view bytes) { messages.back() += bytes; }, [&] { messages.emplace_back(); });
  std::size_t at = 0;
  for (const std::size_t cut : cuts) {
    const std::size_t piece = std::min(cut, mbox.size() - at);
    splitter.Feed(mbox.substr(at, piece));
    at += piece;
  }
  splitter.Feed(mbox.substr(at));
  splitter.Finish();
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::vector<std::size_t> cuts;
  for (unsigned n = input.Byte() % 8; n > 0; --n) cuts.push_back(input.Byte());
  const std::string raw(input.Rest());

  const std::optional<std::string> entry = FolderEntry(raw);
  if (entry) CheckEntry(*entry, raw);

  Disk disk(FuzzDirectory());
  const auto file = disk.Create("message");
  file->Append(raw);
  std::string fromFile;
  const bool filed = WriteFolderEntry(MimeMessage::OfFile(*file), [&](std::string_view bytes) { fromFile += bytes; });
  file->Close();
  FUZZ_CHECK(filed == entry.has_value() && (!filed || fromFile == *entry), "from a file as from memory: " + Shown(raw));

  FUZZ_CHECK(SplitMbox(raw, cuts) == SplitMbox(raw, {}), "an mbox in pieces: " + Shown(raw));
  return 0;
}
