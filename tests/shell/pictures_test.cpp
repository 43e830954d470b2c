/*
 * Checks the picture format from two sides. The first two tests load the shipped main and data
 * pictures and look for the text and colours that the rest of the program relies on. The others
 * build small picture sources in memory and check the cells the parser makes, or the line its
 * error names. The tests read pictures through At and Text, which count rows and columns from 1 as
 * the screen does.
 */
#include <gtest/gtest.h>

#include "shell/menus.h"
#include "shell/shell_harness.h"

namespace {

// A cell is two bytes, character then attribute, in rows of 80: row 2, column 1 starts at byte
// 160. Callers keep to rows 1 to 25 and columns 1 to 80.
Cell At(const ScreenImage& image, int row, int column) {
  const int i = ((row - 1) * 80 + column - 1) * 2;
  return Cell{image[i], image[i + 1]};
}

// Both ends are included. The result holds the PC's one-byte character codes, not UTF-8, so box
// characters must be compared as bytes such as \xC9.
std::string Text(const ScreenImage& image, int row, int from, int to) {
  std::string text;
  for (int c = from; c <= to; ++c) text += static_cast<char>(At(image, row, c).ch);
  return text;
}

// Each title inside its region on the menu bar, in black on light grey, its
// hot letter (the first) in a colour of its own.
TEST(ShippedPictures, MainPictureCarriesTheMenuTitles) {
  const ScreenImage picture = ShippedPicture("main");
  for (const MenuDef& menu : Menus()) {
    int found = 0;
    for (int row = 2; row <= 4; ++row) {
      const std::string region = Text(picture, row, menu.titleColumns.from, menu.titleColumns.to);
      // The whole title must lie inside the region. Rows without it are skipped, and the count
      // after the loop demands exactly one of the three.
      const std::size_t at = region.find(menu.title);
      if (at == std::string::npos) continue;
      ++found;
      const int first = menu.titleColumns.from + static_cast<int>(at);
      const Cell hot = At(picture, row, first);
      EXPECT_EQ(menu.hotLetter, hot.ch);
      EXPECT_EQ(7, hot.attr >> 4) << menu.title;
      for (int c = first + 1; c < first + static_cast<int>(menu.title.size()); ++c) {
        EXPECT_EQ(0x70, At(picture, row, c).attr) << menu.title << " column " << c;
      }
      EXPECT_NE(0x70, hot.attr) << menu.title;
    }
    EXPECT_EQ(1, found) << menu.title;
  }
}

TEST(ShippedPictures, DataPictureLabelsTheStepsAndFramesTheBar) {
  const ScreenImage picture = ShippedPicture("data");
  const std::pair<int, std::string> steps[] = {{6, "Copying the mail folder"},
                                               {9, "Selecting and decoding submissions"},
                                               {12, "Importing ads, subscriptions and requests"},
                                               {15, "Finished"}};
  for (const auto& [row, label] : steps) {
    EXPECT_EQ(' ', At(picture, row, 10).ch) << row;
    EXPECT_EQ(7, At(picture, row, 10).attr >> 4) << row;  // the marks are drawn on light grey
    // True only when the label is found. The search starts at column 11, just past the cell kept
    // blank for the mark.
    EXPECT_EQ(std::string::npos == Text(picture, row, 11, 80).find(label), false) << label;
  }
  for (int c = 8; c <= 73; ++c) {
    EXPECT_EQ((Cell{' ', 0x00}), At(picture, 19, c)) << c;
    EXPECT_EQ(196, At(picture, 18, c).ch) << c;
    EXPECT_EQ(196, At(picture, 20, c).ch) << c;
  }
  EXPECT_EQ(179, At(picture, 19, 7).ch);
  EXPECT_EQ(179, At(picture, 19, 74).ch);
}

std::string Source(const std::string& palette, const std::vector<std::string>& drawing,
                   const std::vector<std::string>& colours) {
  std::string text = "# a picture\npalette\n" + palette + "text\n";
  for (const auto& line : drawing) text += line + "\n";
  text += "colours\n";
  for (const auto& line : colours) text += line + "\n";
  return text;
}

TEST(PictureSource, DrawingAndColourMapBecomeCells) {
  std::vector<std::string> drawing(25, "");
  drawing[0] = "╔═╗ #?";
  // Width counts characters, not bytes: this line is 82 bytes of UTF-8 but fills exactly 80
  // columns.
  drawing[24] = std::string(79, 'x') + "█";
  std::vector<std::string> colours(25, std::string(80, '.'));
  colours[0][1] = 'M';
  colours[24][79] = 'b';
  // The palette also covers a trailing remark, an empty line and lower-case hex digits, all of
  // which must be accepted.
  const ScreenImage image = ParsePictureSource(Source(". 1F  white on blue\nM 70\n\nb 8c\n", drawing, colours));
  EXPECT_EQ((Cell{201, 0x1F}), At(image, 1, 1));
  EXPECT_EQ((Cell{205, 0x70}), At(image, 1, 2));
  EXPECT_EQ((Cell{187, 0x1F}), At(image, 1, 3));
  EXPECT_EQ("\xC9\xCD\xBB #?" + std::string(74, ' '), Text(image, 1, 1, 80));
  // An empty drawing line is padded with blanks, which still take their colour from the map.
  EXPECT_EQ((Cell{' ', 0x1F}), At(image, 2, 80));
  EXPECT_EQ((Cell{219, 0x8C}), At(image, 25, 80));
}

TEST(PictureSource, FaultsNameTheirLine) {
  const std::vector<std::string> drawing(25, "ok");
  const std::vector<std::string> colours(25, std::string(80, '.'));
  auto with = [&](int index, std::vector<std::string> lines, const std::string& line) {
    lines[index] = line;
    return lines;
  };
  const std::pair<std::string, std::string> cases[] = {
      {Source(". 1", drawing, colours), "line 3"},
      {Source(". 1F\n", with(4, drawing, "a € sign"), colours), "line 9: a character the PC cannot show"},
      {Source(". 1F\n", with(0, drawing, std::string(81, 'x')), colours), "line 5: more than 80"},
      {Source(". 1F\n", drawing, with(2, colours, std::string(79, '.'))), "line 33: a colour map line has 80 keys"},
      {Source(". 1F\n", drawing, with(3, colours, "q" + std::string(79, '.'))), "line 34: the key 'q'"},
      {Source(". 1F\n", std::vector<std::string>(24, ""), colours), "colours"},
      {Source(". 1F\n", drawing, colours) + "more\n", "line 56: text after the colour map"},
      {"text\n", "expected the section palette"},
  };
  for (const auto& [source, message] : cases) {
    try {
      ParsePictureSource(source);
      // Reached only when the parser accepts the source. An exception of another type passes the
      // catch below and fails the test as well.
      ADD_FAILURE() << "accepted; expected " << message;
    } catch (const PictureSourceError& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(message)) << error.what();
    }
  }
}

}  // namespace
