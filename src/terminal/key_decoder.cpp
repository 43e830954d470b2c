#include "terminal/key_decoder.h"

#include <ncurses.h>

#include <algorithm>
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
// clang-format off
constexpr ScanCodes kCursorKeys[kBaseCount] = {
    {scan::kUp, scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {scan::kDown, scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {scan::kLeft, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {scan::kRight, scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {scan::kHome, scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {scan::kEnd, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {scan::kPageUp, scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp},
    {scan::kPageDown, scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown},
    {scan::kInsert, scan::kInsert, scan::kCtrlInsert, scan::kAltInsert},
    {scan::kDelete, scan::kDelete, scan::kCtrlDelete, scan::kAltDelete},
};

constexpr ScanCodes kFunctionKeys[12] = {
    {scan::kF1, scan::kShiftF1, scan::kCtrlF1, scan::kAltF1},     {scan::kF2, scan::kShiftF2, scan::kCtrlF2, scan::kAltF2},
    {scan::kF3, scan::kShiftF3, scan::kCtrlF3, scan::kAltF3},     {scan::kF4, scan::kShiftF4, scan::kCtrlF4, scan::kAltF4},
    {scan::kF5, scan::kShiftF5, scan::kCtrlF5, scan::kAltF5},     {scan::kF6, scan::kShiftF6, scan::kCtrlF6, scan::kAltF6},
    {scan::kF7, scan::kShiftF7, scan::kCtrlF7, scan::kAltF7},     {scan::kF8, scan::kShiftF8, scan::kCtrlF8, scan::kAltF8},
    {scan::kF9, scan::kShiftF9, scan::kCtrlF9, scan::kAltF9},     {scan::kF10, scan::kShiftF10, scan::kCtrlF10, scan::kAltF10},
    {scan::kF11, scan::kShiftF11, scan::kCtrlF11, scan::kAltF11}, {scan::kF12, scan::kShiftF12, scan::kCtrlF12, scan::kAltF12},
};
// clang-format on

// F1..F12
const ScanCodes& FunctionKey(int n) {
  return kFunctionKeys[n - 1];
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
  // clang-format off
  static constexpr int kLetters[26] = {
      scan::kAltA, scan::kAltB, scan::kAltC, scan::kAltD, scan::kAltE, scan::kAltF, scan::kAltG, scan::kAltH,
      scan::kAltI, scan::kAltJ, scan::kAltK, scan::kAltL, scan::kAltM, scan::kAltN, scan::kAltO, scan::kAltP,
      scan::kAltQ, scan::kAltR, scan::kAltS, scan::kAltT, scan::kAltU, scan::kAltV, scan::kAltW, scan::kAltX,
      scan::kAltY, scan::kAltZ};
  static constexpr int kDigits[10] = {scan::kAlt0, scan::kAlt1, scan::kAlt2, scan::kAlt3, scan::kAlt4,
                                      scan::kAlt5, scan::kAlt6, scan::kAlt7, scan::kAlt8, scan::kAlt9};
  // clang-format on
  const int upper = std::toupper(ch);
  if (upper >= 'A' && upper <= 'Z') return kLetters[upper - 'A'];
  if (ch >= '0' && ch <= '9') return kDigits[ch - '0'];
  return 0;
}

// A key by the final byte of its CSI or SS3 sequence and, for "~", its
// first parameter; `modifier` is xterm's modifier parameter.
DecodedKey KeyForFinal(char final, int first, int modifier) {
  // xterm's parameter is 1 + the modifier bits; only Shift, Alt and Ctrl
  // mean anything here, and a number out of its range means none.
  if (modifier < 1 || modifier > 16) modifier = 1;
  const Modifier mod = FromParameter(modifier);
  const int bits = (modifier - 1) & (DecodedKey::kShift | DecodedKey::kAlt | DecodedKey::kCtrl);
  const auto key = [&](Base base) { return DecodedKey{Extended(Pick(kCursorKeys[base], mod)), bits}; };
  const auto function = [&](int n) { return DecodedKey{Extended(Pick(FunctionKey(n), mod)), bits}; };
  // clang-format off
  switch (final) {
    case 'A': return key(kUp);
    case 'B': return key(kDown);
    case 'C': return key(kRight);
    case 'D': return key(kLeft);
    case 'H': return key(kHome);
    case 'F': return key(kEnd);
    case 'E': return {Extended(scan::kKeypad5), bits};
    case 'P': case 'Q': case 'R': case 'S': return function(final - 'P' + 1);
    case 'Z': return {Extended(scan::kShiftTab), DecodedKey::kShift};
    case '~': break;
    default: return {};
  }
  switch (first) {
    case 1: case 7: return key(kHome);  // 1 is also Find, the Home of VT220 keyboards
    case 4: case 8: return key(kEnd);   // 4 is also Select, their End
    case 2: return key(kInsert);
    case 3: return key(kDelete);
    case 5: return key(kPageUp);
    case 6: return key(kPageDown);
    case 11: case 12: case 13: case 14: case 15: return function(first - 10);
    case 17: case 18: case 19: case 20: case 21: return function(first - 11);
    case 23: case 24: return function(first - 12);
    default: return {};
  }
  // clang-format on
}

// A device status report's answer, "[0n": no key. The terminal device asks
// for one behind a lone ESC; the answer's ESC then ends the lone one's wait.
bool IsStatusReport(std::string_view body) {
  return body.back() == 'n';
}

// CSI as xterm and its kin send keys: "[" parameters final, the parameters
// a number and optionally ";" xterm's modifier parameter. An empty key for
// anything else, such as a terminal's answer (DA's "[?62;4c", DSR's "[0n").
DecodedKey ParseCsi(std::string_view body) {
  if (IsStatusReport(body)) return {};
  const std::string params(body.substr(1, body.size() - 2));
  if (!params.empty() && !std::isdigit(static_cast<unsigned char>(params[0]))) return {};
  char* end = nullptr;
  const int first = static_cast<int>(std::strtol(params.c_str(), &end, 10));
  int modifier = 1;
  if (*end == ';') modifier = static_cast<int>(std::strtol(end + 1, &end, 10));
  if (*end != '\0') return {};
  return KeyForFinal(body.back(), first, modifier);
}

// SS3: "O" final, an old xterm's modifier digit perhaps between; the
// numeric keypad in its application mode types its characters.
DecodedKey ParseSs3(std::string_view body) {
  const char final = body.back();
  static constexpr std::string_view kKeypad = "pqrstuvwxyMjkmno";
  static constexpr std::string_view kTyped = "0123456789\r*+-./";
  if (const auto at = kKeypad.find(final); at != std::string_view::npos) return {Key(1, kTyped[at]), 0};
  return KeyForFinal(final, 0, body.size() == 3 ? body[1] - '0' : 1);
}

// The button code of a mouse report: a press, a release, a wheel notch;
// nothing for motion and sideways wheels, which the PC never had.
std::optional<MouseEvent> MouseEventForButton(int code, bool released, int column, int row) {
  if (column < 1 || row < 1) return std::nullopt;
  MouseEvent event{MouseEvent::kPress, code & 3, column, row};
  if (code & 64) {
    if (code & 2) return std::nullopt;
    event.kind = code & 1 ? MouseEvent::kWheelDown : MouseEvent::kWheelUp;
    return event;
  }
  if (code & 32) return std::nullopt;
  if (event.button == 3) {  // the old reports do not say which button went up
    event.button = -1;
    released = true;
  }
  if (released) event.kind = MouseEvent::kRelease;
  return event;
}

// "[<" button ";" column ";" row, then M for a press or m for a release.
std::optional<MouseEvent> ParseSgrMouse(std::string_view body) {
  if (body.size() < 7 || body.compare(0, 2, "[<") != 0 || (body.back() != 'M' && body.back() != 'm')) return std::nullopt;
  int values[3] = {0, 0, 0};
  std::size_t at = 2;
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = body.find_first_not_of("0123456789", at);
    if (end == at || end == std::string_view::npos || body[end] != (i < 2 ? ';' : body.back())) return std::nullopt;
    values[i] = std::atoi(std::string(body.substr(at, end - at)).c_str());
    at = end + 1;
  }
  if (at != body.size()) return std::nullopt;
  return MouseEventForButton(values[0], body.back() == 'm', values[1], values[2]);
}

// Extended keys the terminal database names, such as kUP5 or kDC3: the
// digit is xterm's modifier parameter, none is Shift.
Key KeyForTerminfoName(std::string_view name) {
  static constexpr struct {
    std::string_view prefix;
    Base base;
  } kNames[] = {{"kUP", kUp},   {"kDN", kDown},    {"kLFT", kLeft},     {"kRIT", kRight}, {"kHOM", kHome},
                {"kEND", kEnd}, {"kPRV", kPageUp}, {"kNXT", kPageDown}, {"kIC", kInsert}, {"kDC", kDelete}};
  for (const auto& entry : kNames) {
    if (name.substr(0, entry.prefix.size()) != entry.prefix) continue;
    if (name.size() == entry.prefix.size()) return Extended(Pick(kCursorKeys[entry.base], kShift));
    if (name.size() == entry.prefix.size() + 1 && std::isdigit(static_cast<unsigned char>(name.back())))
      return Extended(Pick(kCursorKeys[entry.base], FromParameter(name.back() - '0')));
  }
  return {};
}

Key KeyForCursesCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return Extended(ScanCodeForFunctionKey(code - KEY_F0));
  // clang-format off
  switch (code) {
    case KEY_UP: case KEY_SR: return Extended(scan::kUp);
    case KEY_DOWN: case KEY_SF: return Extended(scan::kDown);
    case KEY_LEFT: case KEY_SLEFT: return Extended(scan::kLeft);
    case KEY_RIGHT: case KEY_SRIGHT: return Extended(scan::kRight);
    // VT220 keyboards have Find and Select where the PC has Home and End.
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return Extended(scan::kHome);
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return Extended(scan::kEnd);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return Extended(scan::kPageUp);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return Extended(scan::kPageDown);
    case KEY_B2: return Extended(scan::kKeypad5);
    case KEY_IC: case KEY_SIC: return Extended(scan::kInsert);
    case KEY_DC: case KEY_SDC: return Extended(scan::kDelete);
    case KEY_BTAB: return Extended(scan::kShiftTab);
    case KEY_BACKSPACE: return Key(1, '\b');
    case KEY_ENTER: return Key(1, '\r');
    default: return {};
  }
  // clang-format on
}

bool IsLetterOrDigit(unsigned char value) { return value < 128 && std::isalnum(value); }
bool IsFinal(unsigned char value) { return value >= 0x40 && value <= 0x7E; }
constexpr std::size_t kLongestSequence = 32;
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


Key PcKeyForTerminalKey(int code, std::string_view name) {
  return code > KEY_MAX ? KeyForTerminfoName(name) : KeyForCursesCode(code);
}

void KeyDecoder::Feed(std::string_view bytes, Time now) {
  if (!pending_.empty() && now - lastByte_ >= settings_.escapeDelay) EscapeTimedOut();
  for (const char byte : bytes) ParseByte(static_cast<unsigned char>(byte));
  lastByte_ = now;
}

DecodedKey KeyDecoder::Take(Time now) {
  if (!pending_.empty() && now - lastByte_ >= settings_.escapeDelay) EscapeTimedOut();
  if (keys_.empty()) return {};
  DecodedKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<MouseEvent> KeyDecoder::TakeMouse() {
  if (mice_.empty()) return std::nullopt;
  const MouseEvent event = mice_.front();
  mice_.pop_front();
  return event;
}

std::optional<KeyDecoder::Time> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByte_ + settings_.escapeDelay;
}

void KeyDecoder::ParseByte(unsigned char byte) {
  if (pending_.empty() && byte == 0x1b) {
    utf8Needed_ = 0;
    pending_ = "\x1b";
  } else if (pending_ == "\x1b") {
    ParseAfterEscape(byte);
  } else if (pending_.size() >= 3 && pending_.compare(0, 3, "\x1b[M") == 0) {
    ParseX10Mouse(byte);
  } else if (!pending_.empty()) {
    ParseSequenceByte(byte);
  } else {
    ParseText(byte);
  }
}

void KeyDecoder::ParseLocaleByte(unsigned char byte) {
  const char32_t value = byte < 0x80 ? byte : settings_.highBytes[byte - 0x80];
  if (byte < 0x80 || value != 0) PushCharacter(value);
}

void KeyDecoder::ParseText(unsigned char byte) {
  // A terminal may send UTF-8 where the locale is not (over ssh without
  // the locale): a whole UTF-8 character is taken as one all the same, and
  // the bytes of a broken one are the locale's; where the locale is UTF-8 a
  // broken character is dropped. A byte that breaks one starts anew.
  const bool local = !settings_.utf8;
  if ((utf8Needed_ > 0 || !held_.empty()) && (byte & 0xC0) == 0x80) {
    if (local) held_ += static_cast<char>(byte);
    utf8Value_ = utf8Value_ << 6 | (byte & 0x3F);
    if (--utf8Needed_ == 0) {
      held_.clear();
      PushCharacter(utf8Value_);
    }
    return;
  }
  utf8Needed_ = 0;
  for (const unsigned char earlier : std::exchange(held_, {})) ParseLocaleByte(earlier);
  if (byte >= 0xC2 && byte <= 0xF4) {
    utf8Needed_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    utf8Value_ = byte & (0x3F >> utf8Needed_);
    if (local) held_ = static_cast<char>(byte);
  } else if (local) {
    ParseLocaleByte(byte);
  } else if (byte < 0x80) {
    PushCharacter(byte);
  }
}

void KeyDecoder::ParseAfterEscape(unsigned char byte) {
  if (byte == '[' || byte == 'O') {  // CSI or SS3 begins
    pending_ += static_cast<char>(byte);
    return;
  }
  pending_.clear();
  if (IsLetterOrDigit(byte)) {
    Push(Extended(AltScanCode(byte)), DecodedKey::kAlt);
    return;
  }
  // ESC, then the next key as typed (another ESC begins anew).
  Push(Key(1, '\x1b'));
  ParseByte(byte);
}

void KeyDecoder::ParseX10Mouse(unsigned char byte) {
  // ESC [ M, then three raw bytes, each 32 more than its value.
  pending_ += static_cast<char>(byte);
  if (pending_.size() < 6) return;
  const auto value = [&](int i) { return static_cast<unsigned char>(pending_[3 + i]) - 32; };
  if (auto event = MouseEventForButton(value(0), false, value(1), value(2))) mice_.push_back(*event);
  pending_.clear();
}

void KeyDecoder::ParseSequenceByte(unsigned char byte) {
  if (byte < 0x20 || byte >= 0x7F) {
    // No sequence holds this byte: what came so far is dropped, the byte
    // stands on its own.
    pending_.clear();
    ParseByte(byte);
    return;
  }
  pending_ += static_cast<char>(byte);
  const bool ss3 = pending_[1] == 'O';
  const bool modifierDigit = ss3 && pending_.size() == 3 && std::isdigit(byte);
  if ((IsFinal(byte) && !modifierDigit) || PrefixOfTerminalKey() || TerminalKey()) {
    ParseSequence();
  } else if (pending_.size() > kLongestSequence) {
    pending_.clear();
  }
}

void KeyDecoder::ParseSequence() {
  if (pending_ == "\x1b[M") return;  // three bytes of an X10 mouse report follow
  const std::string_view body = std::string_view(pending_).substr(1);
  if (IsFinal(static_cast<unsigned char>(body.back()))) {
    if (auto mouse = ParseSgrMouse(body)) {
      mice_.push_back(*mouse);
      pending_.clear();
      return;
    }
    if (DecodedKey key = body[0] == '[' ? ParseCsi(body) : ParseSs3(body); !key.key.empty()) {
      keys_.push_back(std::move(key));
      pending_.clear();
      return;
    }
  }
  if (PrefixOfTerminalKey()) return;  // a longer one of the terminal's own may come
  if (const Key* key = TerminalKey()) Push(*key);
  pending_.clear();
}

void KeyDecoder::EscapeTimedOut() {
  if (pending_ == "\x1b") {
    Push(Key(1, '\x1b'));
  } else if (pending_ == "\x1bO") {
    Push(Extended(scan::kAltO), DecodedKey::kAlt);
  } else if (const Key* key = TerminalKey()) {
    Push(*key);
  }
  // Anything else stopped short: dropped rather than typed.
  pending_.clear();
}

bool KeyDecoder::PrefixOfTerminalKey() const {
  for (const auto& [sequence, key] : settings_.terminalKeys)
    if (sequence.size() > pending_.size() && sequence.compare(0, pending_.size(), pending_) == 0) return true;
  return false;
}

const Key* KeyDecoder::TerminalKey() const {
  for (const auto& [sequence, key] : settings_.terminalKeys)
    if (sequence == pending_) return &key;
  return nullptr;
}

void KeyDecoder::PushCharacter(char32_t value) {
  if (value == 127) value = 8;  // the Backspace key
  if (value == 0) {
    Push(Extended(scan::kCtrlAt));
  } else if (value < 128) {
    Push(Key(1, static_cast<char>(value)));
  } else if (const int byte = Cp437FromUnicode(value); byte >= 128) {
    // The PC's letters and signs by their codes, as its keyboard gives them.
    Push(Key(1, static_cast<char>(byte)));
  } else {
    // Also the PC's signs in 1 to 31 (its keys of those codes are Ctrl
    // keys) and the house of 127 (Ctrl-Backspace).
    Push(Extended(scan::kForeignCharacter));
  }
}
