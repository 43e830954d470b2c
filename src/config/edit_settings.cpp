/*
 * Shows the settings of config.dat as one tall form and turns what was typed back into a record.
 * Two tables drive it: kFields places each field and its label, and kFrames lists the boxes in
 * drawing order with the labels each one brings. EditSettings draws the form, fills the texts from
 * the stored record, runs EditFields over them and gives the rebuilt record to FinishTallForm. The
 * position in kFields is the link between screen and record, so both tables depend on its order.
 */
#include "config/edit_settings.h"

#include <array>
#include <string>
#include <vector>

#include "config/tall_form.h"
#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"

namespace {

// One per ConfigRecord field, in record order; the width is the field's.
struct SettingsField {
  // Where the typed text starts; the label carries a row and column of its own.
  int row, column;
  FormLabel label;
};

// Entry i is the place on screen of ConfigRecord::kFields[i]. Swapping two entries here without
// the record would load and store their values under each other's labels, and would also shift the
// label numbers used in kFrames.
constexpr std::array<SettingsField, 28> kFields{{
    {6, 28, {" Pegasus Mail Path > ", 6, 4, Colour::kLightGreen}},
    {10, 37, {"Use a Mouse [Y/N]--------------", 10, 5, Colour::kLightCyan}},
    {11, 37, {"Online Help [Y/N]--------------", 11, 5, Colour::kLightCyan}},
    {12, 37, {"Create Amorphous Database [Y/N]", 12, 5, Colour::kLightCyan}},
    {13, 37, {"Create a Find Database [Y/N]---", 13, 5, Colour::kLightCyan}},
    {14, 37, {"Enable AutoResponder [Y/N]-----", 14, 5, Colour::kLightCyan}},
    {15, 37, {"Require Mailing Address [Y/N]--", 15, 5, Colour::kLightCyan}},
    {16, 37, {"Require Voice Phone # [Y/N]----", 16, 5, Colour::kLightCyan}},
    {10, 76, {"Accept Checks [Y/N]-------------", 10, 43, Colour::kLightCyan}},
    {11, 76, {"Accept Money Orders [Y/N]-------", 11, 43, Colour::kLightCyan}},
    {12, 76, {"Accept Cash [Y/N]---------------", 12, 43, Colour::kLightCyan}},
    {13, 76, {"Accept American Express [Y/N]---", 13, 43, Colour::kLightCyan}},
    {14, 76, {"Visa [Y/N]----------------------", 14, 43, Colour::kLightCyan}},
    {15, 76, {"Accept Online Checks [Y/N]------", 15, 43, Colour::kLightCyan}},
    {16, 76, {"Free or Commercial [F/C]--------", 16, 43, Colour::kLightCyan}},
    {19, 28, {" Your Email Address >", 19, 4, Colour::kLightGreen}},
    {22, 28, {" Your Hompage URL >", 22, 4, Colour::kLightGreen}},
    {26, 17, {"Ad Days >", 26, 5, Colour::kLightRed}},
    {26, 35, {"Price >", 26, 25, Colour::kLightRed}},
    {26, 54, {"# Ad Rows >", 26, 41, Colour::kLightRed}},
    {26, 75, {"# Ad Columns >", 26, 59, Colour::kLightRed}},
    {29, 31, {"Imbedded Graphics [Y/N]>", 29, 4, Colour::kLightRed}},
    {29, 50, {"# Auto Rows>", 29, 35, Colour::kLightRed}},
    {29, 75, {"# Auto Columns>", 29, 56, Colour::kLightRed}},
    {33, 27, {"Display File > ", 33, 6, Colour::kLightBlue}},
    {33, 66, {"Disclaimer File > ", 33, 44, Colour::kLightBlue}},
    {37, 20, {".Gif File > ", 37, 5, Colour::kLightBlue}},
    {37, 42, {" Title : ", 37, 34, Colour::kLightBlue}},
}};

// In drawing order; the labels of fields first..last follow their frame.
struct SettingsFrame {
  FormFrame frame;
  // Numbers count from 1, so label n is kFields[n - 1]; 0 means the frame brings no label. The
  // yes/no block shows why a range is needed: its two panels and two slots are drawn first, and
  // the last of the four brings labels 2 to 15 for both panels.
  int firstLabel = 0, lastLabel = 0;
};

// Short names that keep each row of the frame table on one line.
constexpr BoxStyle kRaised = BoxStyle::kRaisedLines, kSunken = BoxStyle::kSunkenLines,
                   kRaisedBlock = BoxStyle::kRaisedBlocks, kSunkenBlock = BoxStyle::kSunkenBlocks;
constexpr SlotStyle kSlot = SlotStyle::kLitLeft;
// clang-format off
constexpr SettingsFrame kFrames[] = {
    {BoxFrame({2, 1, 43, 80}, kRaisedBlock)},
    {BoxFrame({5, 3, 7, 25}, kSunkenBlock), 1, 1},
    {BoxFrame({5, 27, 7, 78}, kSunken)},
    {BoxFrame({9, 3, 17, 39}, kRaised)},
    {BoxFrame({9, 41, 17, 78}, kRaised)},
    {SlotFrame({10, 36, 16, 38}, kSlot)},
    {SlotFrame({10, 75, 16, 77}, kSlot), 2, 15},
    {BoxFrame({18, 3, 20, 25}, kSunkenBlock), 16, 16},
    {BoxFrame({18, 27, 20, 78}, kSunken)},
    {BoxFrame({21, 3, 23, 25}, kSunkenBlock), 17, 17},
    {BoxFrame({21, 27, 23, 78}, kSunken)},
    {BoxFrame({25, 3, 27, 14}, kRaised), 18, 18},
    {BoxFrame({25, 16, 27, 23}, kSunken)},
    {BoxFrame({25, 24, 27, 32}, kRaised), 19, 19},
    {BoxFrame({25, 34, 27, 39}, kSunken)},
    {BoxFrame({25, 40, 27, 52}, kRaised), 20, 20},
    {BoxFrame({25, 53, 27, 57}, kSunken)},
    {BoxFrame({25, 58, 27, 73}, kRaised), 21, 21},
    {BoxFrame({25, 74, 27, 78}, kSunken)},
    {BoxFrame({28, 3, 30, 28}, kRaised), 22, 22},
    {SlotFrame({29, 30, 29, 32}, kSlot)},
    {BoxFrame({28, 34, 30, 47}, kRaised), 23, 23},
    {BoxFrame({28, 49, 30, 53}, kSunken)},
    {BoxFrame({28, 55, 30, 72}, kRaised), 24, 24},
    {BoxFrame({28, 74, 30, 78}, kSunken)},
    {BoxFrame({32, 4, 34, 24}, kSunkenBlock), 25, 25},
    {BoxFrame({32, 26, 34, 39}, kSunken)},
    {BoxFrame({32, 41, 34, 63}, kSunkenBlock), 26, 26},
    {BoxFrame({32, 65, 34, 78}, kSunken)},
    {BoxFrame({36, 3, 38, 17}, kSunkenBlock), 27, 27},
    {BoxFrame({36, 19, 38, 32}, kSunken)},
    {BoxFrame({36, 33, 38, 78}, kRaised), 28, 28},
};
// clang-format on

constexpr FormWindow kTitleWindow{.window = {.top = 1,
                                             .left = 25,
                                             .bottom = 3,
                                             .right = 57,
                                             .foreground = Colour::kLightBlue,
                                             .background = Colour::kBlue,
                                             .shadow = ShadowKind::kGrey},
                                  .text = "Tolvera Main Configuration Page",
                                  .textColour = Colour::kWhite,
                                  .textRow = 2,
                                  .textLeft = 25,
                                  .centreRight = 57};
constexpr FormWindow kKeyHelpWindow = KeyHelpWindow(39, ShadowKind::kSolid, Colour::kBlack);  // a black shadow

// The outer box is the first entry of kFrames because it encloses the others. The title window
// comes after the frames because it covers rows 1 to 3, across the box's top edge on row 2.
void DrawSettingsForm(Pc& pc) {
  for (const SettingsFrame& f : kFrames) {
    DrawFrame(pc, f.frame);
    // The test n >= 1 ends the loop at once for frames with the default 0, which would otherwise
    // index kFields at -1.
    for (int n = f.firstLabel; n >= 1 && n <= f.lastLabel; ++n) WriteLabel(pc, kFields[n - 1].label);
  }
  ShowWindow(pc, kTitleWindow);
  ShowWindow(pc, kKeyHelpWindow);
}

}  // namespace

void EditSettings(Pc& pc) {
  OpenTallForm(pc);
  DrawSettingsForm(pc);

  std::vector<FormField> fields;
  std::vector<std::string> texts(kFields.size());
  // Remembered because it decides two things: whether the file is read at all, and whether the
  // texts are filled. Without config.dat the blank record is never consulted and every field
  // starts empty.
  const bool stored = pc.disk.Exists(kConfigFile);
  const ConfigRecord record = stored ? ReadConfig(pc.disk) : ConfigRecord{};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const Field field = ConfigRecord::kFields[i];
    // The width comes from the record layout, so the form has no second copy of it to keep in
    // step.
    fields.push_back({kFields[i].row, kFields[i].column, static_cast<int>(field.width)});
    if (stored) texts[i] = record.Text(field);
  }

  // The fields and texts run in parallel, one text per field, and the texts hold the operator's
  // entries afterwards.
  const EditOutcome outcome = EditFields(pc, fields, texts, Colour::kWhite, Colour::kBlack);
  // Starts from a new record, not the one read above: whatever is to be kept must pass through the
  // texts.
  ConfigRecord edited;
  // Capitals are applied to every field, so a typed y is stored as Y; the path, e-mail address and
  // file names are capitalised as well.
  for (std::size_t i = 0; i < kFields.size(); ++i) edited.SetText(ConfigRecord::kFields[i], Upper(texts[i]));
  FinishTallForm(pc, outcome, kConfigFile, edited.View());
}
