/*
 * Reads the settings file afresh and, if it has lines that were not understood, lists them in a
 * red window until a key is pressed. Each problem takes two rows, the reason and then the line
 * itself, both passed through Shown so that they stay inside the frame.
 */
#include "shell/settings_problems.h"

#include <algorithm>
#include <string>

#include "data/site_settings.h"
#include "pc/pc.h"
#include "ui/popup_window.h"

namespace {

constexpr int kTop = 4, kBottom = 21, kLeft = 3, kRight = 78;
// 78 - 3 - 3 = 72 characters: text from column 5 ends at column 76, inside the right edge at 78.
constexpr int kWidth = kRight - kLeft - 3;

// Text as the screen can show it in the window: control bytes as blanks,
// cut to its width.
std::string Shown(std::string text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
  // blanked too.
  std::ranges::replace_if(
      text, [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
  if (text.size() > kWidth) text.resize(kWidth);
  return text;
}

}  // namespace

void ShowSettingsProblems(Pc& pc) {
  const SiteSettingsFile file = ReadSiteSettings(pc.disk);
  if (file.problems.empty()) return;
  PopUpWindow(pc, {.top = kTop,
                   .left = kLeft,
                   .bottom = kBottom,
                   .right = kRight,
                   .foreground = Colour::kYellow,
                   .background = Colour::kRed,
                   .shadow = ShadowKind::kGrey,
                   .title = kSiteSettingsFile});
  pc.screen.SetColors(Colour::kYellow, Colour::kRed);
  CenterText(pc, "These lines of tolvera.conf are not understood and are ignored:", kTop + 2, kLeft, kRight);
  // Two rows a problem between the heading and the prompt.
  constexpr int kFirstRow = kTop + 4, kLastRow = kBottom - 3;
  const std::size_t room = (kLastRow - kFirstRow + 1) / 2;
  // Rows 8 to 18 give room for five problems. With six, only four are shown, on rows 8 to 15, and
  // row 16 says that 2 more lines follow.
  const std::size_t shown = file.problems.size() <= room ? file.problems.size() : room - 1;
  int row = kFirstRow;
  for (std::size_t i = 0; i < shown; ++i) {
    const SettingsProblem& problem = file.problems[i];
    pc.screen.SetColors(Colour::kYellow, Colour::kRed);
    pc.screen.WriteAt(row++, kLeft + 2, Shown("Line " + std::to_string(problem.lineNumber) + ": " + problem.what));
    pc.screen.SetColors(Colour::kWhite, Colour::kRed);
    // Indented two columns more than the reason, so cut two characters shorter to end at the same
    // column.
    pc.screen.WriteAt(row++, kLeft + 4, Shown(problem.line).substr(0, kWidth - 2));
  }
  pc.screen.SetColors(Colour::kYellow, Colour::kRed);
  if (shown < file.problems.size()) {
    pc.screen.WriteAt(row, kLeft + 2, "... and " + std::to_string(file.problems.size() - shown) + " more lines");
  }
  CenterText(pc, "Press any key to continue", kBottom - 1, kLeft, kRight);
  WaitKey(pc);
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
}
