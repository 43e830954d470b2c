/*
 * Reports a fault in a red window on a cleared screen and blocks until a key is pressed. The
 * window is drawn first, then its texts are centred between the same two edges.
 */
#include "ui/fault_window.h"

#include "pc/pc.h"
#include "ui/popup_window.h"

void ShowFaultWindow(Pc& pc, const FaultWindow& fault) {
  constexpr int kLeft = 5, kRight = 75;
  // 75 - 5 - 3 = 67 columns, which leaves a blank at each side of the 69 inside the border.
  constexpr std::size_t kWidth = kRight - kLeft - 3;
  pc.screen.Clear();
  PopUpWindow(pc, {.top = 8,
                   .left = kLeft,
                   .bottom = 16,
                   .right = kRight,
                   .foreground = Colour::kYellow,
                   .background = Colour::kRed,
                   .shadow = ShadowKind::kGrey,
                   .explode = ExplodeMode::kStepsOfThree,
                   .title = fault.title});
  pc.screen.SetColors(Colour::kYellow, Colour::kRed);
  CenterText(pc, fault.problem, 10, kLeft, kRight);
  pc.screen.SetColors(Colour::kWhite, Colour::kRed);
  const std::string_view detail = fault.detail;
  // A detail of 100 characters loses its first 33. The other texts are not cut and must fit by
  // themselves.
  CenterText(pc, detail.size() > kWidth ? detail.substr(detail.size() - kWidth) : detail, 11, kLeft, kRight);
  pc.screen.SetColors(Colour::kYellow, Colour::kRed);
  CenterText(pc, fault.outcome, 13, kLeft, kRight);
  CenterText(pc, fault.remedy, 14, kLeft, kRight);
  CenterText(pc, "Press any key to return to the menu", 15, kLeft, kRight);
  WaitKey(pc);
  // Later output should not inherit the window's red background.
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
}
