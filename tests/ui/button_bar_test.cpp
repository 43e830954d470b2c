/*
 * Checks how buttons are drawn raised and pressed, and how a key turns into a returned choice. The
 * first tests pin DrawButton down cell by cell; the choice test then builds its expected screens
 * with DrawButton on a second machine and compares the two with SameScreen, so it relies on the
 * first ones. A press also takes time, which is measured by reading the machine's clock with Now
 * before and after the call.
 */
#include "ui/button_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/headless.h"
#include "support/test_support.h"

namespace {

// The background is cut to three bits, so bit 7 of the attribute stays clear; green on green, 2
// and 2, gives 0x22.
Cell C(unsigned char ch, int foreground, int background) {
  return Cell{ch, static_cast<std::uint8_t>(foreground | ((background & 7) << 4))};
}

double Now(HeadlessPc& machine) { return SecondsSinceMidnight(machine.clock.Now()); }

bool SameScreen(const TextScreen& a, const TextScreen& b) {
  for (int r = 1; r <= TextScreen::kMaxRows; ++r)
    for (int c = 1; c <= TextScreen::kColumns; ++c)
      if (a.Get(r, c) != b.Get(r, c)) return false;
  return true;
}

// Six characters from column 9, so the label ends at column 14. No hot position is given, and the
// tests expect the second character, N at column 10, to be hot.
const Button kNext{" Next ", 9};
const ButtonColours kGreyPlate{.text = Colour::kBlack,
                               .plate = Colour::kLightGrey,
                               .shadow = Colour::kBlack,
                               .surround = Colour::kBlack,
                               .hot = Colour::kWhite};

class ButtonBarTest : public ::testing::Test {
 protected:
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  TextScreen& screen = machine.pc.screen;
  // Row 46 and the shadow row below it lie outside a 25-row screen, so the mode is set before
  // anything is drawn.
  void SetUp() override { screen.SetMode(50); }
};

TEST_F(ButtonBarTest, RaisedButtonHasPlateHotLetterAndShadow) {
  DrawButton(machine.pc, kNext, 46, kGreyPlate, ButtonState::kRaised);
  EXPECT_EQ(RowText(screen, 46, 9, 14), " Next ");
  for (int c = 9; c <= 14; ++c) EXPECT_EQ(screen.Get(46, c).attr, c == 10 ? 0x7F : 0x70) << c;
  // The shadow lies one column right and one row down: it ends the button's own row at column 15
  // and runs from 10 to 15 below, leaving 9 and 16 alone.
  EXPECT_EQ(screen.Get(46, 15), C(220, 0, 0));
  EXPECT_EQ(screen.Get(47, 9), Cell{});
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(screen.Get(47, c), C(223, 0, 0)) << c;
  EXPECT_EQ(screen.Get(47, 16), Cell{});
}

TEST_F(ButtonBarTest, PressedButtonMovesRightWithoutShadowAndPausesHalfASecond) {
  // A shadow colour that shows, and a surround colour that differs from black.
  ButtonColours colours = kGreyPlate;
  colours.shadow = Colour::kDarkGrey;
  DrawButton(machine.pc, kNext, 46, colours, ButtonState::kRaised);
  machine.Type("x");  // a key does not end the pause, and stays unread
  const double before = Now(machine);
  // Changed after the raised drawing, so that green can come from the press alone.
  colours.surround = Colour::kGreen;
  DrawButton(machine.pc, kNext, 46, colours, ButtonState::kPressed);
  // The limits tell one half-second pause from none and from two.
  EXPECT_GT(Now(machine) - before, 0.5);
  EXPECT_LT(Now(machine) - before, 0.6);
  EXPECT_EQ(machine.keyboard.Pending(), 1u);

  EXPECT_EQ(screen.Get(46, 9), C(' ', 2, 2));  // painted out in the surround colour
  EXPECT_EQ(RowText(screen, 46, 10, 15), " Next ");
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(screen.Get(46, c).attr, c == 11 ? 0x7F : 0x70) << c;
  for (int c = 10; c <= 15; ++c) EXPECT_EQ(screen.Get(47, c), C(223, 2, 0)) << c;
}

TEST_F(ButtonBarTest, StatesOtherThanRaisedOrPressedDrawNothing) {
  HeadlessPc untouched(dir.Path());
  untouched.pc.screen.SetMode(50);
  for (int state : {2, -1}) {
    DrawButton(machine.pc, kNext, 46, kGreyPlate, static_cast<ButtonState>(state));
  }
  EXPECT_TRUE(SameScreen(screen, untouched.pc.screen));
}

TEST_F(ButtonBarTest, ChoiceUpperCasesAndPressesOnlyButtonKeysOtherThanQuit) {
  const ButtonBar bar = CustomerBar();
  const struct {
    Key key;
    std::string returned;
    int pressedColumn;  // 0: nothing drawn pressed
  } cases[] = {
      {"n", "N", 9},   {"N", "N", 9},   {"d", "D", 18}, {"v", "V", 29},         {"p", "P", 42},
      {"t", "T", 64},  {"q", "Q", 0},   {"X", "X", 0},  {"x", "X", 0},          {"\r", "\r", 0},
      {ExtendedKey(scan::kDown), "", 0}, {ExtendedKey(scan::kF1), "", 0},
  };
  for (const auto& c : cases) {
    // A new machine for each key, since the pressed button and the clock would carry over.
    HeadlessPc m(dir.Path());
    m.pc.screen.SetMode(50);
    HeadlessPc expected(dir.Path());
    expected.pc.screen.SetMode(50);
    for (const Button& button : bar.buttons)
      DrawButton(expected.pc, button, bar.row, bar.colours, ButtonState::kRaised);
    // The press comes after the whole bar is raised, as it paints over the raised button. With
    // pressedColumn 0 no button matches and the bar stays raised.
    for (const Button& button : bar.buttons) {
      if (button.column == c.pressedColumn)
        DrawButton(expected.pc, button, bar.row, bar.colours, ButtonState::kPressed);
    }
    m.keyboard.Queue(c.key);
    const double before = Now(m);
    EXPECT_EQ(ButtonBarChoice(m.pc, bar), c.returned) << "key " << int(c.key.back());
    EXPECT_TRUE(SameScreen(m.pc.screen, expected.pc.screen)) << "key " << int(c.key.back());
    // The pause must come with a press and with nothing else: Q is returned at once although the
    // bar has a Quit button.
    EXPECT_EQ(Now(m) - before > 0.5, c.pressedColumn != 0) << "key " << int(c.key.back());
  }
}

TEST_F(ButtonBarTest, BarsLabelsPlacesAndHotLetters) {
  const struct {
    ButtonBar bar;
    std::string keys;
    int row, shadow;
  } bars[] = {{CustomerBar(), "NDVPQT", 46, 0}, {SubscriberBar(), "NDPQT", 20, 8}};
  for (const auto& b : bars) {
    HeadlessPc m(dir.Path());
    m.pc.screen.SetMode(50);
    m.Type("\x01");  // no button's key
    ButtonBarChoice(m.pc, b.bar);
    std::string keys;
    for (const Button& button : b.bar.buttons) {
      // Positions count from 1: " prinT " at column 64 with position 6 has its T at 69.
      const int hot = button.column + button.hotPosition - 1;
      keys += static_cast<char>(m.pc.screen.Get(b.row, hot).ch);
      EXPECT_EQ(RowText(m.pc.screen, b.row, button.column, button.column + int(button.label.size()) - 1),
                button.label);
      EXPECT_EQ(m.pc.screen.Get(b.row, hot).attr, 0x7F) << button.label;
      EXPECT_EQ(m.pc.screen.Get(b.row + 1, button.column + 1), C(223, b.shadow, 0)) << button.label;
    }
    EXPECT_EQ(keys, b.keys);
  }
  // The hot letter of " prinT " is its sixth character.
  EXPECT_EQ(CustomerBar().buttons.back().label, " prinT ");
  EXPECT_EQ(CustomerBar().buttons.back().hotPosition, 6);
}

TEST_F(ButtonBarTest, QuitDrawnPressedAtItsOwnColumn) {
  const struct {
    ButtonBar bar;
    int row, column;
  } bars[] = {{CustomerBar(), 46, 55}, {SubscriberBar(), 20, 48}};
  for (const auto& b : bars) {
    HeadlessPc m(dir.Path());
    m.pc.screen.SetMode(50);
    const double before = Now(m);
    // Nothing is drawn beforehand. On the customer bar the label moves from column 55 to 56, so
    // its Q is at 57 and column 55 is painted in the surround colour.
    DrawQuitPressed(m.pc, b.bar);
    EXPECT_GT(Now(m) - before, 0.5);
    EXPECT_EQ(RowText(m.pc.screen, b.row, b.column + 1, b.column + 6), " Quit ");
    EXPECT_EQ(m.pc.screen.Get(b.row, b.column),
              C(' ', NumberOf(b.bar.colours.surround), NumberOf(b.bar.colours.surround)));
    EXPECT_EQ(m.pc.screen.Get(b.row, b.column + 2).attr, 0x7F);
  }
}

}  // namespace
