/*
 * Runs EditFields on scripted keys and checks what it leaves behind. An entry of kCases gives the
 * form, the starting texts, the keys and the result; KeyScripts queues the keys on a new machine,
 * calls EditFields and then compares texts, beeps, screen and cursor. A script may end the edit by
 * saving or aborting, or simply run out, in which case ScriptExhausted leaves EditFields and the
 * state in mid-edit is examined. The second test covers cells outside the fields, and a second
 * call after the first.
 */
#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "pc/headless.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

constexpr int kFg = 15, kBg = 0;

// Three fields in the places a form might put them.
const std::vector<FormField> kForm{{5, 10, 5}, {7, 20, 3}, {9, 4, 4}};
// The fourth value locks the first field against Esc; the other two stay unlocked, so Esc works
// again after moving down.
const std::vector<FormField> kLockedFirst{{5, 10, 5, 1}, {7, 20, 3}, {9, 4, 4}};
std::vector<FormField> OfKind(int kind) { return {{5, 10, 5, 0, kind}, {7, 20, 3}, {9, 4, 4}}; }

// Parts starting with code 0 are one extended key; others are typed a
// character at a time.
std::vector<Key> Script(std::initializer_list<std::string> parts) {
  std::vector<Key> keys;
  for (const std::string& part : parts) {
    // An extended key must stay whole, since split up its code would be typed as an ordinary
    // character. Script({kEnd, "XY"}) gives three keys: kEnd, X and Y.
    if (!part.empty() && part[0] == '\0') {
      keys.push_back(part);
    } else {
      for (char ch : part) keys.push_back(Key(1, ch));
    }
  }
  return keys;
}

// These key strings begin with a zero byte, which std::string keeps but a C string would end at.
// They stand above kCases because such objects in one file are initialised in order of definition,
// and the table is built from them.
const std::string kUp = ExtendedKey(scan::kUp), kDown = ExtendedKey(scan::kDown);
const std::string kLeft = ExtendedKey(scan::kLeft), kRight = ExtendedKey(scan::kRight);
const std::string kHome = ExtendedKey(scan::kHome), kEnd = ExtendedKey(scan::kEnd);
const std::string kPgUp = ExtendedKey(scan::kPageUp), kPgDn = ExtendedKey(scan::kPageDown);
const std::string kIns = ExtendedKey(scan::kInsert), kDel = ExtendedKey(scan::kDelete);
const std::string kSave = ExtendedKey(scan::kCtrlF10), kAltR = ExtendedKey(scan::kAltR);
const std::string kAltO = ExtendedKey(scan::kAltO);

enum class Ending { Saved, Aborted, Waiting };  // Waiting: the script ran out mid-edit

struct Case {
  const char* name;
  std::vector<FormField> fields;
  // These need not match the field lengths: short texts are filled up with blanks and long ones
  // are cut.
  std::vector<std::string> start;
  // One keystroke per entry. In the first case End moves to column 14, X replaces E there and the
  // cursor has nowhere further to go, so Y replaces X and ABCDY results.
  std::vector<Key> keys;
  Ending ending;
  // Saving trims trailing blanks and turns zero characters inside a text into blanks, so A, two
  // zeros, B, zero comes back as A, two blanks, B. In mid-edit a text has its full length: an
  // empty one in the first field stands as five blanks.
  std::vector<std::string> texts;  // as they come back (Waiting: as they stand)
  // The field counts from 0, while the column is the one on the screen: field 0 of kForm covers
  // columns 10 to 14.
  int field = 0;                   // Waiting: the field and column of the cursor
  int column = 0;
  bool insertMode = false;
  // Checked for all endings. With kind 1 the keys 1a 2-.9 beep for a, minus and point, and leave
  // 1, blank, 2, 9 with the cursor at 14.
  int beeps = 0;
};

// Fills all three fields of kForm exactly, so a character pushed out is seen to go: inserting Z at
// the start gives ZABCD and E is lost.
const std::vector<std::string> kABC{"ABCDE", "xyz", "1234"};

// clang-format off
const Case kCases[] = {
    {"overwrite at the last position", kForm, kABC, Script({kEnd, "XY"}), Ending::Waiting,
     {"ABCDY", "xyz", "1234"}, 0, 14},
    {"overwrite moves right", kForm, kABC, Script({"QR"}), Ending::Waiting, {"QRCDE", "xyz", "1234"}, 0, 12},
    {"insert on a full field drops the last character", kForm, kABC, Script({kIns, "Z"}), Ending::Waiting,
     {"ZABCD", "xyz", "1234"}, 0, 11, true},
    {"insert in the middle", kForm, kABC, Script({kRight, kRight, kIns, "Z"}), Ending::Waiting,
     {"ABZCD", "xyz", "1234"}, 0, 13, true},
    {"insert toggles back to overwrite", kForm, kABC, Script({kIns, kIns, "Z"}), Ending::Waiting,
     {"ZBCDE", "xyz", "1234"}, 0, 11},
    {"insert at the last position", kForm, kABC, Script({kEnd, kIns, "Z"}), Ending::Waiting,
     {"ABCDZ", "xyz", "1234"}, 0, 14, true},
    {"backspace at the first position does nothing", kForm, kABC, Script({"\b"}), Ending::Waiting, kABC, 0, 10},
    {"backspace in the middle", kForm, kABC, Script({kRight, kRight, "\b"}), Ending::Waiting,
     {"ACDE ", "xyz", "1234"}, 0, 11},
    {"delete at the last position blanks it", kForm, kABC, Script({kEnd, kDel}), Ending::Waiting,
     {"ABCD ", "xyz", "1234"}, 0, 14},
    {"delete at the first position", kForm, kABC, Script({kDel}), Ending::Waiting, {"BCDE ", "xyz", "1234"}, 0,
     10},
    {"end on a blank field", kForm, {"", "", ""}, Script({kEnd}), Ending::Waiting, {"     ", "   ", "    "}, 0, 14},
    {"home on a blank field", kForm, {"", "", ""}, Script({kEnd, kHome}), Ending::Waiting,
     {"     ", "   ", "    "}, 0, 10},
    {"home on the first non-blank", kForm, {"  AB", "", ""}, Script({kHome}), Ending::Waiting,
     {"  AB ", "   ", "    "}, 0, 12},
    {"end just after the last non-blank", kForm, {" AB", "", ""}, Script({kEnd}), Ending::Waiting,
     {" AB  ", "   ", "    "}, 0, 13},
    {"end on a full field", kForm, kABC, Script({kEnd}), Ending::Waiting, kABC, 0, 14},
    {"right stops at the last position", kForm, kABC, Script({kRight, kRight, kRight, kRight, kRight, "\x04"}),
     Ending::Waiting, kABC, 0, 14},
    {"left stops at the first position", kForm, kABC, Script({kRight, kLeft, kLeft, "\x13", kAltR}),
     Ending::Waiting, kABC, 0, 10},
    {"ctrl-s and alt-r move left", kForm, kABC, Script({kEnd, "\x13", kAltR}), Ending::Waiting, kABC, 0, 12},
    {"enter moves to the next field's first column", kForm, kABC, Script({kEnd, "\r"}), Ending::Waiting, kABC, 1,
     20},
    {"enter on the last field saves", kForm, {"ab ", "c", "d\0"s}, Script({"\r\r\r"}), Ending::Saved,
     {"ab", "c", "d"}},
    {"down, ctrl-x and alt-o stay on the last field", kForm, kABC, Script({kDown, "\x18", kAltO, kDown}),
     Ending::Waiting, kABC, 2, 4},
    {"up and ctrl-e stay on the first field", kForm, kABC, Script({kDown, "\x05", kUp, "\x05"}), Ending::Waiting,
     kABC, 0, 10},
    {"page down and page up", kForm, kABC, Script({kPgDn, "Q", kPgUp, "R"}), Ending::Waiting,
     {"RBCDE", "xyz", "Q234"}, 0, 11},
    {"ctrl-f10 saves from any field", kForm, {"A\0\0B\0"s, "  ", std::string(4, '\0')}, Script({kSave}),
     Ending::Saved, {"A  B", "", ""}},
    {"a text longer than its field is cut", kForm, {"ABCDEFG", "wxyz", "12345"}, Script({kSave}), Ending::Saved,
     {"ABCDE", "wxy", "1234"}},
    {"esc aborts whatever was typed", kForm, kABC, Script({"QQ", kDown, "R", "\x1B"}), Ending::Aborted,
     {"QQCDE", "Ryz", "1234"}},
    {"esc in a locked field beeps", kLockedFirst, kABC, Script({"\x1B", "Q"}), Ending::Waiting,
     {"QBCDE", "xyz", "1234"}, 0, 11, false, 1},
    {"esc in an unlocked field of a locked form", kLockedFirst, kABC, Script({"\x1B", kDown, "\x1B"}),
     Ending::Aborted, kABC, 0, 0, false, 1},
    {"kind 1 takes digits and blanks", OfKind(1), {"", "", ""}, Script({"1a 2-.9"}), Ending::Waiting,
     {"1 29 ", "   ", "    "}, 0, 14, false, 3},
    {"kind 2 adds minus and point", OfKind(2), {"", "", ""}, Script({"-1.5x"}), Ending::Waiting,
     {"-1.5 ", "   ", "    "}, 0, 14, false, 1},
    {"other kinds take any printable character", OfKind(7), {"", "", ""}, Script({"a-~ }"}), Ending::Waiting,
     {"a-~ }", "   ", "    "}, 0, 14},
    {"tab, function keys and control characters are ignored", kForm, kABC,
     Script({kRight, "\t", ExtendedKey(scan::kF1), ExtendedKey(scan::kF10), "\x7F", "\x01", "\x1F",
             // keys whose codes are ESC, space and J as characters
             ExtendedKey(scan::kAltRightBracket), ExtendedKey(scan::kAltD), ExtendedKey(scan::kAltKeypadMinus)}),
     Ending::Waiting, kABC, 0, 11},
    {"the PC's letters are typed by their codes", kForm, {"", "", ""}, Script({"M\x81ll\x82", "\r", "\x84\xE1\xFF"}),
     Ending::Waiting, {"M\x81ll\x82", "\x84\xE1\xFF", "    "}, 1, 22},
    {"and inserted like any other", {{5, 10, 9}}, {"Fahrrder"},
     Script({kRight, kRight, kRight, kRight, kRight, kIns, "\x84"}), Ending::Waiting, {"Fahrr\x84" "der"}, 0, 16,
     true},
    {"a character the PC lacks beeps", kForm, kABC,
     Script({"Q", ExtendedKey(scan::kForeignCharacter), "R"}), Ending::Waiting, {"QRCDE", "xyz", "1234"}, 0, 12,
     false, 1},
    {"kinds 1 and 2 refuse the PC's letters", OfKind(1), {"", "", ""},
     Script({"1\x84" "2", ExtendedKey(scan::kForeignCharacter)}), Ending::Waiting, {"12   ", "   ", "    "}, 0, 12,
     false, 2},
    {"letters that share a scan code are typed", kForm, kABC, Script({"MHPK"}), Ending::Waiting,
     {"MHPKE", "xyz", "1234"}, 0, 14},
};
// clang-format on

std::string Cells(const TextScreen& screen, const FormField& field) {
  std::string text;
  for (int c = field.column; c < field.column + field.length; ++c) {
    const Cell cell = screen.Get(field.row, c);
    // The colours are checked on the way, so reading a field's text also fails the test when an
    // attribute is not 0x0F.
    EXPECT_EQ(cell.attr, kFg | (kBg << 4)) << "cell " << field.row << "," << c;
    text += static_cast<char>(cell.ch);
  }
  return text;
}

TEST(FieldEditor, KeyScripts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    HeadlessPc machine(dir.Path());
    machine.keyboard.patience = 1;
    // All keys are queued beforehand, because EditFields does not return until the edit ends.
    for (const Key& key : c.keys) machine.keyboard.Queue(key);
    // EditFields changes the texts in place, so it works on a copy of the case's start.
    std::vector<std::string> texts = c.start;

    // Running out of keys throws before the assignment takes place, so the ending is still Waiting
    // afterwards.
    Ending ending = Ending::Waiting;
    try {
      ending = EditFields(machine.pc, c.fields, texts, ColourNumbered(kFg), ColourNumbered(kBg)) == EditOutcome::Saved
                   ? Ending::Saved
                   : Ending::Aborted;
    } catch (const ScriptExhausted&) {
    }
    // A failed ASSERT leaves the whole test, so a wrong ending here also skips the cases after it.
    ASSERT_EQ(ending, c.ending);
    // Keys left over would mean the edit ended too early.
    EXPECT_TRUE(machine.keyboard.Empty());
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(machine.display.beeps, c.beeps);

    const TextScreen& screen = machine.pc.screen;
    // Saved texts are trimmed while the screen shows whole fields, so the two cannot be compared:
    // ab against ab and three blanks.
    if (ending == Ending::Saved) {
      EXPECT_FALSE(screen.CursorVisible());
      continue;
    }
    // The screen shows the texts as they stand.
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(Cells(screen, c.fields[i]), texts[i]) << i;
    if (ending == Ending::Waiting) {
      EXPECT_TRUE(screen.CursorVisible());
      EXPECT_EQ(screen.CursorRow(), c.fields[c.field].row);
      EXPECT_EQ(screen.FocusRow(), c.fields[c.field].row);
      EXPECT_EQ(screen.CursorColumn(), c.column);
      EXPECT_EQ(screen.CursorStartLine(), c.insertMode ? 4 : 6);
      EXPECT_EQ(screen.CursorEndLine(), 7);
    }
  }
}

TEST(FieldEditor, DrawsOnlyTheFieldsAndStartsAfreshEachCall) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  machine.keyboard.patience = 1;
  const Cell marker{'.', 0x1E};
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) machine.pc.screen.Put(r, c, marker);

  std::vector<std::string> texts{"ab", "c", ""};
  // The first call ends on the last field in insert mode, so that a position or mode kept for the
  // next call would show below.
  machine.Press(scan::kPageDown);
  machine.Press(scan::kInsert);
  machine.Press(scan::kCtrlF10);
  ASSERT_EQ(EditFields(machine.pc, kForm, texts, ColourNumbered(kFg), ColourNumbered(kBg)), EditOutcome::Saved);
  int touched = 0;
  // Blanks count as touched too, as they replace the marker's attribute 0x1E by 0x0F; the twelve
  // field cells differ from it whatever the texts are.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) touched += machine.pc.screen.Get(r, c) != marker;
  EXPECT_EQ(touched, 5 + 3 + 4);

  // A second call opens on field 1 in overwrite mode.
  try {
    EditFields(machine.pc, kForm, texts, ColourNumbered(kFg), ColourNumbered(kBg));
    // Reached when EditFields returns instead of waiting for a key.
    FAIL() << "the empty script should have run out";
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(machine.pc.screen.CursorRow(), 5);
  EXPECT_EQ(machine.pc.screen.CursorColumn(), 10);
  EXPECT_EQ(machine.pc.screen.CursorStartLine(), 6);
}

}  // namespace
