/*
 * Covers or reveals the 25 x 80 text screen in animated steps. A wipe picks one pattern by number
 * and writes a fill string through the screen's text operations; a picture is loaded whole and
 * then poked cell by cell into video memory. Both call AnimationFrame after each step, so the
 * pattern can be seen growing.
 */
#include "ui/screen_effects.h"

#include <array>
#include <string>

#include "pc/pc.h"
#include "ui/screen_image.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// The callers count copies, not characters: 80 copies make exactly one row only when `fill` is one
// character long.
std::string Repeat(std::string_view fill, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += fill;
  return text;
}

// Every wipe step writes through the text operations with the cursor hidden.
void WriteAt(Pc& pc, int row, int column, const std::string& text) {
  pc.screen.Move(row, column, false);
  pc.screen.Write(text);
}

void RowsFromTopAndBottom(Pc& pc, std::string_view fill) {
  const std::string row = Repeat(fill, kColumns);
  for (int t = 1; t <= 13; ++t) {
    WriteAt(pc, t, 1, row);
    WriteAt(pc, 26 - t, 1, row);
    AnimationFrame(pc);
  }
}

void RowsAndStripsClosingIn(Pc& pc, std::string_view fill) {
  const std::string row = Repeat(fill, kColumns);
  const std::string strip = Repeat(fill, 3);
  for (int t = 1; t <= 13; ++t) {
    const int b = 26 - t;
    WriteAt(pc, t, 1, row);
    WriteAt(pc, b, 1, row);
    for (int r = 1; r <= kRows; ++r) {
      // The strips move inwards three columns a step: t = 1 covers columns 1-3 and 78-80, t = 13
      // covers 37-39 and 42-44. Columns 40 and 41 are left to the full rows.
      WriteAt(pc, r, 3 * t - 2, strip);
      WriteAt(pc, r, 3 * b + 3, strip);
    }
    AnimationFrame(pc);
  }
}

void BoxFromCentre(Pc& pc, std::string_view fill) {
  const std::string strip = Repeat(fill, 3);
  for (int t = 13; t >= 1; --t) {
    const int b = 26 - t;
    // The edge spans the gap between the two strips: 2 wide from column 40 at t = 13, 74 wide from
    // column 4 at t = 1.
    const std::string edge = Repeat(fill, 3 * b - 3 * t + 2);
    WriteAt(pc, t, 3 * t + 1, edge);
    WriteAt(pc, b, 3 * t + 1, edge);
    for (int r = t; r <= b; ++r) {
      WriteAt(pc, r, 3 * t - 2, strip);
      WriteAt(pc, r, 3 * b + 3, strip);
    }
    AnimationFrame(pc);
  }
}

void TopToBottom(Pc& pc, std::string_view fill) {
  const std::string row = Repeat(fill, kColumns);
  for (int r = 1; r <= kRows; ++r) {
    WriteAt(pc, r, 1, row);
    AnimationFrame(pc);
  }
}

// 5 x 10 blocks of 5 rows by 8 columns, each filled once in random order.
void RandomBlocks(Pc& pc, std::string_view fill) {
  const std::string blockRow = Repeat(fill, 8);
  std::array<std::array<bool, 11>, 6> filled{};
  Randomize(pc);
  for (int count = 0; count < 50; ++count) {
    int i = 0;
    int j = 0;
    // Draws again until a free block comes up; 50 rounds for 50 blocks mean one is always left.
    // The indices run from 1, so RandomUnit must stay below 1 or they would pass the end of the
    // array.
    do {
      i = static_cast<int>(RandomUnit(pc) * 5) + 1;
      j = static_cast<int>(RandomUnit(pc) * 10) + 1;
    } while (filled[i][j]);
    filled[i][j] = true;
    for (int r = 5 * i - 4; r <= 5 * i; ++r) WriteAt(pc, r, 8 * j - 7, blockRow);
    AnimationFrame(pc);
  }
}

void Blinds(Pc& pc, std::string_view fill) {
  const std::string cell(fill);
  for (int k = 0; k <= 9; ++k) {
    for (int g = 1; g <= 71; g += 10) {
      for (int r = 1; r <= kRows; ++r) WriteAt(pc, r, g + k, cell);
    }
    AnimationFrame(pc);
  }
}

}  // namespace

// B4h is the low byte of the monochrome CRT controller port, 3B4h; any other value counts as
// colour.
unsigned VideoSegment(const Pc& pc) { return pc.biosCrtPortLow == 0xB4 ? 0xB000 : 0xB800; }

void ShowScreenImage(Pc& pc, std::string_view fileName) {
  pc.screen.SetColors(Colour::kBlack, Colour::kBlack);
  const ScreenImage image = LoadScreenImage(pc, fileName);
  // Straight into video memory, ten columns at a time like opening blinds;
  // each pass is one frame so the effect can be seen.
  for (int k = 0; k <= 9; ++k) {
    for (int c = 0; c <= 70; c += 10) {
      for (int r = 1; r <= kRows; ++r) {
        // Two bytes a cell, 160 a row: row 25, column 80 gives 24 * 160 + 79 * 2 = 3998, and its
        // attribute is byte 3999, the last of the image.
        const int offset = (r - 1) * 160 + (c + k) * 2;
        pc.screen.Poke(offset, image[offset]);
        pc.screen.Poke(offset + 1, image[offset + 1]);
      }
    }
    AnimationFrame(pc);
  }
}

// An effect number without a pattern draws nothing, but the cursor still goes to the top left
// corner, hidden.
void WipeScreen(Pc& pc, int effect, std::string_view fill) {
  switch (effect) {
    case 1: RowsFromTopAndBottom(pc, fill); break;
    case 6: RowsAndStripsClosingIn(pc, fill); break;
    case 7: BoxFromCentre(pc, fill); break;
    case 11: TopToBottom(pc, fill); break;
    case 15: RandomBlocks(pc, fill); break;
    case 17: Blinds(pc, fill); break;
    default: break;
  }
  pc.screen.Move(1, 1, false);
}
