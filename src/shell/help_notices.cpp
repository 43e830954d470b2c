#include "shell/help_notices.h"

#include <array>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "ui/popup_window.h"

namespace {

// Place and wording of one notice. The left and right pairs for text and prompt are the columns
// between which each line is centred.
struct NoticeDef {
  int top, left, bottom, right;
  // Lines run down one row each from firstTextRow and must end above promptRow. In the first entry
  // four lines fill rows 12 to 15 and the prompt stands on row 17.
  int firstTextRow, textLeft, textRight;
  int promptRow, promptLeft, promptRight;
  // The views point at string literals, which last as long as the program, so nothing has to own
  // the text.
  std::vector<std::string_view> lines;
};

// In the order of Notice.
const std::array<NoticeDef, 5> kNotices{{
    {10, 10, 18, 70, 12, 10, 70, 17, 20, 60,
     {"Online Help is Active.  If this is your first time running",
      "Tolvera Select Configuration from the Main Menu.  This will",
      "Allow you to customize Tolvera such as turning off online", "Help and turning on the mouse."}},
    {10, 10, 18, 70, 12, 10, 70, 17, 20, 60,
     {"This will search you Customer.dat Database and Sub.Dat",
      "Database and send new ads via Email to people that have",
      "Subscribed to a particular category.  You will Need to run", "Pegasus Mail & Send Queured Mail after this."}},
    {11, 5, 17, 75, 13, 5, 75, 16, 5, 75,
     {"This will Create a Classified Input Form called INFORM.HTM.",
      "It will be Created based on your Criteria Specified in",
      "Your Configuration file. Upload INFORM.HTM to your Web Server."}},
    {11, 5, 17, 75, 13, 5, 75, 16, 5, 75,
     {"This will Create Classified Advertising HTML Pages.  These",
      "filenames will end with *.HTM. Remember you must VALIDATE an",
      "Advertisement. Upload *.HTM files to your Web Server."}},
    {11, 5, 17, 75, 13, 5, 75, 16, 5, 75,
     {"Here you can Delete and Validate Advertisements.  REMEMBER",
      "You must VALIDATE an ad to have it placed in HTML code so you", "Upload it to your Web Server."}},
}};

}  // namespace

void ShowHelpNotice(Pc& pc, const ConfigRecord& config, Notice notice) {
  if (!FlagOn(config.Text(ConfigRecord::OnlineHelp))) return;
  const NoticeDef& def = kNotices[static_cast<int>(notice)];
  PopUpWindow(pc, {.top = def.top,
                   .left = def.left,
                   .bottom = def.bottom,
                   .right = def.right,
                   .foreground = Colour::kYellow,
                   .background = Colour::kRed,
                   .shadow = ShadowKind::kSolid,
                   .title = "ALERT: ONLINE HELP"});
  pc.screen.SetColors(Colour::kLightRed, Colour::kRed);
  int row = def.firstTextRow;
  for (std::string_view line : def.lines) CenterText(pc, line, row++, def.textLeft, def.textRight);
  pc.screen.SetColors(Colour::kWhite, Colour::kRed);
  CenterText(pc, "Press ENTER to Continue", def.promptRow, def.promptLeft, def.promptRight);
  WaitKey(pc);
}
