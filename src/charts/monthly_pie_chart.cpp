#include "charts/monthly_pie_chart.h"

#include <array>
#include <cmath>
#include <string>

#include "charts/chart_copy.h"
#include "charts/graphic_text.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "data/numbers.h"
#include "pc/pc.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kFullCircle = 2 * kPi;
constexpr int kCentreX = 160;
constexpr int kCentreY = 100;
constexpr float kRadius = 108;
// 640 by 350 on a 4:3 monitor makes pixels taller than wide: the pie's
// vertical radius and the vertical scale of the pull-out vectors and fill
// points correct for that pixel aspect ratio.
constexpr float kVerticalRadius = kRadius * 4 / 3 * 350 / 640;
constexpr float kVerticalScale = 0.8333333f;

constexpr const char* kMonthLabels[12] = {
    " January   = ", " Febrary   = ", " March     = ", " April     = ", " May       = ", " June      = ",
    " July      = ", " August    = ", " September = ", " October   = ", " November  = ", " December  = "};

struct MonthTotals {
  std::array<float, 13> count{};  // by month 1 to 12
  std::array<float, 13> money{};
  int highlighted = 0;  // the month of the last record, 0 when there is none
};

int ExpiryMonth(const CustomerRecord& ad, double adDays) {
  const auto expiry = static_cast<JulianDay>(RoundHalfEven(ad.Int32(CustomerRecord::Entered) + adDays));
  return DateFromJulianDay(expiry).month;
}

// Every record of customer.dat, whatever its state.
MonthTotals CountMonths(Disk& disk, double adDays, float price) {
  MonthTotals totals;
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const long records = customers.Count();
  for (long n = 1; n <= records; ++n) {
    const int month = ExpiryMonth(customers.ReadAs<CustomerRecord>(n), adDays);
    totals.count[month] += 1;
    totals.money[month] += price;
    totals.highlighted = month;
  }
  return totals;
}

struct Offset {
  float dx = 0;
  float dy = 0;
};

// The wedge's angle: its share of the whole, the whole being 2 pi. Angles
// that would run past the full circle are pulled back to end on it.
float WedgeAngle(float share) { return share * kPi * 0.02f; }
float ClampedStart(float start, float angle) { return start + angle > kFullCircle ? kFullCircle - angle : start; }

int Rounded(float value) { return static_cast<int>(RoundHalfEven(value)); }

void DrawPie(GraphicsScreen& graphics, const std::array<float, 13>& share, int highlighted) {
  std::array<Offset, 13> offset{};
  float a = 0;
  for (int m = 1; m <= 12; ++m) {
    const float w = WedgeAngle(share[m]);
    a = ClampedStart(a, w);
    const float mid = a + w / 2;
    offset[m] = {std::cos(mid) * kRadius * 0.2f, -std::sin(mid) * kRadius * kVerticalScale * 0.2f};
    a += w;
  }
  // Just above 0, so that the first wedge's starting radius is drawn.
  a = 0.00002f;
  for (int m = 1; m <= 12; ++m) {
    const Offset shift = m == highlighted ? offset[m] : Offset{};
    const float w = WedgeAngle(share[m]);
    a = ClampedStart(a, w);
    if (share[m] > 0) {
      graphics.Arc(Rounded(kCentreX + shift.dx), Rounded(kCentreY + shift.dy), kRadius, kVerticalRadius, a, a + w,
                   ColourNumbered(m), true);
      const float mid = a + w / 2;
      const float fillX = kCentreX + std::cos(mid) * kRadius * 0.5f + shift.dx;
      const float fillY = kCentreY - std::sin(mid) * kRadius * kVerticalScale * 0.5f + shift.dy;
      graphics.FloodFill(Rounded(fillX), Rounded(fillY), ColourNumbered(m), ColourNumbered(m));
    }
    a += w;
  }
}

}  // namespace

void ShowMonthlyPieChart(Pc& pc) {
  pc.screen.Clear();
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  SetGraphicsMode(pc);
  const ConfigRecord config = ReadConfig(pc.disk);
  const double adDays = NumericValue(config.Text(ConfigRecord::AdDays));
  const auto price = static_cast<float>(NumericValue(config.Text(ConfigRecord::Price)));
  const MonthTotals totals = CountMonths(pc.disk, adDays, price);

  float total = 0;
  for (int m = 1; m <= 12; ++m) total += totals.count[m];
  // Without any ad there is nothing to share out: no wedges at all.
  std::array<float, 13> share{};
  if (total > 0) {
    for (int m = 1; m <= 12; ++m) share[m] = totals.count[m] / total * 100;
  }

  GraphicsScreen& graphics = pc.graphics;
  DrawPie(graphics, share, totals.highlighted);
  graphics.Rectangle(10, 1, 320, 200, Colour::kLightGrey);
  graphics.Rectangle(9, 330, 320, 205, Colour::kLightGrey);
  graphics.Rectangle(400, 100, 585, 290, Colour::kLightGrey);
  graphics.DrawText(150, 270, "Number of Ads Per", Colour::kWhite);
  graphics.DrawText(150, 289, "Month in Database", Colour::kWhite);
  graphics.DrawText(415, 110, "Current Money Earned", Colour::kWhite);
  graphics.DrawText(415, 130, "Monthly in  Database", Colour::kWhite);
  for (int m = 1; m <= 12; ++m) {
    graphics.DrawText(10, 200 + 10 * m, kMonthLabels[m - 1], ColourNumbered(m));
    graphics.DrawText(105, 200 + 10 * m, SingleNumberText(totals.count[m]), Colour::kLightGrey);
  }
  for (int m = 1; m <= 12; ++m) {
    graphics.DrawText(400, 140 + 10 * m, kMonthLabels[m - 1], Colour::kLightGrey);
    graphics.DrawText(520, 140 + 10 * m, "$" + SingleNumberText(totals.money[m]), Colour::kLightGreen);
  }
  graphics.FloodFill(1, 1, Colour::kDarkGrey, Colour::kLightGrey);
  graphics.DrawText(350, 40, "MONTHLY DATABASE STATISTICS", Colour::kLightMagenta);
  graphics.DrawText(215, 340, "Press any key to continue...", Colour::kLightRed);
  ShowChartUntilKey(pc, "piechart.png");
}
