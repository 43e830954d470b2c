/*
 * Drives ReadPromptLine with scripted keys and checks both what it returns and what it leaves on
 * the screen. The keys are queued before the call, which reads them up to Enter. The screen
 * afterwards is read directly, while Seen() gives the earlier ones, one for each key taken.
 */
#include "ui/line_prompt.h"

#include <gtest/gtest.h>

#include "screens/screen_machine.h"

namespace {

constexpr char kBackspace = '\b';

TEST(ReadPromptLine, EchoesEditsAndEndsAtEnter) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line;
    std::string echoed;  // the input area afterwards
  };
  const Case cases[] = {
      {"plain", {"1", "2", "\r"}, "12", "12   "},
      {"backspace erases the last character", {"1", "2", std::string(1, kBackspace), "3", "\r"}, "13", "13   "},
      {"backspace on nothing does nothing", {std::string(1, kBackspace), "a", "\r"}, "a", "a    "},
      {"extended and control keys type nothing", {ExtendedKey(scan::kLeft), "\x1b", "\t", "b", "\r"}, "b", "b    "},
      {"blanks are kept", {" ", "x", " ", "\r"}, " x ", " x   "},
      {"empty line", {"\r"}, "", "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenMachine m;
    for (const Key& key : c.keys) m.headless.keyboard.Queue(key);
    m.pc().screen.SetColors(Colour::kWhite, Colour::kRed);
    EXPECT_EQ(ReadPromptLine(m.pc(), 15, 7, "Enter: ", 74), c.line);
    // Twelve cells from column 7 hold seven of the prompt and five of input, so each expected echo
    // is padded to five and a character left behind by an erase would show.
    EXPECT_EQ(Cells(m.pc().screen, 15, 7, 12), "Enter: " + c.echoed);
    EXPECT_EQ(m.pc().screen.Get(15, 7).attr, 0x4F);
    EXPECT_FALSE(m.pc().screen.CursorVisible());
  }
}

TEST(ReadPromptLine, CursorWaitsVisibleAtTheInputPosition) {
  ScreenMachine m;
  m.Type("ab\b\r");
  ReadPromptLine(m.pc(), 15, 7, "Enter: ", 74);
  // The prompt fills columns 7 to 13, so a, b, backspace and Enter are taken at 14, 15, 16 and 15.
  const int columns[] = {14, 15, 16, 15};
  ASSERT_EQ(m.Seen().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(m.Seen()[i].CursorVisible());
    EXPECT_EQ(m.Seen()[i].CursorRow(), 15);
    EXPECT_EQ(m.Seen()[i].CursorColumn(), columns[i]);
    EXPECT_EQ(m.Seen()[i].FocusRow(), 15);
  }
}

TEST(ReadPromptLine, NothingIsTypedBeyondTheLastColumn) {
  ScreenMachine m;
  m.pc().screen.Move(15, 75);
  m.pc().screen.Write("|");
  // Of the 60 nines 38 fit; the backspace takes one back and the 8 lands in column 74.
  m.Type(std::string(60, '9') + "\b8\r");
  const std::string line = ReadPromptLine(m.pc(), 15, 7, "Enter Record Number to Begin: ", 74);
  // The prompt ends at column 36; input takes columns 37 to 74.
  EXPECT_EQ(line, std::string(37, '9') + "8");
  EXPECT_EQ(Cells(m.pc().screen, 15, 74, 2), "8|");
}

}  // namespace
