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
  int row, column;
  FormLabel label;
};

constexpr std::array<SettingsField, 28> kFields{{
    {6, 28, {" Pegasus Mail Path > ", 6, 4, 10}},
    {10, 37, {"Use a Mouse [Y/N]--------------", 10, 5, 11}},
    {11, 37, {"Online Help [Y/N]--------------", 11, 5, 11}},
    {12, 37, {"Create Amorphous Database [Y/N]", 12, 5, 11}},
    {13, 37, {"Create a Find Database [Y/N]---", 13, 5, 11}},
    {14, 37, {"Enable AutoResponder [Y/N]-----", 14, 5, 11}},
    {15, 37, {"Require Mailing Address [Y/N]--", 15, 5, 11}},
    {16, 37, {"Require Voice Phone # [Y/N]----", 16, 5, 11}},
    {10, 76, {"Accept Checks [Y/N]-------------", 10, 43, 11}},
    {11, 76, {"Accept Money Orders [Y/N]-------", 11, 43, 11}},
    {12, 76, {"Accept Cash [Y/N]---------------", 12, 43, 11}},
    {13, 76, {"Accept American Express [Y/N]---", 13, 43, 11}},
    {14, 76, {"Visa [Y/N]----------------------", 14, 43, 11}},
    {15, 76, {"Accept Online Checks [Y/N]------", 15, 43, 11}},
    {16, 76, {"Free or Commercial [F/C]--------", 16, 43, 11}},
    {19, 28, {" Your Email Address >", 19, 4, 10}},
    {22, 28, {" Your Hompage URL >", 22, 4, 10}},
    {26, 17, {"Ad Days >", 26, 5, 12}},
    {26, 35, {"Price >", 26, 25, 12}},
    {26, 54, {"# Ad Rows >", 26, 41, 12}},
    {26, 75, {"# Ad Columns >", 26, 59, 12}},
    {29, 31, {"Imbedded Graphics [Y/N]>", 29, 4, 12}},
    {29, 50, {"# Auto Rows>", 29, 35, 12}},
    {29, 75, {"# Auto Columns>", 29, 56, 12}},
    {33, 27, {"Display File > ", 33, 6, 9}},
    {33, 66, {"Disclaimer File > ", 33, 44, 9}},
    {37, 20, {".Gif File > ", 37, 5, 9}},
    {37, 42, {" Title : ", 37, 34, 9}},
}};

// In drawing order; the labels of fields first..last follow their frame.
struct SettingsFrame {
  FormFrame frame;
  int firstLabel = 0, lastLabel = 0;
};

constexpr FormDrawing B = FormDrawing::Box, S = FormDrawing::Slot;
constexpr SettingsFrame kFrames[] = {
    {{B, 2, 1, 43, 80, 3}},         {{B, 5, 3, 7, 25, 4}, 1, 1},     {{B, 5, 27, 7, 78, 2}},
    {{B, 9, 3, 17, 39, 1}},         {{B, 9, 41, 17, 78, 1}},         {{S, 10, 36, 16, 38, 1}},
    {{S, 10, 75, 16, 77, 1}, 2, 15}, {{B, 18, 3, 20, 25, 4}, 16, 16}, {{B, 18, 27, 20, 78, 2}},
    {{B, 21, 3, 23, 25, 4}, 17, 17}, {{B, 21, 27, 23, 78, 2}},        {{B, 25, 3, 27, 14, 1}, 18, 18},
    {{B, 25, 16, 27, 23, 2}},        {{B, 25, 24, 27, 32, 1}, 19, 19}, {{B, 25, 34, 27, 39, 2}},
    {{B, 25, 40, 27, 52, 1}, 20, 20}, {{B, 25, 53, 27, 57, 2}},        {{B, 25, 58, 27, 73, 1}, 21, 21},
    {{B, 25, 74, 27, 78, 2}},        {{B, 28, 3, 30, 28, 1}, 22, 22}, {{S, 29, 30, 29, 32, 1}},
    {{B, 28, 34, 30, 47, 1}, 23, 23}, {{B, 28, 49, 30, 53, 2}},        {{B, 28, 55, 30, 72, 1}, 24, 24},
    {{B, 28, 74, 30, 78, 2}},        {{B, 32, 4, 34, 24, 4}, 25, 25}, {{B, 32, 26, 34, 39, 2}},
    {{B, 32, 41, 34, 63, 4}, 26, 26}, {{B, 32, 65, 34, 78, 2}},        {{B, 36, 3, 38, 17, 4}, 27, 27},
    {{B, 36, 19, 38, 32, 2}},        {{B, 36, 33, 38, 78, 1}, 28, 28},
};

constexpr FormWindow kTitleWindow{1, 25, 3, 57, 9, 1, 16, 0, "Tolvera Main Configuration Page", 15, 1, 2, 25, 57};
constexpr FormWindow kKeyHelpWindow{39, 3, 41, 76, 10, 2, 0, 2, kKeyHelp, 0, 2, 40, 4, 75};

void DrawSettingsForm(Pc& pc) {
  for (const SettingsFrame& f : kFrames) {
    DrawFrame(pc, f.frame);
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
  const bool stored = pc.disk.Exists(kConfigFile);
  const ConfigRecord record = stored ? ReadConfig(pc.disk) : ConfigRecord{};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const Field field = ConfigRecord::kFields[i];
    fields.push_back({kFields[i].row, kFields[i].column, static_cast<int>(field.width)});
    if (stored) texts[i] = record.Text(field);
  }

  const EditOutcome outcome = EditFields(pc, fields, texts, 15, 0);
  ConfigRecord edited;
  for (std::size_t i = 0; i < kFields.size(); ++i) edited.SetText(ConfigRecord::kFields[i], Upper(texts[i]));
  FinishTallForm(pc, outcome, kConfigFile, edited.View());
}
