#include "terminal/terminal_graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ModeCase {
  std::string term;
  std::string reply;  // to the device attributes question
  PictureMode expected;
  bool asks;
};

TEST(TerminalGraphicsTest, ModeComesFromTheDatabaseElseFromTheTerminalsAnswer) {
  const ModeCase cases[] = {
      {"xterm-kitty", "", PictureMode::kKitty, false},
      {"foot", "", PictureMode::kSixels, false},
      {"xterm-256color", "\x1b[?64;1;2;4;6;9;15;18;21;22c", PictureMode::kSixels, true},
      {"xterm-256color", "\x1b[?1;2c", PictureMode::kSymbols, true},
      {"tmux-256color", "\x1b[?62;14;22c", PictureMode::kSymbols, true},
      {"linux", "", PictureMode::kSymbols, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.term + " " + (c.reply.empty() ? "" : c.reply.substr(1)));
    int asked = 0;
    EXPECT_EQ(ChoosePictureMode(c.term, [&] {
                ++asked;
                return c.reply;
              }),
              c.expected);
    EXPECT_EQ(asked, c.asks ? 1 : 0);
  }
}

TEST(TerminalGraphicsTest, SixelsAreTheParameterFourOfTheReply) {
  EXPECT_TRUE(OffersSixels("\x1b[?4c"));
  EXPECT_TRUE(OffersSixels("typed\x1b[?62;4c"));
  EXPECT_FALSE(OffersSixels("\x1b[?14;24c"));
  EXPECT_FALSE(OffersSixels("\x1b[?62;4"));  // not finished
  EXPECT_FALSE(OffersSixels("\x1b[62;4c"));
  EXPECT_FALSE(OffersSixels(""));
}

TEST(TerminalGraphicsTest, SymbolsFillEachRowOfTheTextAreaInTheScreensColours) {
  GraphicsScreen screen;
  screen.FloodFill(0, 0, 4, 15);  // all red
  PictureTarget target;
  target.trueColor = true;
  const std::string bytes = PictureBytes(screen, target);
  for (int row = 1; row <= 25; ++row) EXPECT_NE(bytes.find("\x1b[" + std::to_string(row) + "H"), std::string::npos) << row;
  EXPECT_EQ(bytes.find("\x1b[26H"), std::string::npos);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  EXPECT_NE(bytes.find("170;0;0"), std::string::npos);  // EGA red
  EXPECT_EQ(bytes.find("255;255;255"), std::string::npos);
}

TEST(TerminalGraphicsTest, ImageModesSendOneImageFromTheTopLeft) {
  GraphicsScreen screen;
  screen.Rectangle(10, 10, 600, 300, 14);
  PictureTarget target;
  target.mode = PictureMode::kSixels;
  const std::string sixels = PictureBytes(screen, target);
  EXPECT_NE(sixels.find("\x1b[H\x1bP"), std::string::npos);
  target.mode = PictureMode::kKitty;
  const std::string kitty = PictureBytes(screen, target);
  // The image before replaces, not covers, the one shown.
  EXPECT_EQ(kitty.find("\x1b_Ga=d"), kitty.find("\x1b_G"));
  EXPECT_NE(kitty.find("\x1b_G", kitty.find("\x1b[H")), std::string::npos);
  EXPECT_NE(RemovePictureBytes(PictureMode::kKitty).find("\x1b_Ga=d"), std::string::npos);
  EXPECT_NE(RemovePictureBytes(PictureMode::kSymbols).find("\x1b[2J"), std::string::npos);
}

}  // namespace
