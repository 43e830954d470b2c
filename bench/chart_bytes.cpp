// The bytes a terminal is sent for each Accounting chart in each way of
// showing it: symbols in 25, 24 and 35 rows (16, 256 and 24-bit colour),
// sixels, and kitty's PNG. The charts are drawn on the headless machine
// from the charts' database (bench_charts.h).
// With "show", the symbol pictures are printed too.
#include <cstdio>
#include <string>

#include "bench_charts.h"
#include "pc/cp437.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_graphics.h"

using namespace bench;

namespace {

// Rows and columns count from 1. Only the characters are kept, so the printed picture has no
// colours.
std::string FrameText(const Frame& frame) {
  std::string text;
  for (int row = 1; row <= frame.rows; ++row) {
    for (int column = 1; column <= frame.columns; ++column) text += GlyphUtf8(frame.At(row, column).ch);
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool show = argc > 1 && std::string(argv[1]) == "show";
  ForEachChart("tolvera-charts", [&](const char* name, const GraphicsScreen& graphics) {
    std::printf("%s\n", name);
    for (const int rows : {24, 25, kSymbolRows}) {
      const Frame frame = SymbolFrame(graphics, rows);
      for (const TerminalKind& kind : {TerminalKind{.synchronizedUpdate = true, .colours = 16},
                                       TerminalKind{.synchronizedUpdate = true, .colours = 256},
                                       TerminalKind{.trueColor = true, .synchronizedUpdate = true}}) {
        const std::size_t bytes = WriteFrame(Frame{}, frame, Pen{}, kind).bytes.size();
        std::printf("  symbols, %d rows, %s: %zu bytes\n", rows,
                    kind.trueColor        ? "24-bit colour"
                    : kind.colours == 256 ? "256 colours"
                                          : "16 colours",
                    bytes);
      }
      if (show) std::printf("%s", FrameText(frame).c_str());
    }
    for (const PictureMode mode : {PictureMode::kSixels, PictureMode::kKitty}) {
      const PictureTarget target{.mode = mode, .trueColor = true, .rows = 24, .cellWidth = 8, .cellHeight = 16};
      std::printf("  %s: %zu bytes\n", mode == PictureMode::kKitty ? "kitty (PNG)" : "sixels",
                  PictureBytes(graphics, target).size());
    }
  });
  return 0;
}
