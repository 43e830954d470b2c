/*
 * Holds the pull-down menus as one constant table and turns a mouse position or a key into an
 * index in it. A menu's place in the table is its number, 0 to 4, so both lookups give a value
 * that OpenMenu takes. Entries list their steps in order and name operations by enum; the
 * functions themselves come from an OperationTable.
 */
#include "shell/menus.h"

namespace {

using O = Operation;
EntryStep Run(Operation op) { return {EntryStep::kRun, Notice::kStart, op}; }
// Leaves operation at its default, kQuitProgram, as do the two constants below, so kind has to be
// checked before operation is used.
EntryStep Show(Notice notice) { return {EntryStep::kNotice, notice}; }
const EntryStep kClear{EntryStep::kClearScreen};
const EntryStep kBlack{EntryStep::kBlackOnBlack};
constexpr ShadowKind kShadow = ShadowKind::kSolid;  // dark grey
constexpr ShadowKind kNoShadow = ShadowKind::kNone;

}  // namespace

// clang-format off
const std::array<MenuDef, 5>& Menus() {
  // Built on the first call and kept for the whole run. Text width and mouse columns go together:
  // Configure's entries are 26 characters from column 6, so they end at column 31. Counted from 1,
  // entries start on row 7, so Accounting's eight fill rows 7 to 14, just above its bottom at 15.
  static const std::array<MenuDef, 5> menus{{
      {.title = "Configure", .hotLetter = 'C', .titleColumns = {5, 17},
       .top = 5, .left = 5, .bottom = 10, .right = 32, .shadow = kShadow,
       .entryColumn = 6, .mouseColumns = {6, 31},
       .entries =
       {{"  Add/Edit Ad Categories  ", {Run(O::kEditCategories)}},
        {"  General Settings        ", {Run(O::kEditSettings)}},
        {"  Quit Program            ", {Run(O::kQuitProgram)}}}},
      {.title = "Web Maintenance", .hotLetter = 'W', .titleColumns = {20, 34},
       .top = 5, .left = 19, .bottom = 10, .right = 56, .shadow = kShadow,
       .entryColumn = 21, .mouseColumns = {21, 54},
       .entries =
       {{" Create Classified Ads Input Form ", {Show(Notice::kForm), kClear, kBlack, Run(O::kMakeInputForm)}},
        {" Make HTML Advertising Code       ", {Show(Notice::kHtml), kBlack, Run(O::kMakeClassifiedPages)}},
        {" Run Maintenance                  ", {kBlack, kClear, Run(O::kRunMaintenance)}}}},
      {.title = "Import / Export", .hotLetter = 'I', .titleColumns = {37, 51},
       .top = 5, .left = 37, .bottom = 10, .right = 68, .shadow = kShadow,
       .entryColumn = 38, .mouseColumns = {38, 66},
       .entries =
       {{" Scan MSG Base & Import Data ", {kBlack, Run(O::kScanMailFolder), Run(O::kImportSubmissions)}},
        {" Send NEW Ads to Subscribers ", {Show(Notice::kSend), kClear, kBlack, Run(O::kSendNewAds)}},
        {" Quit Program                ", {Run(O::kQuitProgram)}}}},
      {.title = "Accounting", .hotLetter = 'A', .titleColumns = {54, 63},
       .top = 5, .left = 41, .bottom = 15, .right = 77, .shadow = kShadow,
       .entryColumn = 43, .mouseColumns = {42, 76},
       .entries =
       {{"Browse/Delete/Validate Customers ", {Show(Notice::kBrowse), kClear, Run(O::kBrowseCustomers)}},
        {"  Edit Customer Database         ", {Run(O::kEditCustomerByNumber)}},
        {"  Search Customer Database       ", {Run(O::kSearchCustomers)}},
        {"  Search Unvalidated Customers   ", {Run(O::kBrowseUnvalidatedCustomers)}},
        {"Browse/Delete/Validate Subscriber", {Run(O::kBrowseSubscribers)}},
        {"  Search Subscriber Database     ", {Run(O::kSearchSubscribers)}},
        {" Monthly Summaries (Pie Chart)   ", {Run(O::kShowMonthlyPieChart)}},
        {" Bar Graph Total Ads and Type    ", {Run(O::kShowCategoryBarChart)}}}},
      {.title = "Help", .hotLetter = 'H', .titleColumns = {66, 76},
       .top = 5, .left = 62, .bottom = 10, .right = 78, .shadow = kNoShadow,
       .entryColumn = 63, .mouseColumns = {63, 77},
       .entries =
       {{" Online Manual ", {kBlack, Run(O::kOnlineManual)}},
        {" Quit Program  ", {Run(O::kQuitProgram)}}}},
  }};
  return menus;
}
// clang-format on

std::optional<int> MenuAtTitle(int column, int row) {
  if (row < 2 || row > 4) return std::nullopt;
  for (int i = 0; i < 5; ++i) {
    // The title ranges do not overlap, so at most one menu matches; a gap such as column 18 gives
    // nothing.
    if (Menus()[i].titleColumns.Contains(column)) return i;
  }
  return std::nullopt;
}

std::optional<int> MenuOfHotLetter(std::string_view key) {
  for (int i = 0; i < 5; ++i) {
    // The size test comes first so that key[0] is not read from an empty key. The comparison is
    // exact, so the key must already be upper-cased.
    if (key.size() == 1 && key[0] == Menus()[i].hotLetter) return i;
  }
  return std::nullopt;
}
