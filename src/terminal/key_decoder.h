#pragma once
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/devices.h"

// A key as decoded, with the modifiers the terminal reported beside the
// PC's code (the PC codes Shift+Up as Up, the terminal tells them apart).
struct DecodedKey {
  static constexpr int kShift = 1, kAlt = 2, kCtrl = 4;
  Key key;  // empty: no key
  int modifiers = 0;
  bool operator==(const DecodedKey&) const = default;
};

// A mouse report in terminal cells, 1-based.
struct MouseEvent {
  enum Kind { kPress, kRelease, kWheelUp, kWheelDown };
  Kind kind = kPress;
  int button = 0;  // 0 left, 1 middle, 2 right; -1 for a release that does not say
  int column = 1;
  int row = 1;
  bool operator==(const MouseEvent&) const = default;
};

struct KeyDecoderSettings {
  // How long the rest of an escape sequence may take to arrive, byte after
  // byte, and how long a lone ESC waits before it is one.
  std::chrono::milliseconds escapeDelay{100};
  // The terminal database's key strings for sequences the common xterm
  // grammar does not cover (the Linux console's F1 is ESC [ [ A).
  std::vector<std::pair<std::string, Key>> terminalKeys;
  // Keys arrive as UTF-8; otherwise each byte from 128 up is the character
  // the locale gives it here (0 for none).
  bool utf8 = true;
  std::array<char32_t, 128> highBytes{};
};

// Turns the bytes a terminal sends into the PC's key codes and mouse
// reports. It is fed bytes with the time they arrived, so a sequence cut
// up by a slow link still decodes: each next byte may take up to the
// escape delay. ESC with a letter or digit within the delay is that key
// with Alt; a sequence that stops short is dropped, never typed.
class KeyDecoder {
 public:
  using Time = std::chrono::milliseconds;
  explicit KeyDecoder(KeyDecoderSettings settings = {}) : settings_(std::move(settings)) {}

  void Feed(std::string_view bytes, Time now);
  // The next key, or an empty one.
  DecodedKey Take(Time now);
  bool HasKey() const { return !keys_.empty(); }
  std::optional<MouseEvent> TakeMouse();
  // When a sequence in progress will be given up (a lone ESC given out),
  // for a wait that should wake up then; nothing when none is pending.
  std::optional<Time> Deadline() const;
  // ESC came and nothing after it yet.
  bool LoneEscapePending() const { return pending_ == "\x1b"; }

 private:
  // ESC begins a sequence; every other byte goes where the one in
  // progress, if any, says.
  void ParseByte(unsigned char byte);
  // Text: UTF-8, or the locale's single bytes.
  void ParseText(unsigned char byte);
  void ParseLocaleByte(unsigned char byte);
  void PushCharacter(char32_t value);
  // The byte after ESC: CSI ("[") or SS3 ("O") begins, or it is Alt with a
  // letter or digit, or ESC was a key of its own.
  void ParseAfterEscape(unsigned char byte);
  // An X10 mouse report, ESC [ M and three raw bytes.
  void ParseX10Mouse(unsigned char byte);
  // A byte of a CSI or SS3 sequence, or of a terminal-database string.
  void ParseSequenceByte(unsigned char byte);
  // A sequence complete by the grammar: a key, an SGR mouse report, or a
  // wait for a longer terminal-database string.
  void ParseSequence();
  // The escape delay ran out: what was pending is whatever it can still be.
  void EscapeTimedOut();
  bool PrefixOfTerminalKey() const;
  const Key* TerminalKey() const;
  void Push(Key key, int modifiers = 0) { keys_.push_back({std::move(key), modifiers}); }

  KeyDecoderSettings settings_;
  std::deque<DecodedKey> keys_;
  std::deque<MouseEvent> mice_;
  std::string pending_;  // an escape sequence in progress
  Time lastByte_{0};
  int utf8Needed_ = 0;  // continuation bytes still to come
  char32_t utf8Value_ = 0;
  std::string held_;  // a UTF-8 character begun where the locale is not UTF-8
};

// The PC key for a key code of the terminal library (KEY_HOME, KEY_F(34))
// or, above its KEY_MAX, for an extended key by its terminfo name ("kUP5"
// is Ctrl-Up); empty when the PC has none.
Key PcKeyForTerminalKey(int code, std::string_view name);

// The scan code of a function key in the terminal library's numbering
// (F13-F24 are the shifted F1-F12, F25-F36 with Ctrl, F49-F60 with Alt),
// or 0 when the PC had none.
int ScanCodeForFunctionKey(int number);
