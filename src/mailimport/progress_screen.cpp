/*
 * Draws the import progress screen: a background from data.bin and, over it, the step markers, a
 * reply count, notes on submissions not imported and a bar that grows with the bytes read.
 * ShowImportProgressScreen paints all 2000 cells, so it has to come before the rest, which it
 * would wipe out.
 */
#include "mailimport/progress_screen.h"

#include <algorithm>

#include "data/numbers.h"
#include "mailimport/submission_limits.h"
#include "ui/screen_image.h"

namespace {
constexpr int kMarkerColumn = 10;
constexpr int kBarRow = 19;
constexpr int kBarFirstColumn = 8;
constexpr int kBarLastColumn = 73;
constexpr int kMaxBlocks = kBarLastColumn - kBarFirstColumn + 1;
constexpr int kWindowLastColumn = 75;

// A step of value 2 gives row 9. The rows between markers leave room for the text put one row
// below a step.
constexpr int MarkerRow(ImportStep step) {
  return 3 + 3 * static_cast<int>(step);
}

void PutMarker(Pc& pc, ImportStep step, Colour foreground, Blink blink, char symbol) {
  pc.screen.SetColors(foreground, Colour::kLightGrey, blink);
  pc.screen.WriteAt(MarkerRow(step), kMarkerColumn, std::string_view(&symbol, 1));
  Present(pc);
}
}  // namespace

void ShowReplyCount(Pc& pc, const ReplyCount& count) {
  constexpr int kRow = MarkerRow(ImportStep::Import) + 1, kColumn = 13, kWidth = 62;
  std::string text = GroupedNumber(count.replies) + (count.replies == 1 ? " reply" : " replies") + " queued, " +
                     GroupedNumber(count.read) + " of " + GroupedNumber(count.requests) + " requests read";
  // Padding to the full width blanks out what a longer earlier text left behind.
  text.resize(kWidth, ' ');
  pc.screen.SetColors(Colour::kBlack, Colour::kLightGrey);
  pc.screen.WriteAt(kRow, kColumn, text);
}

void ShowImportProgressScreen(Pc& pc) {
  const ScreenImage image = LoadScreenImage(pc, "data.bin");
  // Cell 81, for instance, is row 2, column 2, from image bytes 162 and 163.
  for (int cell = 0; cell < 2000; ++cell) {
    pc.screen.Put(cell / 80 + 1, cell % 80 + 1, Cell{image[2 * cell], image[2 * cell + 1]});
  }
}

void ShowSubmissionsNotImported(Pc& pc, long held, int senderLimit, long left) {
  if (held > 0) {
    pc.screen.SetColors(Colour::kBlack, Colour::kLightGrey);
    // Within the window, whatever the numbers.
    const std::string text = std::to_string(held) + " held: over " + std::to_string(senderLimit) +
                             " from one address (" + kHeldSubmissionsFile + ")";
    pc.screen.WriteAt(MarkerRow(ImportStep::Finished) + 1, 13,
                      std::string_view(text).substr(0, kWindowLastColumn - 13 + 1));
  }
  if (left > 0) {
    pc.screen.SetColors(Colour::kRed, Colour::kLightGrey);
    pc.screen.WriteAt(kBarRow + 2, 7,
                      "Database full: " + std::to_string(left) + " left in the mail folder. Run Maintenance!");
  }
  if (held > 0 || left > 0) Present(pc);
}

void MarkStepRunning(Pc& pc, ImportStep step) {
  PutMarker(pc, step, Colour::kLightRed, Blink::kBlinking, '\xFE');
}

void MarkStepFinished(Pc& pc, ImportStep step) {
  PutMarker(pc, step, Colour::kLightGreen, Blink::kSteady, '\xFB');
}

ProgressBar::ProgressBar(std::int64_t folderSize)
    : chunk_(static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(folderSize) / 67.0))) {}

void ProgressBar::Advance(Pc& pc, std::int64_t bytesRead) {
  // A chunk of 1 would divide by zero below, so a folder of 100 bytes or less shows no bar.
  if (chunk_ < 2) return;
  // Dividing by one less than the chunk keeps rounding up from leaving the bar short: 101 bytes
  // give a chunk of 2, which would stop at 50 of the 66 blocks, while 1 reaches the cap.
  const int due = static_cast<int>(std::min<std::int64_t>(kMaxBlocks, bytesRead / (chunk_ - 1)));
  if (due <= drawn_) return;
  pc.screen.SetColors(Colour::kLightBlue, Colour::kBlack);
  pc.screen.WriteAt(kBarRow, kBarFirstColumn + drawn_, std::string(static_cast<std::size_t>(due - drawn_), '\xDB'));
  drawn_ = due;
  Present(pc);
}
