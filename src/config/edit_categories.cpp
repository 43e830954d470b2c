/*
 * Lets the operator edit the category names of class.dat on a tall form of two columns.
 * EditCategories draws the form, loads the stored names into a vector of texts, has EditFields
 * work on them, and passes a newly built table to FinishTallForm with the outcome. Drawing and
 * editing share kColumns and RowOf, so frames, numbers and fields stay aligned.
 */
#include "config/edit_categories.h"

#include <string>
#include <vector>

#include "config/tall_form.h"
#include "data/layouts.h"
#include "pc/pc.h"

namespace {

constexpr int kPerColumn = 15, kNameWidth = 30, kFirstRow = 6;
constexpr Colour kLabelColour = Colour::kLightRed;

// Each column of fifteen: where its fields, slots and number labels go.
struct CategoryColumn {
  int fieldColumn, labelColumn;
};
constexpr CategoryColumn kColumns[] = {{7, 3}, {46, 42}};

constexpr FormFrame kFormBox = BoxFrame({2, 1, 40, 80}, BoxStyle::kRaisedBlocks);
constexpr FormWindow kTitleWindow{.window = {.top = 1,
                                             .left = 25,
                                             .bottom = 3,
                                             .right = 56,
                                             .foreground = Colour::kLightBlue,
                                             .background = Colour::kBlue,
                                             .shadow = ShadowKind::kGrey},
                                  .text = "Add/Edit Classified Categories",
                                  .textColour = Colour::kWhite,
                                  .textRow = 2,
                                  .textLeft = 26};
constexpr FormWindow kKeyHelpWindow = KeyHelpWindow(36, ShadowKind::kGrey, Colour::kDarkGrey);

// Every other row is used: the fifteen fields of a column sit on rows 6 to 34.
int RowOf(int indexInColumn) { return kFirstRow + 2 * indexInColumn; }

void DrawCategoryForm(Pc& pc) {
  DrawFrame(pc, kFormBox);
  int number = 1;
  for (const CategoryColumn& column : kColumns) {
    for (int i = 0; i < kPerColumn; ++i, ++number) {
      const int row = RowOf(i);
      // The slot is one column wider than the field on either side: a field in columns 7 to 36
      // gets a frame from 6 to 37.
      DrawFrame(pc, SlotFrame({row, column.fieldColumn - 1, row, column.fieldColumn + kNameWidth},
                              SlotStyle::kLitLeftOnDark));
      const std::string label = std::to_string(number) + ".";
      WriteLabel(pc, {label, row, column.labelColumn, kLabelColour});
    }
  }
  ShowWindow(pc, kTitleWindow);
  ShowWindow(pc, kKeyHelpWindow);
}

// The order must be that of the slots, left column first, because field i edits texts[i], which is
// stored as slot i + 1. DrawCategoryForm numbers the slots in the same order.
std::vector<FormField> CategoryFields() {
  std::vector<FormField> fields;
  for (const CategoryColumn& column : kColumns)
    for (int i = 0; i < kPerColumn; ++i) fields.push_back({RowOf(i), column.fieldColumn, kNameWidth});
  return fields;
}

}  // namespace

void EditCategories(Pc& pc) {
  OpenTallForm(pc);
  DrawCategoryForm(pc);

  // Without class.dat the texts stay empty and the form opens blank.
  std::vector<std::string> texts(CategoryTable::kCategories);
  if (pc.disk.Exists(kCategoryFile)) {
    const CategoryTable table = ReadCategories(pc.disk);
    for (int slot = 1; slot <= CategoryTable::kCategories; ++slot)
      texts[slot - 1] = table.Text(CategoryTable::CategoryName(slot));
  }

  const EditOutcome outcome = EditFields(pc, CategoryFields(), texts, Colour::kLightCyan, Colour::kBlack);
  // Built from the texts alone, whatever the outcome, which goes to FinishTallForm along with it.
  CategoryTable edited;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot)
    edited.SetText(CategoryTable::CategoryName(slot), texts[slot - 1]);
  FinishTallForm(pc, outcome, kCategoryFile, edited.View());
}
