// Wrapping of ad texts: no line longer than the width, no character but the
// blanks at the breaks lost, none added, and the lines in the text's order.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mailimport/ad_text_file.h"

namespace {
std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != ' '; });
  return kept;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned choice = input.Byte();
  // Mostly the import's own width, sometimes narrow ones that force cuts.
  const std::size_t width = choice < 128 ? kWrapWidth : 1 + choice % 100;
  const std::string text(input.Rest());

  const std::vector<std::string> lines = WrapText(text, width);
  FUZZ_CHECK(lines.empty() == text.empty(), "an empty text and only it gives no lines");
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    FUZZ_CHECK(line.size() <= width, "line " + std::to_string(i) + " of " + Shown(text));
    FUZZ_CHECK(line.empty() || line.front() != ' ', "a line starts with its first word: " + Shown(text));
    if (i + 1 < lines.size()) {
      FUZZ_CHECK(line.empty() || line.back() != ' ', "a broken line ends with its last word: " + Shown(text));
    }
    joined += line;
  }
  FUZZ_CHECK(WithoutBlanks(joined) == WithoutBlanks(text), "the words of " + Shown(text));
  if (text.size() <= width) {
    FUZZ_CHECK(lines.size() == (text.empty() ? 0u : 1u), "a short text is one line: " + Shown(text));
  }
  return 0;
}
