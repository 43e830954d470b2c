#include "shell/main_screen.h"

#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "shell/help_notices.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

void DrawMainScreen(Pc& pc, const ConfigRecord& config) {
  SetTextMode(pc, 25);
  ShowMouseWhenUsed(pc, config);
  ShowHelpNotice(pc, config, Notice::kStart);
  ShowMainPicture(pc);
  ShowStatusBar(pc);
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
}

void ShowMainPicture(Pc& pc) { ShowScreenImage(pc, "main.bin"); }

void ShowStatusBar(Pc& pc) {
  PopUpWindow(pc, {.top = 22,
                   .left = 1,
                   .bottom = 24,
                   .right = 80,
                   .foreground = Colour::kLightBlue,
                   .background = Colour::kBlue,
                   .layout = WindowLayout::kHeading,
                   .border = BorderStyle::kDouble,
                   .explode = ExplodeMode::kStepsOfThree});
  pc.screen.SetColors(Colour::kWhite, Colour::kBlue);
  pc.screen.Move(23, 2);
  pc.screen.WriteLine("Use Mouse & Click Left Button - UP/Down Arrow Keys & Enter - Highlited Letters");
}

void ShowMouseWhenUsed(Pc& pc, const ConfigRecord& config) {
  // With the setting off the pointer is left as it is, not hidden.
  if (!FlagOn(config.Text(ConfigRecord::UseMouse))) return;
  pc.mouse->Reset();
  pc.mouse->Show();
}
