/*
 * Counts the ads of customer.dat per category and draws the counts as bars scaled to the largest
 * one, over a lettered legend. ShowCategoryBarChart reads the category table, has CountAds tally
 * the records, draws axes, bars, grid and legend on pc.graphics, and hands over to
 * ShowChartUntilKey. Letter, bar and legend line are tied together only by the slot number k.
 */
#include "charts/category_bar_chart.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "charts/chart_copy.h"
#include "charts/graphic_text.h"
#include "data/layouts.h"
#include "data/numbers.h"
#include "pc/pc.h"

namespace {

// Slot k is marked with character k - 1, so there must be one character per slot: the 26 letters,
// then four signs for slots 27 to 30.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ~!@#";
constexpr int kAxisY = 135;
constexpr int kTallestBar = 130;

// The ads of each category slot, whatever their state: an ad counts for
// every slot whose name (trailing blanks removed, capitals) is its category.
std::array<int, CategoryTable::kCategories> CountAds(Disk& disk, const CategoryTable& categories) {
  // The names are trimmed and capitalised once, ahead of the pass over the records, so that each
  // record costs only string comparisons.
  std::array<std::string, CategoryTable::kCategories> names;
  for (int k = 1; k <= CategoryTable::kCategories; ++k) {
    names[k - 1] = categories.UpperTrimmedText(CategoryTable::CategoryName(k));
  }
  std::array<int, CategoryTable::kCategories> counts{};
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  // Record numbers start at 1, so the last one equals the count; an empty file leaves every count
  // at 0.
  const long records = customers.Count();
  for (long n = 1; n <= records; ++n) {
    const std::string category = customers.ReadAs<CustomerRecord>(n).UpperTrimmedText(CustomerRecord::Category);
    for (int k = 0; k < CategoryTable::kCategories; ++k) {
      if (names[k] == category) ++counts[k];
    }
  }
  return counts;
}

// A grid label: the value's shortest form, no more than four characters.
std::string GridLabel(float value) { return SingleText(value).substr(0, 4); }

// The outline spans x to x + 10 and the fill x + 1 to x + 9. With top at 134 or 135 the loop has
// no row to fill and only the outline is drawn.
void DrawBar(GraphicsScreen& graphics, int x, int top) {
  graphics.Rectangle(x, kAxisY, x + 10, top, Colour::kWhite);
  // Only the rows strictly inside the outline: however short the bar, the
  // fill never gets out of it.
  for (int y = top + 1; y < kAxisY; ++y) graphics.Line(x + 1, y, x + 9, y, Colour::kLightGreen);
}

}  // namespace

void ShowCategoryBarChart(Pc& pc) {
  // Checked before anything is cleared, so that a missing file leaves the text screen as it was.
  if (!pc.disk.Exists(kConfigFile) || !pc.disk.Exists(kCategoryFile)) return;
  const CategoryTable categories = ReadCategories(pc.disk);

  pc.screen.Clear();
  SetGraphicsMode(pc);
  const auto counts = CountAds(pc.disk, categories);
  const int maximum = *std::max_element(counts.begin(), counts.end());

  GraphicsScreen& graphics = pc.graphics;
  graphics.Line(41, 0, 41, kAxisY, Colour::kWhite);
  graphics.Line(41, kAxisY, 640, kAxisY, Colour::kWhite);
  graphics.WriteCell(10, 1, "0", Colour::kLightGrey);
  const float m = static_cast<float>(maximum);
  graphics.WriteCell(1, 1, " " + SingleText(m) + " ", Colour::kRed);
  for (int k = 1; k <= CategoryTable::kCategories; ++k) {
    // Skipping empty slots also guards the division below: m is 0 only when every count is 0, and
    // then no slot gets that far.
    if (counts[k - 1] == 0) continue;
    // Bars are 20 apart: slot 1 starts at 45 and slot 30 at 625, its right edge at 635.
    const int x = (k - 1) * 20 + 45;
    // The largest count reaches y = 5. With 3 ads against a maximum of 12 the top is 135 - 0.25 *
    // 130 = 102.5, which rounds half to even, to 102.
    const float top = static_cast<float>(kAxisY) - static_cast<float>(counts[k - 1]) / m * kTallestBar;
    DrawBar(graphics, x, static_cast<int>(RoundHalfEven(top)));
    graphics.DrawText(x + 1, 150, kLetters.substr(k - 1, 1), Colour::kGreen);
  }
  for (const int y : {34, 67, 101}) graphics.Line(20, y, 640, y, Colour::kDarkGrey);
  // For a maximum of 51 the top label is 38.25, cut to 38.2.
  graphics.DrawText(1, 34, GridLabel(m * 0.75f), Colour::kLightBlue);
  graphics.DrawText(1, 67, GridLabel(m * 0.5f), Colour::kWhite);
  graphics.DrawText(1, 101, GridLabel(m * 0.25f), Colour::kLightMagenta);
  graphics.DrawText(175, 165, "NUMBER OF CURRENT ADS PER CATEGORY", Colour::kWhite);
  for (int k = 1; k <= CategoryTable::kCategories; ++k) {
    const std::string line =
        " " + std::string(kLetters.substr(k - 1, 1)) + " - " + categories.Text(CategoryTable::CategoryName(k));
    // Both legend columns run from y = 180 to 320: slot 16 lands at 10 * 16 + 20 = 180, level with
    // slot 1.
    if (k <= 15) {
      graphics.DrawText(10, 170 + 10 * k, line, Colour::kLightGrey);
    } else {
      graphics.DrawText(350, 10 * k + 20, line, Colour::kLightGrey);
    }
  }
  graphics.DrawText(215, 330, "Press any key to continue...", Colour::kLightRed);
  // Comes last because the call saves the screen as it stands, prompt included.
  ShowChartUntilKey(pc, "barchart.png");
}
