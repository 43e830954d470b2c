#include "terminal/key_decoder.h"

#include <ncurses.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ms = std::chrono::milliseconds;

struct Timed {
  RawKey key;
  int at;  // milliseconds
};

RawKey Ch(int value) { return RawKey{RawKey::kCharacter, value, {}}; }
RawKey Code(int value) { return RawKey{RawKey::kKeyCode, value, {}}; }
RawKey Named(const char* name) { return RawKey{RawKey::kNamed, KEY_MAX + 1, name}; }
Key Ext(int code) { return Key(1, '\0') + static_cast<char>(code); }

std::vector<Timed> Text(const std::string& text, int at = 0) {
  std::vector<Timed> keys;
  for (unsigned char ch : text) keys.push_back({Ch(ch), at});
  return keys;
}

// Feeds every value at its time, then takes keys well after the escape delay.
std::vector<Key> Decode(const std::vector<Timed>& input) {
  KeyDecoder decoder(Ms(25));
  std::vector<Key> keys;
  int last = 0;
  for (const Timed& t : input) {
    decoder.Feed(t.key, Ms(t.at));
    last = t.at;
  }
  for (Key key; !(key = decoder.Take(Ms(last + 100))).empty();) keys.push_back(key);
  return keys;
}

struct Case {
  const char* name;
  std::vector<Timed> input;
  std::vector<Key> expected;
};

}  // namespace

TEST(KeyDecoder, GivesThePcKeyCodes) {
  const Case cases[] = {
      {"ENTER", {{Ch(13), 0}}, {"\r"}},
      {"keypad ENTER", {{Code(KEY_ENTER), 0}}, {"\r"}},
      {"Backspace as DEL", {{Ch(127), 0}}, {"\b"}},
      {"Backspace key", {{Code(KEY_BACKSPACE), 0}}, {"\b"}},
      {"Tab and Ctrl-A, Ctrl-Z", {{Ch(9), 0}, {Ch(1), 0}, {Ch(26), 0}}, {"\t", "\x01", "\x1a"}},
      {"Ctrl-C is a key", {{Ch(3), 0}}, {"\x03"}},
      {"arrows",
       {{Code(KEY_UP), 0}, {Code(KEY_DOWN), 0}, {Code(KEY_LEFT), 0}, {Code(KEY_RIGHT), 0}},
       {Ext(72), Ext(80), Ext(75), Ext(77)}},
      {"editing keys",
       {{Code(KEY_HOME), 0}, {Code(KEY_END), 0}, {Code(KEY_PPAGE), 0}, {Code(KEY_NPAGE), 0}, {Code(KEY_IC), 0},
        {Code(KEY_DC), 0}},
       {Ext(71), Ext(79), Ext(73), Ext(81), Ext(82), Ext(83)}},
      {"F1 and F10", {{Code(KEY_F(1)), 0}, {Code(KEY_F(10)), 0}}, {Ext(59), Ext(68)}},
      {"Ctrl-F10 as the 34th function key", {{Code(KEY_F(34)), 0}}, {Ext(103)}},
      {"Shift-F1, Alt-F10, F12", {{Code(KEY_F(13)), 0}, {Code(KEY_F(58)), 0}, {Code(KEY_F(12)), 0}},
       {Ext(84), Ext(113), Ext(134)}},
      {"named modified keys", {{Named("kUP5"), 0}, {Named("kDC5"), 0}, {Named("kLFT3"), 0}, {Named("kRIT2"), 0}},
       {Ext(141), Ext(147), Ext(155), Ext(77)}},
      {"Alt-R and Alt-O", {{Ch(27), 0}, {Ch('r'), 1}, {Ch(27), 50}, {Ch('O'), 50}}, {Ext(19), Ext(24)}},
      {"Alt-1", {{Ch(27), 0}, {Ch('1'), 0}}, {Ext(120)}},
      {"ESC then a letter too late", {{Ch(27), 0}, {Ch('r'), 60}}, {"\x1b", "r"}},
      {"two ESCs", {{Ch(27), 0}, {Ch(27), 1}}, {"\x1b", "\x1b"}},
      {"ESC before a key code", {{Ch(27), 0}, {Code(KEY_DOWN), 1}}, {"\x1b", Ext(80)}},
      {"raw Ctrl-F10", Text("\x1b[21;5~"), {Ext(103)}},
      {"raw Down", Text("\x1b[B"), {Ext(80)}},
      {"raw Ctrl-Up", Text("\x1b[1;5A"), {Ext(141)}},
      {"raw F1 (SS3)", Text("\x1bOP"), {Ext(59)}},
      {"raw Delete", Text("\x1b[3~"), {Ext(83)}},
      {"unknown sequence dropped", Text("\x1b[99~x"), {"x"}},
      {"a typed e acute", {{Ch(0xE9), 0}}, {"\x82"}},
      {"a character the PC lacks", {{Ch(0x4E2D), 0}, {Ch('a'), 0}}, {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.input), c.expected) << c.name;
}

TEST(KeyDecoder, LoneEscWaitsOnlyTheEscapeDelay) {
  KeyDecoder decoder(Ms(25));
  decoder.Feed(Ch(27), Ms(1000));
  EXPECT_EQ(decoder.Take(Ms(1010)), "");
  EXPECT_EQ(decoder.Take(Ms(1025)), "\x1b");
  EXPECT_EQ(decoder.Take(Ms(1100)), "");
}

TEST(KeyDecoder, FunctionKeyNumbering) {
  const struct {
    int number, scanCode;
  } cases[] = {{1, 59}, {10, 68}, {11, 133}, {22, 93}, {25, 94}, {34, 103}, {36, 138}, {46, 103}, {49, 104},
               {60, 140}, {0, 0}, {61, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScanCodeForFunctionKey(c.number), c.scanCode) << "F" << c.number;
}
