#pragma once

// Scan codes of the PC keyboard's extended keys, as its BIOS gives them
// (the second byte of "\0" + code), by the names on the keys.
namespace scan {
constexpr int kCtrlAt = 3, kShiftTab = 15;

constexpr int kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21, kAltU = 22, kAltI = 23,
              kAltO = 24, kAltP = 25;
constexpr int kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35, kAltJ = 36, kAltK = 37,
              kAltL = 38;
constexpr int kAltRightBracket = 27, kAltKeypadMinus = 74;
constexpr int kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49, kAltM = 50;
constexpr int kAlt1 = 120, kAlt2 = 121, kAlt3 = 122, kAlt4 = 123, kAlt5 = 124, kAlt6 = 125, kAlt7 = 126, kAlt8 = 127,
              kAlt9 = 128, kAlt0 = 129;

constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68,
              kF11 = 133, kF12 = 134;
constexpr int kShiftF1 = 84, kShiftF2 = 85, kShiftF3 = 86, kShiftF4 = 87, kShiftF5 = 88, kShiftF6 = 89, kShiftF7 = 90,
              kShiftF8 = 91, kShiftF9 = 92, kShiftF10 = 93, kShiftF11 = 135, kShiftF12 = 136;
constexpr int kCtrlF1 = 94, kCtrlF2 = 95, kCtrlF3 = 96, kCtrlF4 = 97, kCtrlF5 = 98, kCtrlF6 = 99, kCtrlF7 = 100,
              kCtrlF8 = 101, kCtrlF9 = 102, kCtrlF10 = 103, kCtrlF11 = 137, kCtrlF12 = 138;
constexpr int kAltF1 = 104, kAltF2 = 105, kAltF3 = 106, kAltF4 = 107, kAltF5 = 108, kAltF6 = 109, kAltF7 = 110,
              kAltF8 = 111, kAltF9 = 112, kAltF10 = 113, kAltF11 = 139, kAltF12 = 140;

// The cursor and editing keys; Shift gives the plain codes.
constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kKeypad5 = 76, kRight = 77, kEnd = 79, kDown = 80,
              kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr int kCtrlHome = 119, kCtrlUp = 141, kCtrlPageUp = 132, kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
              kCtrlDown = 145, kCtrlPageDown = 118, kCtrlInsert = 146, kCtrlDelete = 147;
constexpr int kAltHome = 151, kAltUp = 152, kAltPageUp = 153, kAltLeft = 155, kAltRight = 157, kAltEnd = 159,
              kAltDown = 160, kAltPageDown = 161, kAltInsert = 162, kAltDelete = 163;

// A character typed that the PC's character set lacks. The PC's keys send
// the characters of its set by their codes (ä as 132, as a keyboard with a
// national layout does); this one no PC key sends, so it comes as an
// extended key of its own, which a field refuses with a beep.
constexpr int kForeignCharacter = 255;
}  // namespace scan
