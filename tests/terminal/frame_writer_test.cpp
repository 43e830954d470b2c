/*
 * Checks the bytes WriteFrame sends to turn one Frame into the next, given the Pen it starts from
 * and the TerminalKind. Tables of ByteCase pin exact sequences for small changes, while
 * ModelTerminal plays longer output back and compares its cells and cursor with the frame wanted.
 * Each result carries the pen it left, which the next call needs together with the frame just
 * shown. FixedColoursOf is tested on its own and also tells ExpectShows what to expect in 256
 * colours.
 */
#include "terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pc/cp437.h"
#include "terminal/contrast.h"
#include "terminal/terminal_view.h"

namespace {

// Just enough of a terminal to replay what the writer sends: cursor moves,
// SGR colours (back to PC colour numbers, or with `fixedColours` kept as the
// fixed colours' numbers), clear, cursor visibility, UTF-8 glyphs, auto-wrap
// off. Anything else it does not know fails the test.
class ModelTerminal {
 public:
  // The cells start as blanks in 9 on 9, a mark for "not coloured yet". ReplayedFramesMatch draws
  // no background above 7, so a cell the writer leaves out fails ExpectShows even where a blank is
  // wanted.
  ModelTerminal(int rows, int columns, bool fixedColours = false)
      : rows_(rows), columns_(columns), fixedColours_(fixedColours), cells_(rows * columns, Glyph{' ', 9, 9}) {}

  // The checks are fatal assertions, which end only the function they stand in: after one fails in
  // Control, this loop still reads on to the end of the bytes.
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "escape at " << i;
        // A sequence runs to its first byte in 0x40 to 0x7E: "\x1b[5;10H" gives Control the body
        // "5;10" and the final 'H'.
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (byte == '\r') {
        column_ = 1;
        ++i;
      } else {
        ASSERT_GE(byte, 0x20) << "control byte sent";
        // The lead byte tells the length of a UTF-8 character: 0xE2, which starts the line-drawing
        // glyphs, gives 3. The cell keeps the CP437 byte, as the frame does.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        const std::string glyph = Utf8ToCp437(bytes.substr(i, length));
        At(row_, column_) = Glyph{static_cast<std::uint8_t>(glyph[0]), static_cast<std::uint8_t>(fg_),
                                  static_cast<std::uint8_t>(bg_)};
        if (column_ < columns_) ++column_;
        i += length;
      }
    }
  }

  // What the frame's area shows; a cell written as byte 0 reads back blank.
  void ExpectShows(const Frame& frame) const {
    for (int r = 1; r <= frame.rows; ++r) {
      for (int c = 1; c <= frame.columns; ++c) {
        Glyph want = frame.At(r, c);
        if (fixedColours_) {
          const FixedColours fixed = FixedColoursOf(want.ch, want.fg, want.bg);
          want = {want.ch, static_cast<std::uint8_t>(fixed.fg), static_cast<std::uint8_t>(fixed.bg)};
        }
        if (want.ch == 0) want.ch = ' ';
        const Glyph got = cells_[(r - 1) * columns_ + (c - 1)];
        ASSERT_TRUE(got == want) << "cell " << r << "," << c << ": got '" << got.ch << "' " << int(got.fg) << "/"
                                 << int(got.bg) << ", want '" << want.ch << "' " << int(want.fg) << "/"
                                 << int(want.bg);
      }
    }
    ASSERT_EQ(cursorVisible_, frame.cursorVisible);
    if (frame.cursorVisible) {
      ASSERT_EQ(row_, frame.cursorRow);
      ASSERT_EQ(column_, frame.cursorColumn);
    }
  }

 private:
  // Rows and columns count from 1, and cells_ runs row by row over the terminal's width, not the
  // frame's: row 2, column 3 at width 100 is cell 102.
  Glyph& At(int r, int c) { return cells_[(r - 1) * columns_ + (c - 1)]; }

  static int PcFromAnsi(int ansi) {
    for (int pc = 0; pc < 8; ++pc)
      if (kAnsiFromPc[pc] == ansi) return pc;
    return -1;
  }

  // The PC colour of an RGB value.
  static int PcFromRgb(int r, int g, int b) {
    // Only an exact palette entry counts: 170, 85, 0 packs to 0xAA5500, brown, number 6.
    for (int pc = 0; pc < 16; ++pc)
      if (kVgaPalette[pc] ==
          (static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b)))
        return pc;
    ADD_FAILURE() << "colour outside the palette";
    return -1;
  }

  void Control(const std::string& body, char final) {
    std::vector<int> params;
    const bool privateMode = !body.empty() && body[0] == '?';
    std::string digits = privateMode ? body.substr(1) : body;
    if (final == 'q') {
      ASSERT_EQ(digits.back(), ' ');  // cursor shape
      return;
    }
    std::size_t at = 0;
    // Splits at semicolons: "5;10" gives 5 and 10. An empty body gives no parameters, and an empty
    // field makes stoi throw, which fails the test.
    while (at <= digits.size() && !digits.empty()) {
      const auto semi = digits.find(';', at);
      params.push_back(std::stoi(digits.substr(at, semi - at)));
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    const int n = params.empty() ? 1 : params[0];
    switch (final) {
      case 'H':
        row_ = params.empty() ? 1 : params[0];
        column_ = params.size() > 1 ? params[1] : 1;
        break;
      case 'A': row_ -= n; break;
      case 'B': row_ += n; break;
      case 'C': column_ = std::min(column_ + n, columns_); break;
      case 'D': column_ -= n; break;
      case 'J':
        // Only the clear of the whole screen is known. It puts the 9 on 9 mark back, so the cells
        // must be written afresh, and leaves the cursor where it was.
        ASSERT_EQ(n, 2);
        std::fill(cells_.begin(), cells_.end(), Glyph{' ', 9, 9});
        break;
      case 'h':
      case 'l':
        // Mode 25 is the cursor; other private modes, such as the 2026 that brackets an update,
        // are accepted without effect.
        ASSERT_TRUE(privateMode);
        if (params[0] == 25) cursorVisible_ = final == 'h';
        break;
      case 'm':
        if (params.empty()) params.push_back(0);
        // One sequence may hold several attributes, so k also jumps over the arguments of 38 and
        // 48: two for "5;n", four for "2;r;g;b".
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          // The bright codes add 8: 93 is ANSI 3, which is PC 6, and so gives 14, yellow. Bright
          // backgrounds, 100 to 107, have no branch and fail as unknown.
          if (p == 0) fg_ = bg_ = 9;  // the terminal's own colours: no PC colour
          else if (p >= 30 && p <= 37) fg_ = PcFromAnsi(p - 30);
          else if (p >= 90 && p <= 97) fg_ = PcFromAnsi(p - 90) + 8;
          else if (p >= 40 && p <= 47) bg_ = PcFromAnsi(p - 40);
          else if ((p == 38 || p == 48) && params[k + 1] == 5) {
            // Numbers below 16 can be redefined by the terminal's colour scheme, so the fixed
            // colours start at 16.
            ASSERT_GE(params[k + 2], 16) << "a colour of the theme";
            ASSERT_TRUE(fixedColours_);
            (p == 38 ? fg_ : bg_) = params[k + 2];
            k += 2;
          } else if (p == 38 || p == 48) {
            ASSERT_EQ(params[k + 1], 2);
            (p == 38 ? fg_ : bg_) = PcFromRgb(params[k + 2], params[k + 3], params[k + 4]);
            k += 4;
          } else
            FAIL() << "SGR " << p;
        }
        break;
      default:
        FAIL() << "unexpected control " << final;
    }
    ASSERT_GE(row_, 1);
    ASSERT_GE(column_, 1);
  }

  int rows_, columns_;
  bool fixedColours_;
  std::vector<Glyph> cells_;
  int row_ = 1, column_ = 1, fg_ = 9, bg_ = 9;
  bool cursorVisible_ = true;
};

Frame Blank(int rows = 25) {
  Frame frame(rows, 80);
  return frame;
}

// One expected output: WriteFrame goes from Blank() to `next`, starting at `pen` on a terminal of
// `kind`, and must give exactly `expected`.
struct ByteCase {
  const char* name;
  Frame next;
  Pen pen;
  TerminalKind kind;
  std::string expected;
};

Frame With(Frame frame, int row, int column, Glyph glyph) {
  frame.At(row, column) = glyph;
  return frame;
}

Frame WithCursor(Frame frame, int row, int column) {
  frame.cursorVisible = true;
  frame.cursorRow = row;
  frame.cursorColumn = column;
  return frame;
}

}  // namespace

TEST(FrameWriter, SendsOnlyWhatChanged) {
  // A pen is row, column, foreground, background. In 7 on 0 it already has a blank cell's colours,
  // so a case shows only the codes its change needs; a pen with -1 for its colours has both sent.
  const Pen home{1, 1, 7, 0};
  const TerminalKind plain{};
  // After 'a' in column 1 the cursor is in column 2. To reach column 4 the two blanks between are
  // written again, while column 40 is 38 away and the move "\x1b[38C" takes fewer bytes.
  const ByteCase cases[] = {
      {"nothing changed", Blank(), home,
       TerminalKind{.trueColor = true, .synchronizedUpdate = true, .cursorShapes = true}, ""},
      {"one cell", With(Blank(), 5, 10, {'X', 7, 0}), home, plain, "\x1b[5;10HX"},
      {"colour only", With(Blank(), 1, 1, {' ', 14, 0}), home, plain, "\x1b[93m "},
      {"background only", With(Blank(), 1, 1, {' ', 7, 4}), home, plain, "\x1b[41m "},
      {"blue is ANSI 4", With(Blank(), 1, 1, {'a', 1, 1}), home, plain, "\x1b[34;44ma"},
      {"brown in 24 bits", With(Blank(), 1, 1, {'a', 6, 0}), home, TerminalKind{.trueColor = true},
       "\x1b[38;2;170;85;0ma"},
      {"last cell of the screen", With(Blank(), 25, 80, {'Z', 7, 0}), home, plain, "\x1b[25;80HZ"},
      {"same row, short gap re-sent", With(With(Blank(), 3, 1, {'a', 7, 0}), 3, 4, {'b', 7, 0}), Pen{3, 1, 7, 0}, plain,
       "a  b"},
      {"same row, long gap skipped", With(With(Blank(), 3, 1, {'a', 7, 0}), 3, 40, {'b', 7, 0}), Pen{3, 1, 7, 0}, plain,
       "a\x1b[38Cb"},
      {"next row, same column", With(Blank(), 4, 1, {'c', 7, 0}), Pen{3, 1, 7, 0}, plain, "\x1b[Bc"},
      {"cursor shown", WithCursor(Blank(), 2, 5), home, plain, "\x1b[2;5H\x1b[?25h"},
      {"light grey and blue of the fixed 256", With(Blank(), 1, 1, {'a', 7, 1}), Pen{1, 1, -1, -1},
       TerminalKind{.colours = 256}, "\x1b[38;5;248;48;5;19ma"},
      {"white on black of the fixed 256", With(Blank(), 1, 1, {'a', 15, 0}), Pen{1, 1, -1, -1},
       TerminalKind{.colours = 256}, "\x1b[38;5;231;48;5;16ma"},
      {"24 bits win over 256", With(Blank(), 1, 1, {'a', 6, 0}), home, TerminalKind{.trueColor = true, .colours = 256},
       "\x1b[38;2;170;85;0ma"},
      {"white on light grey made legible in 256", With(Blank(), 1, 1, {'G', 15, 7}), Pen{1, 1, -1, -1},
       TerminalKind{.colours = 256}, "\x1b[38;5;237;48;5;248mG"},
      {"24 bits keep white on light grey", With(Blank(), 1, 1, {'G', 15, 7}), Pen{1, 1, -1, -1},
       TerminalKind{.trueColor = true, .colours = 256}, "\x1b[38;2;255;255;255;48;2;170;170;170mG"},
      {"bracketed when the terminal can", With(Blank(), 1, 2, {'q', 7, 0}), home,
       TerminalKind{.synchronizedUpdate = true}, "\x1b[?2026h q\x1b[?2026l"},
  };
  for (const ByteCase& c : cases) {
    const FrameBytes out = WriteFrame(Blank(), c.next, c.pen, c.kind);
    EXPECT_EQ(out.bytes, c.expected) << c.name;
  }
}

// Each PC colour goes to the fixed colour nearest to it.
TEST(FrameWriter, FixedColoursStandNearTheVgaPalette) {
  // Numbers from 232 are greys of value 8 + 10 * (n - 232), so light grey, 170 a channel, is
  // nearest to 248 with 168. Blue, 0, 0, 170, goes to 19, which is 0, 0, 175.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(Xterm256FromPc(colour), expected[colour]) << colour;
}

// In 256 colours a character that would read below 4.5:1 on its
// background gets a colour that reads; backgrounds, blanks, frame lines,
// blocks and shades, and characters hidden in their background's colour
// keep the nearest fixed colours.
TEST(FrameWriter, FixedColoursMakeTextLegible) {
  const struct {
    const char* name;
    std::uint8_t ch;
    int fg, bg;
    FixedColours expected;
  } cases[] = {
      {"white on light grey: a dark grey", 'G', 15, 7, {237, 248}},
      {"a frame line keeps its colour, so a bevel stays light", 0xC4, 15, 7, {231, 248}},
      {"and dark", 0xB3, 8, 7, {240, 248}},
      {"blue on black: a lighter blue", 'a', 1, 0, {68, 16}},
      {"dark grey on black: a lighter grey", 'a', 8, 0, {243, 16}},
      {"light red on light grey: a dark red", 'Q', 12, 7, {52, 248}},
      {"black on light grey reads as it is", 'a', 0, 7, {16, 248}},
      {"white on blue reads as it is", 'a', 15, 1, {231, 19}},
      {"a full block is the colour shown", 219, 8, 0, {240, 16}},
      {"a half block too", 223, 15, 7, {231, 248}},
      {"a shade too", 177, 1, 0, {19, 16}},
      {"a blank", ' ', 1, 0, {19, 16}},
      {"a character in its background's colour stays hidden", 'a', 7, 7, {248, 248}},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedColoursOf(c.ch, c.fg, c.bg), c.expected) << c.name;
}

// Every PC colour reads on every PC background, bright ones too, where the
// nearest fixed colours do not; the background is always the nearest.
TEST(FrameWriter, EveryPairReadsInFixedColours) {
  for (int bg = 0; bg < 16; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const FixedColours fixed = FixedColoursOf('a', fg, bg);
      const std::string pair = std::to_string(fg) + " on " + std::to_string(bg);
      EXPECT_EQ(fixed.bg, Xterm256FromPc(bg)) << pair;
      const double nearest = ContrastRatio(Xterm256Rgb(Xterm256FromPc(fg)), Xterm256Rgb(fixed.bg));
      // Equal colours have the lowest ratio, 1:1, yet must stay as they are, or a hidden character
      // would appear.
      if (fg == bg || nearest >= kLegibleContrast) {
        EXPECT_EQ(fixed.fg, Xterm256FromPc(fg)) << pair;
      } else {
        EXPECT_GE(fixed.fg, 16) << pair;
        EXPECT_GE(ContrastRatio(Xterm256Rgb(fixed.fg), Xterm256Rgb(fixed.bg)), kLegibleContrast) << pair;
      }
    }
  }
}

// Terminals differ in where the cursor stands after a glyph in the last column, so the pen comes
// back with column 0, unknown. The next change is just one cell to the left, yet needs the
// absolute move to 25;79. The colours are still known and are not sent again.
TEST(FrameWriter, LastCellLeavesThePenUnknown) {
  const FrameBytes out = WriteFrame(Blank(), With(Blank(), 25, 80, {'Z', 7, 0}), Pen{1, 1, 7, 0}, {});
  EXPECT_EQ(out.pen.column, 0);
  const FrameBytes next = WriteFrame(With(Blank(), 25, 80, {'Z', 7, 0}),
                                     With(With(Blank(), 25, 80, {'Z', 7, 0}), 25, 79, {'Y', 7, 0}), out.pen, {});
  EXPECT_EQ(next.bytes, "\x1b[25;79HY");
}

TEST(FrameWriter, RepaintsAllOfAFrameOfAnotherSize) {
  Frame next = With(Blank(50), 50, 80, {0xC4, 15, 1});
  next = WithCursor(next, 50, 1);
  const FrameBytes out = WriteFrame(Blank(25), next, Pen{}, {});
  // Searching back from position 0 tests only the start of the bytes. The reset must come before
  // the clear, as many terminals clear with the current background.
  EXPECT_EQ(out.bytes.rfind("\x1b[0m\x1b[2J", 0), 0u);
  ModelTerminal terminal(50, 100);
  terminal.Feed(out.bytes);
  terminal.ExpectShows(next);
}

TEST(FrameWriter, BlinkingCellsChangePhaseAlone) {
  TextScreen screen;
  screen.SetColors(Colour::kYellow, Colour::kBlue, Blink::kBlinking);
  screen.Move(10, 20);
  screen.Write("!");
  ViewState view;
  // Both frames come from the same screen and differ in the blink phase alone; when hidden, the
  // character takes its background's colour, so 14 on 1 becomes 1 on 1.
  const Frame on = ComposeFrame(screen, 25, view);
  view.blinkVisible = false;
  const Frame off = ComposeFrame(screen, 25, view);
  EXPECT_EQ(on.At(10, 20), (Glyph{'!', 14, 1}));
  EXPECT_EQ(off.At(10, 20), (Glyph{'!', 1, 1}));
  // The pen already has background 1, so only the foreground is sent: PC 1 is ANSI 4, hence 34.
  const FrameBytes out = WriteFrame(on, off, Pen{1, 1, 14, 1}, {});
  EXPECT_EQ(out.bytes, "\x1b[10;20H\x1b[34m!");
}

// Random frames replayed on the model terminal: whatever the writer
// chooses, the terminal ends up showing exactly the frame.
TEST(FrameWriter, ReplayedFramesMatch) {
  // The fixed seed gives the same frames on each run, so a failing step can be repeated.
  std::mt19937 random(7);
  for (const TerminalKind& kind : {TerminalKind{.synchronizedUpdate = true, .cursorShapes = true},
                                   TerminalKind{.trueColor = true, .synchronizedUpdate = true, .cursorShapes = true},
                                   TerminalKind{.synchronizedUpdate = true, .cursorShapes = true, .colours = 256}}) {
    // The model must keep colours in the form the writer sends: 24 bits win over 256, so fixed
    // numbers are kept only without them.
    ModelTerminal terminal(25, 100, kind.colours == 256 && !kind.trueColor);
    // The model holds no coloured cell yet, so the first step, from a default frame and pen, must
    // write all 25 * 80 = 2000 cells.
    Frame shown;
    Pen pen;
    Frame next = Blank();
    for (int step = 0; step < 200; ++step) {
      const int changes = static_cast<int>(random() % 40);
      for (int k = 0; k < changes; ++k) {
        const int row = 1 + static_cast<int>(random() % 25), column = 1 + static_cast<int>(random() % 80);
        // All 256 characters and 16 foregrounds can come up, but backgrounds stay within 0 to 7,
        // since the model knows no bright ones.
        next.At(row, column) = Glyph{static_cast<std::uint8_t>(random() % 256),
                                     static_cast<std::uint8_t>(random() % 16),
                                     static_cast<std::uint8_t>(random() % 8)};
      }
      next.cursorVisible = random() % 3 != 0;
      next.cursorRow = 1 + static_cast<int>(random() % 25);
      next.cursorColumn = 1 + static_cast<int>(random() % 80);
      const FrameBytes out = WriteFrame(shown, next, pen, kind);
      terminal.Feed(out.bytes);
      ASSERT_NO_FATAL_FAILURE(terminal.ExpectShows(next)) << "step " << step;
      // Frame and pen move on together, as the next call works out its changes from the one and
      // its moves and colours from the other.
      shown = next;
      pen = out.pen;
    }
  }
}

// A terminal without colours shows a dark background plain (a bright
// character bold) and any other reversed; one with eight colours shows the
// bright ones bold.
TEST(FrameWriter, RenditionsWhereColoursAreFew) {
  const Pen home{1, 1, 7, 0};
  const TerminalKind mono{.colours = 0};
  const TerminalKind eight{.colours = 8};
  // Without colours 7 on 0 counts as plain, so 3 on 0 needs no code at all. A character in its
  // background's colour is sent as a space, since neither plain nor reversed would hide it. With
  // eight colours 14 and 6 are both 33 and differ by bold: 1 turns it on, 22 off.
  const ByteCase cases[] = {
      {"a menu entry, reversed", With(Blank(), 1, 1, {'a', 15, 7}), home, mono, "\x1b[0;7ma"},
      {"the highlight, bold on plain", With(Blank(), 1, 1, {'a', 15, 0}), home, mono, "\x1b[0;1ma"},
      {"any background reverses", With(Blank(), 1, 1, {'a', 14, 1}), home, mono, "\x1b[0;7ma"},
      {"dark text is plain", With(Blank(), 1, 1, {'a', 3, 0}), home, mono, "a"},
      {"black on black is blank", With(Blank(), 1, 1, {'x', 0, 0}), home, mono, " "},
      {"grey on grey is a reversed blank", With(Blank(), 1, 1, {'x', 7, 7}), home, mono, "\x1b[0;7m "},
      {"yellow, bold brown", With(Blank(), 1, 1, {'a', 14, 0}), home, eight, "\x1b[1;33ma"},
      {"brown, not bold", With(Blank(), 1, 1, {'a', 6, 0}), Pen{1, 1, 14, 0}, eight, "\x1b[22;33ma"},
      {"backgrounds as ever", With(Blank(), 1, 1, {'a', 7, 4}), home, eight, "\x1b[41ma"},
  };
  for (const ByteCase& c : cases) EXPECT_EQ(WriteFrame(Blank(), c.next, c.pen, c.kind).bytes, c.expected) << c.name;
}

// Where the locale is not UTF-8 each character is written as the glyph set
// says, the line-drawing set switched on for its characters only and off
// again before the frame ends.
TEST(FrameWriter, LineDrawingSetOnlyForItsCharacters) {
  auto set = std::make_shared<GlyphSet>();
  for (int byte = 0; byte < 256; ++byte) set->text[byte] = std::string(1, byte < 128 ? static_cast<char>(byte) : '?');
  set->text[0xC4] = "q";
  // This flag makes the writer switch sets: 0xC4 is sent as a plain "q", which shows as a line
  // only in the line-drawing set.
  set->lineDrawing[0xC4] = true;
  set->text[0x82] = "\xe9";  // é in Latin-1
  set->enterLineDrawing = "\x0e";
  set->leaveLineDrawing = "\x0f";
  const TerminalKind kind{.glyphs = set};
  const Pen home{1, 1, 7, 0};
  // One switch covers a run of lines, as in "\x0eqqq\x0f". The literal before the letter a is
  // split because \x takes in all the hex digits that follow, so "\x0fa" would be read as one
  // number.
  const ByteCase cases[] = {
      {"a line then a letter", With(With(Blank(), 1, 1, {0xC4, 7, 0}), 1, 2, {'a', 7, 0}), home, kind,
       "\x0eq\x0f" "a"},
      {"the frame ends in the terminal's own set", With(Blank(), 1, 1, {0xC4, 7, 0}), home, kind, "\x0eq\x0f"},
      {"a letter of the locale", With(Blank(), 1, 1, {0x82, 7, 0}), home, kind, "\xe9"},
      {"lines re-sent as a move stay lines",
       With(With(With(Blank(), 1, 1, {0xC4, 7, 0}), 1, 2, {0xC4, 7, 0}), 1, 3, {0xC4, 7, 0}), home, kind,
       "\x0eqqq\x0f"},
  };
  for (const ByteCase& c : cases) EXPECT_EQ(WriteFrame(Blank(), c.next, c.pen, c.kind).bytes, c.expected) << c.name;
}
