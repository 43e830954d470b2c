/*
 * Finds submission lines and rewrites their characters of 128 and above as percent escapes of code
 * page 437. PcFormLine cuts a line into text, high bytes and references, decides once for the
 * whole line whether its high bytes are UTF-8 or windows-1252, and then writes the pieces out in
 * order. The marker and continuation tests are separate, for callers that gather a wrapped line
 * before converting it.
 */
#include "mailbridge/pc_form_line.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/submission_markers.h"
#include "pc/cp437.h"

namespace {
constexpr std::string_view kHex = "0123456789ABCDEF";

// Windows-1252 where it differs from Latin-1 (bytes 128-159); 0 where it
// has no character.
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A percent-escaped "&#NNN;" at `at`: its code point and length, or 0.
struct Reference {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// The "&", "#" and ";" must be percent-escaped, the digits plain. "%26%23945%3B" has its digits at
// 6 to 8 and the ";" at 9, giving code point 945 and length 12.
Reference ReferenceAt(std::string_view line, std::size_t at) {
  if (PercentEscapeAt(line, at) != '&' || PercentEscapeAt(line, at + 3) != '#') return {};
  std::size_t i = at + 6;
  char32_t value = 0;
  std::size_t digits = 0;
  // Eight digits at most keep the value within 32 bits. A ninth would stand where the ";" is
  // expected, so the reference is refused.
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 8; ++i, ++digits) {
    value = value * 10 + static_cast<char32_t>(line[i] - '0');
  }
  if (digits == 0 || PercentEscapeAt(line, i) != ';') return {};
  // A browser writes references only for what its character set lacks, never
  // for ASCII: those were typed as they stand.
  if (value < 0x80 || value > 0x10FFFF) return {};
  return {value, i + 3 - at};
}

// One piece of the line: text kept as it stands, a byte of 128 and above,
// or a reference.
struct Piece {
  enum Kind { kText, kHighByte, kReference } kind;
  std::string_view text;  // kText
  unsigned char byte = 0;  // kHighByte
  char32_t codePoint = 0;  // kReference
};

// Escapes below 0x80 stay text, undecoded: a "%26" turned into "&" would split a field. The
// pieces' text points into `line`, which must outlive them.
std::vector<Piece> Pieces(std::string_view line) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < line.size();) {
    const int escaped = PercentEscapeAt(line, i);
    if (escaped >= 0x80) {
      pieces.push_back({Piece::kHighByte, {}, static_cast<unsigned char>(escaped)});
      i += 3;
    } else if (const Reference reference = ReferenceAt(line, i); reference.length) {
      pieces.push_back({Piece::kReference, {}, 0, reference.codePoint});
      i += reference.length;
    } else if (static_cast<unsigned char>(line[i]) >= 0x80) {
      pieces.push_back({Piece::kHighByte, {}, static_cast<unsigned char>(line[i])});
      ++i;
    } else {
      const std::size_t length = escaped >= 0 ? 3 : 1;
      if (!pieces.empty() && pieces.back().kind == Piece::kText) {
        // The last text piece ends just where this one starts, so its view can simply be made
        // longer.
        pieces.back().text = {pieces.back().text.data(), pieces.back().text.size() + length};
      } else {
        pieces.push_back({Piece::kText, line.substr(i, length)});
      }
      i += length;
    }
  }
  return pieces;
}

// The code points of a run of bytes read as UTF-8; empty when it is not
// valid.
std::vector<char32_t> Utf8CodePoints(const std::vector<unsigned char>& bytes) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t point = 0;
    const std::size_t length =
        Utf8SequenceAt(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), i, point);
    // Empty stands for invalid, but an empty run gives it too, so callers look at the run first.
    if (length == 0) return {};
    points.push_back(point);
    i += length;
  }
  return points;
}

void AppendPc(std::string& out, char32_t codePoint) {
  // Code point 0 marks a windows-1252 byte without a character, and it ends as "?".
  const int byte = codePoint == 0 ? -1 : Cp437FromUnicode(codePoint);
  if (byte < 0) {
    out += '?';
    return;
  }
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The runs of high bytes, each between two other pieces.
template <typename Visit>
void ForEachRun(const std::vector<Piece>& pieces, Visit visit) {
  for (std::size_t i = 0; i < pieces.size();) {
    if (pieces[i].kind != Piece::kHighByte) {
      // Other pieces are visited too, with no bytes, so the visits cover the line in order.
      visit(i, i + 1, std::vector<unsigned char>{});
      ++i;
      continue;
    }
    std::vector<unsigned char> bytes;
    std::size_t end = i;
    for (; end < pieces.size() && pieces[end].kind == Piece::kHighByte; ++end) bytes.push_back(pieces[end].byte);
    visit(i, end, bytes);
    i = end;
  }
}
}  // namespace

int PercentEscapeAt(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '%') return -1;
  const int high = HexValue(text[at + 1]);
  const int low = HexValue(text[at + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::size_t FirstMarker(std::string_view text) {
  std::size_t first = std::string_view::npos;
  for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker}) {
    // npos is the largest value, so a marker that is missing never wins the minimum.
    first = std::min(first, text.find(marker));
  }
  return first;
}

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& point) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  // Read before any length check, so `at` must lie inside `bytes`. `point` may be changed even
  // when the result is 0.
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  // Keeps the lead's payload bits, five, four or three of them. For C3 A9 that is 3, then 3 * 64 +
  // 41 = 233, U+00E9.
  point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(k) & 0x3F);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

char32_t Windows1252CodePoint(unsigned char byte) {
  return byte >= 0xA0 || byte < 0x80 ? byte : kWindows1252[byte - 0x80];
}

bool CarriesSubmission(std::string_view line) {
  // For a line of blanks npos + 1 wraps to 0, which leaves it empty.
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker}) {
    const auto at = line.find(marker);
    if (at != std::string_view::npos && at + marker.size() < line.size()) return true;
  }
  return false;
}

// Two passes, because one invalid run makes the whole line windows-1252. "caf%C3%A9" is valid
// UTF-8 and "caf%E9" is not, yet both give U+00E9 and come out as "caf%82". Escaped and raw high
// bytes side by side form one run.
std::string PcFormLine(std::string_view line) {
  const std::vector<Piece> pieces = Pieces(line);
  bool utf8 = true;
  ForEachRun(pieces, [&](std::size_t, std::size_t, const std::vector<unsigned char>& bytes) {
    if (!bytes.empty() && Utf8CodePoints(bytes).empty()) utf8 = false;
  });
  std::string out;
  out.reserve(line.size());
  ForEachRun(pieces, [&](std::size_t first, std::size_t, const std::vector<unsigned char>& bytes) {
    const Piece& piece = pieces[first];
    if (piece.kind == Piece::kText) {
      out += piece.text;
    } else if (piece.kind == Piece::kReference) {
      AppendPc(out, piece.codePoint);
    } else if (utf8) {
      for (const char32_t point : Utf8CodePoints(bytes)) AppendPc(out, point);
    } else {
      for (const unsigned char byte : bytes) AppendPc(out, Windows1252CodePoint(byte));
    }
  });
  return out;
}

// A blank inside `next` or a raw byte of 128 and above fails the test, since encoded text has
// neither.
bool ContinuesFormLine(std::string_view previous, std::string_view next) {
  next = next.substr(0, next.find_last_not_of(' ') + 1);
  if (previous.size() < kShortestWrappedLine || next.empty() || CarriesSubmission(next)) return false;
  return std::all_of(next.begin(), next.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("%+&=*-._~!'()@/").find(c) != std::string_view::npos;
  });
}
