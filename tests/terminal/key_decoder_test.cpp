#include "terminal/key_decoder.h"

#include <ncurses.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ms = std::chrono::milliseconds;

// Bytes as they arrive, with the time in milliseconds.
struct Timed {
  std::string bytes;
  int at = 0;
};

// An extended key by its scan code's name.
constexpr auto Ext = ExtendedKey;

KeyDecoderSettings Settings() {
  KeyDecoderSettings settings;
  settings.escapeDelay = Ms(100);
  // As a Linux console's and rxvt's entries give them.
  settings.terminalKeys = {{"\x1b[[A", Ext(scan::kF1)}, {"\x1b[[E", Ext(scan::kF5)}, {"\x1bOa", Ext(scan::kCtrlUp)}};
  return settings;
}

struct Decoded {
  std::vector<Key> keys;
  std::vector<MouseEvent> mice;
};

// Feeds every piece at its time, then takes what came out well after the
// escape delay.
Decoded Decode(const std::vector<Timed>& input, KeyDecoderSettings settings = Settings()) {
  KeyDecoder decoder(std::move(settings));
  Decoded out;
  int last = 0;
  for (const Timed& t : input) {
    decoder.Feed(t.bytes, Ms(t.at));
    last = t.at;
  }
  for (DecodedKey key; !(key = decoder.Take(Ms(last + 1000))).key.empty();) out.keys.push_back(key.key);
  while (auto event = decoder.TakeMouse()) out.mice.push_back(*event);
  return out;
}

std::vector<Key> Keys(const std::vector<Timed>& input) { return Decode(input).keys; }

struct Case {
  const char* name;
  std::vector<Timed> input;
  std::vector<Key> expected;
};

}  // namespace

TEST(KeyDecoder, GivesThePcKeyCodes) {
  // clang-format off
  const Case cases[] = {
      {"ENTER", {{"\r"}}, {"\r"}},
      {"Backspace as DEL and as Ctrl-H", {{"\x7f\b"}}, {"\b", "\b"}},
      {"Tab and Ctrl-A, Ctrl-Z", {{"\t\x01\x1a"}}, {"\t", "\x01", "\x1a"}},
      {"Ctrl-C is a key", {{"\x03"}}, {"\x03"}},
      {"Ctrl-@", {{std::string(1, '\0')}}, {Ext(scan::kCtrlAt)}},
      {"arrows, normal and application mode", {{"\x1b[A\x1b[B\x1bOD\x1bOC"}}, {Ext(scan::kUp), Ext(scan::kDown), Ext(scan::kLeft), Ext(scan::kRight)}},
      {"Home and End in their xterm forms", {{"\x1b[H\x1b[F\x1bOH\x1bOF"}}, {Ext(scan::kHome), Ext(scan::kEnd), Ext(scan::kHome), Ext(scan::kEnd)}},
      // VT220, VT320, rxvt and GNOME entries call these Find and Select.
      {"Home and End as Find and Select", {{"\x1b[1~\x1b[4~"}}, {Ext(scan::kHome), Ext(scan::kEnd)}},
      {"Home and End of rxvt", {{"\x1b[7~\x1b[8~"}}, {Ext(scan::kHome), Ext(scan::kEnd)}},
      {"editing keys", {{"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}}, {Ext(scan::kPageUp), Ext(scan::kPageDown), Ext(scan::kInsert), Ext(scan::kDelete)}},
      {"F1 (SS3) and F10", {{"\x1bOP\x1b[21~"}}, {Ext(scan::kF1), Ext(scan::kF10)}},
      {"F5 and F12", {{"\x1b[15~\x1b[24~"}}, {Ext(scan::kF5), Ext(scan::kF12)}},
      {"Ctrl-F10", {{"\x1b[21;5~"}}, {Ext(scan::kCtrlF10)}},
      {"Shift-F1 in both forms", {{"\x1b[1;2P\x1bO2P"}}, {Ext(scan::kShiftF1), Ext(scan::kShiftF1)}},
      {"Ctrl-Up, Alt-Left, Shift-Right", {{"\x1b[1;5A\x1b[1;3D\x1b[1;2C"}}, {Ext(scan::kCtrlUp), Ext(scan::kAltLeft), Ext(scan::kRight)}},
      {"Ctrl-Delete", {{"\x1b[3;5~"}}, {Ext(scan::kCtrlDelete)}},
      {"Shift-Tab", {{"\x1b[Z"}}, {Ext(scan::kShiftTab)}},
      {"the keypad in application mode", {{"\x1bOp\x1bOy\x1bOM\x1bOk\x1bOn"}}, {"0", "9", "\r", "+", "."}},
      {"the Linux console's F1 and F5 from its entry", {{"\x1b[[A\x1b[[E"}}, {Ext(scan::kF1), Ext(scan::kF5)}},
      {"rxvt's Ctrl-Up from its entry", {{"\x1bOa"}}, {Ext(scan::kCtrlUp)}},
      {"Alt-R and Alt-O", {{"\x1br"}, {"\x1bO", 300}}, {Ext(scan::kAltR), Ext(scan::kAltO)}},
      {"Alt-1 and Alt-0", {{"\x1b" "1\x1b" "0"}}, {Ext(scan::kAlt1), Ext(scan::kAlt0)}},
      {"a lone ESC", {{"\x1b"}}, {"\x1b"}},
      {"two ESCs at once", {{"\x1b\x1b"}}, {"\x1b", "\x1b"}},
      {"ESC, then a letter too late", {{"\x1b"}, {"r", 150}}, {"\x1b", "r"}},
      {"ESC and a comma", {{"\x1b,"}}, {"\x1b", ","}},
      {"ESC before an arrow", {{"\x1b\x1b[B"}}, {"\x1b", Ext(scan::kDown)}},
      {"a sequence no key sends is dropped", {{"\x1b[99~x"}}, {"x"}},
      {"a terminal's reply is dropped", {{"\x1b[?62;4c\x1b[0n" "a"}}, {"a"}},
      {"a sequence broken by ENTER", {{"\x1b[1;\r"}}, {"\r"}},
      {"a UTF-8 e acute", {{"\xc3\xa9"}}, {"\x82"}},
      {"a UTF-8 pound sign split over two reads", {{"\xc2"}, {"\xa3", 5}}, {"\x9c"}},
      {"a character the PC lacks, then a key in the same read", {{"\xe4\xb8\xad" "a"}}, {Ext(scan::kForeignCharacter), "a"}},
      {"a sign the PC has only as a control code", {{"\xe2\x99\xa6"}}, {Ext(scan::kForeignCharacter)}},  // the diamond, 4
      {"a broken UTF-8 character loses only itself", {{"\xc3" "b"}}, {"b"}},
      {"box drawing", {{"\xe2\x94\x80"}}, {"\xc4"}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Keys(c.input), c.expected) << c.name;
}

// A slow link delivers the bytes of one key far apart: each may take up to
// the escape delay, so a form is not aborted by an arrow key.
TEST(KeyDecoder, WaitsForTheRestOfASequenceLikeCommonPrograms) {
  const Case cases[] = {
      {"an arrow 80 ms a byte", {{"\x1b"}, {"[", 80}, {"A", 160}}, {Ext(scan::kUp)}},
      {"Ctrl-F10 99 ms a byte",
       {{"\x1b"}, {"[", 99}, {"2", 198}, {"1", 297}, {";", 396}, {"5", 495}, {"~", 594}},
       {Ext(scan::kCtrlF10)}},
      {"F1 of the console 90 ms a byte", {{"\x1b["}, {"[", 90}, {"A", 180}}, {Ext(scan::kF1)}},
      {"Alt-O, a letter after ESC within the delay", {{"\x1b"}, {"O", 95}}, {Ext(scan::kAltO)}},
      // Past the delay ESC is a key; what follows is typed.
      {"an arrow 110 ms a byte", {{"\x1b"}, {"[", 110}, {"A", 220}}, {"\x1b", "[", "A"}},
      // Once a sequence has begun, the part that stops short is lost, not typed.
      {"an arrow cut short after ESC [", {{"\x1b["}, {"A", 150}}, {"A"}},
      {"Ctrl-Up cut short", {{"\x1b[1;"}, {"5A", 250}}, {"5", "A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.input), c.expected) << c.name;
}

TEST(KeyDecoder, LoneEscWaitsOnlyTheEscapeDelay) {
  KeyDecoder decoder(Settings());
  decoder.Feed("\x1b", Ms(1000));
  EXPECT_EQ(decoder.Deadline(), Ms(1100));
  EXPECT_EQ(decoder.Take(Ms(1050)).key, "");
  EXPECT_EQ(decoder.Take(Ms(1099)).key, "");
  EXPECT_EQ(decoder.Take(Ms(1100)).key, "\x1b");
  EXPECT_EQ(decoder.Take(Ms(1200)).key, "");
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

// The terminal's answer to a status request, right behind a lone ESC,
// shows that nothing else followed it: ESC is given at once.
TEST(KeyDecoder, AnAnswerBehindAnEscEndsItsWait) {
  KeyDecoder decoder(Settings());
  decoder.Feed("\x1b", Ms(1000));
  EXPECT_TRUE(decoder.LoneEscapePending());
  decoder.Feed("\x1b[0n", Ms(1003));
  EXPECT_FALSE(decoder.LoneEscapePending());
  EXPECT_EQ(decoder.Take(Ms(1003)).key, "\x1b");
  EXPECT_EQ(decoder.Take(Ms(1200)).key, "");
  // The rest of a key's sequence comes before the answer, however slowly.
  decoder.Feed("\x1b", Ms(2000));
  decoder.Feed("[", Ms(2080));
  EXPECT_FALSE(decoder.LoneEscapePending());
  decoder.Feed("A\x1b[0n", Ms(2160));
  EXPECT_EQ(decoder.Take(Ms(2160)).key, Ext(scan::kUp));
  EXPECT_EQ(decoder.Take(Ms(2400)).key, "");
}

TEST(KeyDecoder, TellsTheModifiersThePcCodesAlike) {
  KeyDecoder decoder(Settings());
  decoder.Feed("\x1b[1;2A\x1b[6;2~\x1b[A", Ms(0));
  EXPECT_EQ(decoder.Take(Ms(0)), (DecodedKey{Ext(scan::kUp), DecodedKey::kShift}));
  EXPECT_EQ(decoder.Take(Ms(0)), (DecodedKey{Ext(scan::kPageDown), DecodedKey::kShift}));
  EXPECT_EQ(decoder.Take(Ms(0)), (DecodedKey{Ext(scan::kUp), 0}));
}

// Mouse reports in both encodings become mouse events; none is ever typed,
// whatever mode the terminal chose.
TEST(KeyDecoder, DecodesMouseReports) {
  using M = MouseEvent;
  const struct {
    const char* name;
    std::vector<Timed> input;
    std::vector<MouseEvent> expected;
    std::vector<Key> keys;
  } cases[] = {
      {"SGR press and release", {{"\x1b[<0;40;3M\x1b[<0;40;3m"}}, {{M::kPress, 0, 40, 3}, {M::kRelease, 0, 40, 3}}, {}},
      {"SGR right button", {{"\x1b[<2;1;25M"}}, {{M::kPress, 2, 1, 25}}, {}},
      {"SGR wheel", {{"\x1b[<64;5;5M\x1b[<65;5;5M"}}, {{M::kWheelUp, 0, 5, 5}, {M::kWheelDown, 1, 5, 5}}, {}},
      {"SGR motion is dropped", {{"\x1b[<32;5;5M" "a"}}, {}, {"a"}},
      {"old press and release", {{"\x1b[M #!\x1b[M##!"}}, {{M::kPress, 0, 3, 1}, {M::kRelease, -1, 3, 1}}, {}},
      {"old report among keys", {{"x\x1b[M\"H)y"}}, {{M::kPress, 2, 40, 9}}, {"x", "y"}},
      {"old report split by a slow link", {{"\x1b[M"}, {" ", 60}, {"#!", 120}}, {{M::kPress, 0, 3, 1}}, {}},
      {"old wheel", {{"\x1b[M`!!"}}, {{M::kWheelUp, 0, 1, 1}}, {}},
  };
  for (const auto& c : cases) {
    const Decoded decoded = Decode(c.input);
    EXPECT_EQ(decoded.mice, c.expected) << c.name;
    EXPECT_EQ(decoded.keys, c.keys) << c.name;
  }
}

TEST(KeyDecoder, ReadsASingleByteLocale) {
  KeyDecoderSettings settings = Settings();
  settings.utf8 = false;
  settings.highBytes[0xE9 - 128] = U'\u00e9';  // ISO 8859-1
  EXPECT_EQ(Decode({{"\xe9" "a\xff"}}, settings).keys, (std::vector<Key>{"\x82", "a"}));
}

// A terminal that sends UTF-8 where the locale is not (ssh without LANG):
// its characters are still read whole, and no key typed with them in the
// same read is lost, nor a locale byte that only looked like UTF-8's start.
TEST(KeyDecoder, ReadsUtf8WhereTheLocaleIsNot) {
  KeyDecoderSettings settings = Settings();
  settings.utf8 = false;
  settings.highBytes[0xC4 - 128] = U'\u00c4';  // ISO 8859-1
  const struct {
    const char* name;
    std::vector<Timed> input;
    std::vector<Key> expected;
  } cases[] = {
      // clang-format off
      {"e acute then keys", {{"\xc3\xa9xy\r"}}, {"\x82", "x", "y", "\r"}},
      {"cut between two reads", {{"a\xc3", 0}, {"\xa9" "b", 5}}, {"a", "\x82", "b"}},
      {"a Latin-1 A umlaut before a letter", {{"\xc4z"}}, {"\x8e", "z"}},
      {"a character the PC lacks", {{"\xe2\x82\xacq"}}, {Ext(scan::kForeignCharacter), "q"}},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.input, settings).keys, c.expected) << c.name;
}

TEST(KeyDecoder, TerminalLibraryKeys) {
  const struct {
    int code;
    const char* name;
    Key expected;
  } cases[] = {
      {KEY_FIND, "", Ext(scan::kHome)},
      {KEY_SELECT, "", Ext(scan::kEnd)},
      {KEY_HOME, "", Ext(scan::kHome)},
      {KEY_F(1), "", Ext(scan::kF1)},
      {KEY_F(34), "", Ext(scan::kCtrlF10)},
      {KEY_F(13), "", Ext(scan::kShiftF1)},
      {KEY_F(58), "", Ext(scan::kAltF10)},
      {KEY_BTAB, "", Ext(scan::kShiftTab)},
      {KEY_MAX + 1, "kUP5", Ext(scan::kCtrlUp)},
      {KEY_MAX + 1, "kDC5", Ext(scan::kCtrlDelete)},
      {KEY_MAX + 1, "kLFT3", Ext(scan::kAltLeft)},
      {KEY_MAX + 1, "kUP", Ext(scan::kUp)},
      {KEY_MOUSE, "", ""},
      {KEY_MAX + 1, "kxIN", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PcKeyForTerminalKey(c.code, c.name), c.expected) << c.code << c.name;
}

TEST(KeyDecoder, FunctionKeyNumbering) {
  // clang-format off
  const struct {
    int number, scanCode;
  } cases[] = {
      {1, scan::kF1},      {10, scan::kF10},     {11, scan::kF11},     {22, scan::kShiftF10},
      {25, scan::kCtrlF1}, {34, scan::kCtrlF10}, {36, scan::kCtrlF12}, {46, scan::kCtrlF10},
      {49, scan::kAltF1},  {60, scan::kAltF12},  {0, 0},               {61, 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ScanCodeForFunctionKey(c.number), c.scanCode) << "F" << c.number;
}
