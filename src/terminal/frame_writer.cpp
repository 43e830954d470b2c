#include "terminal/frame_writer.h"

#include "pc/cp437.h"

namespace {

std::string Csi(int n, char final) {
  // A count of 1 is the default and need not be sent.
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

std::string AbsoluteMove(int row, int column) {
  if (column == 1) return row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string HorizontalMove(int from, int to) {
  if (from == to) return {};
  if (to > from) return Csi(to - from, 'C');
  const std::string back = Csi(from - to, 'D');
  const std::string fromStart = "\r" + (to == 1 ? std::string() : Csi(to - 1, 'C'));
  return fromStart.size() < back.size() ? fromStart : back;
}

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

class Painter {
 public:
  Painter(const Frame& next, Pen pen, const TerminalKind& kind) : next_(next), pen_(pen), kind_(kind) {}

  // Moves the pen to a cell. The cells it passes over already show what
  // `next` holds, so sending them again is a move too, sometimes shorter.
  void MoveTo(int row, int column) {
    if (pen_.row == row && pen_.column == column) return;
    std::string best = AbsoluteMove(row, column);
    if (pen_.row > 0 && pen_.column > 0) {
      const std::string vertical =
          pen_.row == row ? std::string() : pen_.row < row ? Csi(row - pen_.row, 'B') : Csi(pen_.row - row, 'A');
      KeepShorter(best, vertical + HorizontalMove(pen_.column, column));
      if (pen_.row == row && pen_.column < column) KeepShorter(best, Reprint(row, column));
    }
    out_ += best;
    pen_.row = row;
    pen_.column = column;
  }

  void Put(int row, int column, const Glyph& original) {
    const Glyph glyph = Shown(original);
    if (kind_.colours == 0) {
      if (glyph.fg != pen_.fg || glyph.bg != pen_.bg) out_ += glyph.bg ? "\x1b[0;7m" : glyph.fg == 15 ? "\x1b[0;1m" : "\x1b[0m";
    } else {
      std::string parameters;
      if (glyph.fg != pen_.fg) parameters += ForegroundParameter(glyph.fg, kind_);
      if (glyph.bg != pen_.bg) {
        if (!parameters.empty()) parameters += ';';
        parameters += BackgroundParameter(glyph.bg, kind_);
      }
      if (!parameters.empty()) out_ += "\x1b[" + parameters + "m";
    }
    pen_.fg = glyph.fg;
    pen_.bg = glyph.bg;
    if (kind_.glyphs && kind_.glyphs->lineDrawing[glyph.ch] != lineDrawing_) {
      lineDrawing_ = !lineDrawing_;
      out_ += lineDrawing_ ? kind_.glyphs->enterLineDrawing : kind_.glyphs->leaveLineDrawing;
    }
    out_ += Text(glyph.ch);
    pen_.row = row;
    // Past the frame's last column the terminal's cursor depends on its
    // width, so the next move is absolute.
    pen_.column = column < next_.columns ? column + 1 : 0;
  }

  // Leave the line-drawing set (rmacs): what follows the frame is written in
  // the terminal's normal character set.
  void Finish() {
    if (lineDrawing_) out_ += kind_.glyphs->leaveLineDrawing;
    lineDrawing_ = false;
  }

  void Append(const std::string& bytes) { out_ += bytes; }
  std::string& Bytes() { return out_; }
  const Pen& CurrentPen() const { return pen_; }

 private:
  // What the terminal is to show for a cell: with 256 colours the fixed
  // colours' numbers; without colours, one of three renditions (as colours
  // 7 on 0, 15 on 0 and 0 on 7), a character in its background's colour
  // blank.
  Glyph Shown(Glyph glyph) const {
    if (kind_.colours >= 256 && !kind_.trueColor) {
      const FixedColours fixed = FixedColoursOf(glyph.ch, glyph.fg, glyph.bg);
      return Glyph{glyph.ch, static_cast<std::uint8_t>(fixed.fg), static_cast<std::uint8_t>(fixed.bg)};
    }
    if (kind_.colours != 0) return glyph;
    if (glyph.fg == glyph.bg) glyph.ch = ' ';
    if (glyph.bg != 0) return Glyph{glyph.ch, 0, 7};
    return Glyph{glyph.ch, static_cast<std::uint8_t>(glyph.fg & 8 ? 15 : 7), 0};
  }

  std::string Text(std::uint8_t ch) const { return kind_.glyphs ? kind_.glyphs->text[ch] : GlyphUtf8(ch); }

  // The cells from the pen up to `column`, sent again; only when they are
  // all in the pen's colours and character set (else the result is too
  // long to be chosen).
  std::string Reprint(int row, int column) const {
    std::string text;
    for (int c = pen_.column; c < column; ++c) {
      const Glyph glyph = Shown(next_.At(row, c));
      const bool drawing = kind_.glyphs && kind_.glyphs->lineDrawing[glyph.ch];
      if (glyph.fg != pen_.fg || glyph.bg != pen_.bg || drawing != lineDrawing_)
        return std::string(column - c + 16, ' ');
      text += Text(glyph.ch);
    }
    return text;
  }

  const Frame& next_;
  Pen pen_;
  const TerminalKind& kind_;
  bool lineDrawing_ = false;
  std::string out_;
};

std::string CursorShape(bool block) { return block ? "\x1b[2 q" : "\x1b[4 q"; }

std::string ColourParameter(int colour, const TerminalKind& kind, int selector, int base, int brightBase) {
  if (kind.trueColor) {
    const auto [red, green, blue] = RgbParts(kVgaPalette[colour & 15]);
    return std::to_string(selector) + ";2;" + std::to_string(red) + ";" + std::to_string(green) + ";" +
           std::to_string(blue);
  }
  if (kind.colours >= 256) return std::to_string(selector) + ";5;" + std::to_string(colour);
  // Eight colours: a bright foreground is the bold one.
  if (kind.colours < 16 && selector == 38) return (colour & 8 ? "1;" : "22;") + std::to_string(base + kAnsiFromPc[colour & 7]);
  return std::to_string((colour & 8 ? brightBase : base) + kAnsiFromPc[colour & 7]);
}
}  // namespace

std::string ForegroundParameter(int colour, const TerminalKind& kind) { return ColourParameter(colour, kind, 38, 30, 90); }

std::string BackgroundParameter(int colour, const TerminalKind& kind) { return ColourParameter(colour, kind, 48, 40, 100); }

FrameBytes WriteFrame(const Frame& last, const Frame& next, Pen pen, const TerminalKind& kind) {
  const bool full = last.rows != next.rows || last.columns != next.columns || last.rows == 0;
  // A repaint first clears whatever lies beyond the frame, in the
  // terminal's own colours.
  Painter painter(next, full ? Pen{pen.row, pen.column, -1, -1} : pen, kind);
  if (full) painter.Append("\x1b[0m\x1b[2J");
  for (int row = 1; row <= next.rows; ++row) {
    for (int column = 1; column <= next.columns; ++column) {
      const Glyph& glyph = next.At(row, column);
      if (!full && last.At(row, column) == glyph) continue;
      painter.MoveTo(row, column);
      painter.Put(row, column, glyph);
    }
  }
  painter.Finish();
  if (next.cursorVisible) painter.MoveTo(next.cursorRow, next.cursorColumn);
  if (kind.cursorShapes && next.cursorVisible && (full || next.cursorBlock != last.cursorBlock || !last.cursorVisible))
    painter.Append(CursorShape(next.cursorBlock));
  if (full || next.cursorVisible != last.cursorVisible) painter.Append(next.cursorVisible ? "\x1b[?25h" : "\x1b[?25l");

  FrameBytes result{std::move(painter.Bytes()), painter.CurrentPen()};
  if (!result.bytes.empty()) result.bytes = Synchronized(kind, std::move(result.bytes));
  return result;
}

std::string Synchronized(const TerminalKind& kind, std::string bytes) {
  return kind.synchronizedUpdate ? "\x1b[?2026h" + bytes + "\x1b[?2026l" : bytes;
}
