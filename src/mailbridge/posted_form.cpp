/*
 * Checks the body of a posted form and writes it again as one line in a uniform encoding. Each
 * stretch between separators is percent-decoded, brought to UTF-8 by the declared character set
 * and encoded anew. The first fault ends the work and returns an empty line with the reason. For
 * example "n=caf%e9" read as windows-1252 becomes "n=caf%C3%A9"; undeclared, it becomes
 * "n=caf%E9".
 */
#include "mailbridge/posted_form.h"

#include <algorithm>
#include <array>

#include "data/text_rules.h"
#include "mailbridge/pc_form_line.h"
#include "pc/cp437.h"

namespace {
constexpr std::string_view kHex = "0123456789ABCDEF";
constexpr char32_t kReplacement = 0xFFFD;

// The labels that name windows-1252 and UTF-8 to a browser.
constexpr std::array<std::string_view, 17> kWindows1252Labels = {
    "ansi_x3.4-1968", "ascii",        "cp1252",   "cp819",      "csisolatin1",     "ibm819", "iso-8859-1",
    "iso-ir-100",     "iso8859-1",    "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1",     "latin1",
    "us-ascii",       "windows-1252", "x-cp1252"};
constexpr std::array<std::string_view, 3> kUtf8Labels = {"unicode-1-1-utf-8", "utf-8", "utf8"};

// The bytes a name or value stands for; false on a broken escape.
bool Decoded(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] != '%') {
      bytes += text[i];
    } else {
      // A "%" without two hexadecimal digits fails the whole text; otherwise i += 2 and the loop's
      // step pass the escape.
      const int byte = PercentEscapeAt(text, i);
      if (byte < 0) return false;
      bytes += static_cast<char>(byte);
      i += 2;
    }
  }
  return true;
}

// The text of the bytes as UTF-8, or as it came when undeclared.
std::string Utf8Text(std::string_view bytes, FormCharset charset) {
  if (charset == FormCharset::kUndeclared) return std::string(bytes);
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      text += bytes[i++];
      continue;
    }
    if (charset == FormCharset::kWindows1252) {
      const char32_t point = Windows1252CodePoint(byte);
      AppendUtf8(text, point == 0 ? kReplacement : point);
      ++i;
      continue;
    }
    // Reached for every character set but the two handled above, kUnknown included, so those are
    // read as UTF-8.
    char32_t point = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, point);
    if (length == 0) {
      AppendUtf8(text, kReplacement);
      // Only one byte is passed over, so a valid sequence right after a stray byte is still read.
      ++i;
    } else {
      text += bytes.substr(i, length);
      i += length;
    }
  }
  return text;
}

void AppendEncoded(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // An "&" or "=" decoded from inside a value is escaped again here, which keeps it apart from
    // the separators ReadPostedForm copies.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
        c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
}
}  // namespace

FormCharset FormCharsetNamed(std::string_view label) {
  // Case and outer blanks do not count, so " UTF-8 " matches "utf-8".
  const std::string name = Lower(Trim(label));
  if (name.empty()) return FormCharset::kUndeclared;
  if (std::find(kWindows1252Labels.begin(), kWindows1252Labels.end(), name) != kWindows1252Labels.end()) {
    return FormCharset::kWindows1252;
  }
  if (std::find(kUtf8Labels.begin(), kUtf8Labels.end(), name) != kUtf8Labels.end()) return FormCharset::kUtf8;
  return FormCharset::kUnknown;
}

PostedForm ReadPostedForm(std::string_view body, FormCharset charset) {
  if (body.empty()) return {"", "the form arrived empty"};
  // Blanks, controls and raw bytes of 128 and above are refused; a browser sends them as "+" or as
  // escapes.
  if (!std::all_of(body.begin(), body.end(), [](char c) { return c > ' ' && c < 0x7F; })) {
    return {"", "the form holds characters a browser never posts unencoded"};
  }
  PostedForm form;
  std::string bytes;
  // Every "&" and "=" stays where it stands, so the fields, their order and
  // the line as the scan splits it stay the browser's; what lies between is
  // encoded again.
  for (std::size_t start = 0; start <= body.size();) {
    // Without a further separator npos is brought down to the body's size, so the last stretch
    // runs to the end and start = end + 1 ends the loop.
    const std::size_t end = std::min(body.find_first_of("&=", start), body.size());
    if (!Decoded(body.substr(start, end - start), bytes)) return {"", "the form holds a broken percent escape"};
    AppendEncoded(form.line, Utf8Text(bytes, charset));
    if (end < body.size()) form.line += body[end];
    start = end + 1;
  }
  return form;
}
