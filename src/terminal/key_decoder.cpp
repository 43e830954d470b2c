#include "terminal/key_decoder.h"

#include <ncurses.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "pc/cp437.h"

namespace {

// The PC's codes for one key: alone (and with Shift), with Ctrl, with Alt.
struct ScanCodes {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

enum Base { kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete, kBaseCount };
constexpr ScanCodes kCursorKeys[kBaseCount] = {
    {72, 72, 141, 152}, {80, 80, 145, 160}, {75, 75, 115, 155}, {77, 77, 116, 157}, {71, 71, 119, 151},
    {79, 79, 117, 159}, {73, 73, 132, 153}, {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163},
};

ScanCodes FunctionKey(int n) {  // F1..F12
  if (n <= 10) return {58 + n, 83 + n, 93 + n, 103 + n};
  return {122 + n, 124 + n, 126 + n, 128 + n};
}

enum Modifier { kNone, kShift, kCtrl, kAlt };

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl); Ctrl wins.
Modifier FromParameter(int m) {
  const int bits = m - 1;
  if (bits & 4) return kCtrl;
  if (bits & 2) return kAlt;
  if (bits & 1) return kShift;
  return kNone;
}

int Pick(const ScanCodes& codes, Modifier modifier) {
  switch (modifier) {
    case kShift: return codes.shift;
    case kCtrl: return codes.ctrl;
    case kAlt: return codes.alt;
    default: return codes.plain;
  }
}

Key Extended(int code) { return code == 0 ? Key() : ExtendedKey(code); }

// Alt with a letter or digit gives the key's scan code.
int AltScanCode(int ch) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kRowStart[] = {16, 30, 44};
  const int upper = std::toupper(ch);
  for (int r = 0; r < 3; ++r) {
    const auto at = kRows[r].find(static_cast<char>(upper));
    if (at != std::string_view::npos) return kRowStart[r] + static_cast<int>(at);
  }
  if (ch >= '1' && ch <= '9') return 119 + (ch - '0');
  if (ch == '0') return 129;
  return 0;
}

// A control sequence after ESC: "[" parameters final, or "O" final.
Key DecodeSequence(const std::string& body) {
  const char final = body.back();
  int first = 0, modifier = 1;
  if (body[0] == '[') {
    char* end = nullptr;
    const std::string params = body.substr(1, body.size() - 2);
    first = static_cast<int>(std::strtol(params.c_str(), &end, 10));
    if (*end == ';') modifier = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  }
  const Modifier mod = FromParameter(modifier);
  switch (final) {
    case 'A': return Extended(Pick(kCursorKeys[kUp], mod));
    case 'B': return Extended(Pick(kCursorKeys[kDown], mod));
    case 'C': return Extended(Pick(kCursorKeys[kRight], mod));
    case 'D': return Extended(Pick(kCursorKeys[kLeft], mod));
    case 'H': return Extended(Pick(kCursorKeys[kHome], mod));
    case 'F': return Extended(Pick(kCursorKeys[kEnd], mod));
    case 'P': case 'Q': case 'R': case 'S': return Extended(Pick(FunctionKey(final - 'P' + 1), mod));
    case 'Z': return Extended(15);  // Shift-Tab
    case '~': break;
    default: return {};
  }
  switch (first) {
    case 1: case 7: return Extended(Pick(kCursorKeys[kHome], mod));
    case 4: case 8: return Extended(Pick(kCursorKeys[kEnd], mod));
    case 2: return Extended(Pick(kCursorKeys[kInsert], mod));
    case 3: return Extended(Pick(kCursorKeys[kDelete], mod));
    case 5: return Extended(Pick(kCursorKeys[kPageUp], mod));
    case 6: return Extended(Pick(kCursorKeys[kPageDown], mod));
    case 11: case 12: case 13: case 14: case 15: return Extended(Pick(FunctionKey(first - 10), mod));
    case 17: case 18: case 19: case 20: case 21: return Extended(Pick(FunctionKey(first - 11), mod));
    case 23: case 24: return Extended(Pick(FunctionKey(first - 12), mod));
    default: return {};
  }
}

// Extended keys the terminal database names, such as kUP5 or kDC3: the
// digit is xterm's modifier parameter.
Key DecodeName(const std::string& name) {
  static constexpr struct {
    const char* prefix;
    Base base;
  } kNames[] = {{"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
                {"kEND", kEnd}, {"kPRV", kPageUp}, {"kNXT", kPageDown}, {"kIC", kInsert}, {"kDC", kDelete}};
  for (const auto& entry : kNames) {
    const std::string prefix = entry.prefix;
    if (name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0 &&
        std::isdigit(static_cast<unsigned char>(name.back())))
      return Extended(Pick(kCursorKeys[entry.base], FromParameter(name.back() - '0')));
  }
  return {};
}

Key DecodeKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return Extended(ScanCodeForFunctionKey(code - KEY_F0));
  switch (code) {
    case KEY_UP: case KEY_SR: return Extended(72);
    case KEY_DOWN: case KEY_SF: return Extended(80);
    case KEY_LEFT: case KEY_SLEFT: return Extended(75);
    case KEY_RIGHT: case KEY_SRIGHT: return Extended(77);
    case KEY_HOME: case KEY_SHOME: case KEY_A1: return Extended(71);
    case KEY_END: case KEY_SEND: case KEY_C1: return Extended(79);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return Extended(73);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return Extended(81);
    case KEY_B2: return Extended(76);
    case KEY_IC: case KEY_SIC: return Extended(82);
    case KEY_DC: case KEY_SDC: return Extended(83);
    case KEY_BTAB: return Extended(15);
    case KEY_BACKSPACE: return Key(1, '\b');
    case KEY_ENTER: return Key(1, '\r');
    default: return {};
  }
}

bool IsLetterOrDigit(int value) { return value < 128 && std::isalnum(value); }

}  // namespace

int ScanCodeForFunctionKey(int number) {
  if (number < 1 || number > 60) return 0;
  const int key = (number - 1) % 12 + 1;
  switch ((number - 1) / 12) {
    case 0: return FunctionKey(key).plain;
    case 1: return FunctionKey(key).shift;
    case 2: case 3: return FunctionKey(key).ctrl;  // Ctrl, Ctrl-Shift
    default: return FunctionKey(key).alt;
  }
}

void KeyDecoder::Feed(const RawKey& key, Time now) {
  if (!pending_.empty() && (key.kind != RawKey::kCharacter || now - pendingSince_ > escapeDelay_)) FlushPending();
  if (key.kind == RawKey::kKeyCode) {
    if (Key decoded = DecodeKeyCode(key.value); !decoded.empty()) ready_.push_back(decoded);
    return;
  }
  if (key.kind == RawKey::kNamed) {
    if (Key decoded = DecodeName(key.name); !decoded.empty()) ready_.push_back(decoded);
    return;
  }
  const int ch = key.value;
  if (pending_.empty()) {
    if (ch == 27) {
      pending_ = "\x1b";
      pendingSince_ = now;
    } else {
      Character(ch);
    }
    return;
  }
  if (pending_.size() == 1) {
    if (ch == '[' || ch == 'O') {
      pending_ += static_cast<char>(ch);
    } else if (IsLetterOrDigit(ch)) {
      ready_.push_back(Extended(AltScanCode(ch)));
      pending_.clear();
    } else {
      FlushPending();
      Feed(key, now);
    }
    return;
  }
  pending_ += static_cast<char>(ch);
  const bool final = pending_[1] == 'O' || (ch >= 0x40 && ch <= 0x7E);
  if (final) {
    if (Key decoded = DecodeSequence(pending_.substr(1)); !decoded.empty()) ready_.push_back(decoded);
    pending_.clear();
  } else if (pending_.size() > 16) {
    pending_.clear();  // not a sequence anything sends; dropped
  }
}

Key KeyDecoder::Take(Time now) {
  if (ready_.empty() && !pending_.empty() && now - pendingSince_ >= escapeDelay_) FlushPending();
  if (ready_.empty()) return {};
  Key key = std::move(ready_.front());
  ready_.pop_front();
  return key;
}

void KeyDecoder::FlushPending() {
  const std::string rest = pending_.substr(1);
  pending_.clear();
  // ESC O alone is Alt-O, not the start of a sequence.
  if (rest == "O") {
    ready_.push_back(Extended(AltScanCode('O')));
    return;
  }
  // What came after the ESC was not a key's sequence: ESC and the rest as typed.
  ready_.push_back(Key(1, '\x1b'));
  for (unsigned char ch : rest) Character(ch);
}

void KeyDecoder::Character(int value) {
  if (value == 127) value = 8;  // the Backspace key
  if (value == 0) {
    ready_.push_back(Extended(3));  // Ctrl-@
  } else if (value < 128) {
    ready_.push_back(Key(1, static_cast<char>(value)));
  } else if (const int byte = Cp437FromUnicode(static_cast<char32_t>(value)); byte > 0) {
    ready_.push_back(Key(1, static_cast<char>(byte)));
  }
}
