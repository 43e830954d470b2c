/*
 * Describes the five pull-down menus as fixed data and finds a menu from a mouse position or a
 * key. Both lookups search Menus() and return its index, 0 to 4, which is the number OpenMenu
 * takes, so the order of the array matters. Entries name operations only by enumerator; the
 * functions behind them come from an OperationTable.
 */
#include "shell/menus.h"

namespace {

using O = Operation;
EntryStep Run(Operation op) { return {EntryStep::kRun, Notice::kStart, op}; }
// The operation keeps its default, kQuitProgram, so code that carries out steps must look at the
// kind before it uses that field.
EntryStep Show(Notice notice) { return {EntryStep::kNotice, notice}; }
const EntryStep kClear{EntryStep::kClearScreen};
const EntryStep kBlack{EntryStep::kBlackOnBlack};
constexpr ShadowKind kShadow = ShadowKind::kSolid;  // dark grey
constexpr ShadowKind kNoShadow = ShadowKind::kNone;

}  // namespace

// clang-format off
const std::array<MenuDef, 5>& Menus() {
  // Built on the first call and shared afterwards. Entries start at n = 1, so they fill row 7
  // downwards and must stay above the bottom row: Accounting's eight take rows 7 to 14 with the
  // bottom at 15, and a ninth would need a larger bottom.
  static const std::array<MenuDef, 5> menus{{
      {"Configure", 'C', {5, 17}, 5, 5, 10, 32, kShadow, 6, {6, 31},
       {{"  Add/Edit Ad Categories  ", {Run(O::kEditCategories)}},
        {"  General Settings        ", {Run(O::kEditSettings)}},
        {"  Quit Program            ", {Run(O::kQuitProgram)}}}},
      {"Web Maintenance", 'W', {20, 34}, 5, 19, 10, 56, kShadow, 21, {21, 54},
       {{" Create Classified Ads Input Form ", {Show(Notice::kForm), kClear, kBlack, Run(O::kMakeInputForm)}},
        {" Make HTML Advertising Code       ", {Show(Notice::kHtml), kBlack, Run(O::kMakeClassifiedPages)}},
        {" Run Maintenance                  ",
         {kBlack, kClear, Run(O::kRunMaintenance)}}}},
      {"Import / Export", 'I', {37, 51}, 5, 37, 10, 68, kShadow, 38, {38, 66},
       {{" Scan MSG Base & Import Data ", {kBlack, Run(O::kScanMailFolder), Run(O::kImportSubmissions)}},
        {" Send NEW Ads to Subscribers ", {Show(Notice::kSend), kClear, kBlack, Run(O::kSendNewAds)}},
        {" Quit Program                ", {Run(O::kQuitProgram)}}}},
      {"Accounting", 'A', {54, 63}, 5, 41, 15, 77, kShadow, 43, {42, 76},
       {{"Browse/Delete/Validate Customers ", {Show(Notice::kBrowse), kClear, Run(O::kBrowseCustomers)}},
        {"  Edit Customer Database         ", {Run(O::kEditCustomerByNumber)}},
        {"  Search Customer Database       ", {Run(O::kSearchCustomers)}},
        {"  Search Unvalidated Customers   ", {Run(O::kBrowseUnvalidatedCustomers)}},
        {"Browse/Delete/Validate Subscriber", {Run(O::kBrowseSubscribers)}},
        {"  Search Subscriber Database     ", {Run(O::kSearchSubscribers)}},
        {" Monthly Summaries (Pie Chart)   ", {Run(O::kShowMonthlyPieChart)}},
        {" Bar Graph Total Ads and Type    ", {Run(O::kShowCategoryBarChart)}}}},
      {"Help", 'H', {66, 76}, 5, 62, 10, 78, kNoShadow, 63, {63, 77},
       {{" Online Manual ", {kBlack, Run(O::kOnlineManual)}},
        {" Quit Program  ", {Run(O::kQuitProgram)}}}},
  }};
  return menus;
}
// clang-format on

std::optional<int> MenuAtTitle(int column, int row) {
  if (row < 2 || row > 4) return std::nullopt;
  // The title ranges do not overlap, so the first match is the only one; a column in a gap, such
  // as 18, gives nothing.
  for (int i = 0; i < 5; ++i) {
    if (Menus()[i].titleColumns.Contains(column)) return i;
  }
  return std::nullopt;
}

std::optional<int> MenuOfHotLetter(std::string_view key) {
  for (int i = 0; i < 5; ++i) {
    // The size test comes first, so an empty key is never indexed and a longer one cannot match by
    // its first character. Case counts: "C" finds menu 0, "c" finds none.
    if (key.size() == 1 && key[0] == Menus()[i].hotLetter) return i;
  }
  return std::nullopt;
}
