// Form-line decoding and value lookup. The lookup is checked against a
// plain model of its rule, and a value encoded the way a browser posts a
// form comes back from the decoded line as typed: whatever it holds, it
// neither ends early nor reads as another field or a marker.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "data/submission_markers.h"
#include "fuzz/fuzz_support.h"
#include "mailimport/form_line.h"

namespace {

std::string WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// Where the value after the first `key` that more text follows begins.
std::size_t ModelValueStart(const std::string& text, std::string_view key) {
  if (key.empty()) return std::string::npos;
  for (std::size_t at = 0; at + key.size() < text.size(); ++at) {
    if (text.compare(at, key.size(), key) == 0) return at + key.size();
  }
  return std::string::npos;
}

std::string ModelValue(std::string_view line, std::string_view key) {
  const std::string text = WithoutTrailingBlanks(line);
  const std::size_t start = ModelValueStart(text, key);
  if (start == std::string::npos) return "";
  std::string value;
  for (std::size_t i = start; i < text.size() && text[i] != '&'; ++i) {
    value += text[i] == kTypedAmpersand ? '&' : text[i] == kTypedEquals ? '=' : text[i];
  }
  return value;
}

// application/x-www-form-urlencoded, as browsers write it.
std::string BrowserEncoded(std::string_view value) {
  std::string encoded;
  for (const unsigned char byte : value) {
    if (std::isalnum(byte) || byte == '*' || byte == '-' || byte == '.' || byte == '_') {
      encoded += static_cast<char>(byte);
    } else if (byte == ' ') {
      encoded += '+';
    } else {
      const char* hex = "0123456789ABCDEF";
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
    }
  }
  return encoded;
}

// A typed value as the import stores it: line breaks and byte 2 become
// blanks, byte 1 goes.
std::string AsImported(std::string_view value) {
  std::string imported;
  for (const char byte : value) {
    if (byte == '\x01') continue;
    imported += byte == '\r' || byte == '\n' || byte == '\x02' ? ' ' : byte;
  }
  return imported;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string key(input.Until('\0'));
  const std::string line(input.Rest());

  const std::string decoded = DecodeFormLine(line);
  // The scan's lines hold no line break of their own; an escaped one is a blank.
  if (line.find_first_of("\r\n") == std::string::npos) {
    FUZZ_CHECK(decoded.find_first_of("\r\n") == std::string::npos, "a decoded line stays one line: " + Shown(line));
  }
  FUZZ_CHECK(std::count(decoded.begin(), decoded.end(), kTypedAmpersand) <= static_cast<long>(line.size() / 3),
             "a typed & only comes from an escape: " + Shown(line));
  if (line.find_first_of(std::string("%+\x01\x02", 4)) == std::string::npos) {
    FUZZ_CHECK(decoded == WithoutTrailingBlanks(line), "plain text decodes as itself: " + Shown(line));
  }
  for (const std::string_view text : {std::string_view(line), std::string_view(decoded)}) {
    FUZZ_CHECK(FindFormValue(text, key) == ModelValue(text, key), "value of " + Shown(key) + " in " + Shown(text));
    for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker}) {
      FUZZ_CHECK(
          IsSubmission(text, marker) == (ModelValueStart(WithoutTrailingBlanks(text), marker) != std::string::npos),
          Shown(marker) + " in " + Shown(text));
    }
  }

  // The rest of the input as a value typed into a form field.
  const std::string posted = "TOLVERA=YES&EMAIL=" + BrowserEncoded(line) + "&KEY1=x";
  const std::string form = DecodeFormLine(posted);
  FUZZ_CHECK(FindFormValue(form, "EMAIL=") == AsImported(line), "typed value " + Shown(line));
  FUZZ_CHECK(FindFormValue(form, "KEY1=") == "x", "the field after it: " + Shown(line));
  FUZZ_CHECK(IsSubmission(form, kAdMarker), "still an ad");
  FUZZ_CHECK(!IsSubmission(form, kSubscriptionMarker) && !IsSubmission(form, kInformationMarker),
             "a typed marker makes no submission: " + Shown(line));
  return 0;
}
