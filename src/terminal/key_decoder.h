#pragma once
#include <chrono>
#include <deque>
#include <string>

#include "pc/devices.h"

// One value read from the terminal library: a character (Unicode), one of
// its KEY_* codes, or an extended key it knows only by its terminfo name
// ("kUP5" is Ctrl-Up).
struct RawKey {
  enum Kind { kCharacter, kKeyCode, kNamed } kind = kCharacter;
  int value = 0;
  std::string name;
};

// Turns what the terminal sends into the PC's key codes. It is fed values
// with the time they arrived: an ESC followed within the escape delay by a
// letter is that letter with Alt, an ESC followed by a control sequence the
// terminal database did not know is decoded here, and a lone ESC is given
// out once the delay has passed.
class KeyDecoder {
 public:
  using Time = std::chrono::milliseconds;
  explicit KeyDecoder(Time escapeDelay = Time(25)) : escapeDelay_(escapeDelay) {}

  void Feed(const RawKey& key, Time now);
  // The next key, or empty.
  Key Take(Time now);

 private:
  void Character(int value);
  void FlushPending();

  Time escapeDelay_;
  std::deque<Key> ready_;
  std::string pending_;  // an escape sequence in progress
  Time pendingSince_{0};
};

// The scan code of a function key in the terminal library's numbering
// (F13-F24 are the shifted F1-F12, F25-F36 with Ctrl, F49-F60 with Alt),
// or 0 when the PC had none.
int ScanCodeForFunctionKey(int number);
