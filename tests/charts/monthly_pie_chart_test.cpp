#include "charts/monthly_pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/julian_day.h"
#include "charts/chart_fixture.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace {

const char* const kMonthLabels[12] = {" January   = ", " Febrary   = ", " March     = ", " April     = ",
                                      " May       = ", " June      = ", " July      = ", " August    = ",
                                      " September = ", " October   = ", " November  = ", " December  = "};

class MonthlyPieChartTest : public testing::Test {
 protected:
  void Run(const std::string& adDays, const std::string& price, const std::vector<CustomerRecord>& ads) {
    WriteChartConfig(dir.Path(), adDays, price);
    WriteCustomers(dir.Path(), ads);
    machine.Type("x");
    ShowMonthlyPieChart(machine.pc);
  }
  // The lists: ads and money of month m.
  std::string CountMismatch(int m, const std::string& count) {
    return TextMismatch(graphics, 10, 200 + 10 * m, kMonthLabels[m - 1], m) +
           TextMismatch(graphics, 105, 200 + 10 * m, count, 7);
  }
  std::string MoneyMismatch(int m, const std::string& money) {
    return TextMismatch(graphics, 400, 140 + 10 * m, kMonthLabels[m - 1], 7) +
           TextMismatch(graphics, 520, 140 + 10 * m, money, 10);
  }
  // Pixels of a colour inside the pie's frame.
  int InPie(int colour) { return CountColour(graphics, colour, 11, 2, 319, 199); }

  TempDir dir;
  HeadlessPc machine{dir.Path()};
  const GraphicsScreen& graphics = machine.pc.graphics;
};

TEST_F(MonthlyPieChartTest, AdsOfTheTwentiethOfDecemberRunningThirtyDaysExpireInJanuary) {
  const JulianDay december20 = JulianDayOf(1996, 12, 20);
  ASSERT_EQ(DateFromJulianDay(december20 + 30), (CalendarDate{1997, 1, 19}));
  Run("30", "10", {ChartAd(december20, "CARS"), ChartAd(december20, "CARS", "NO"), ChartAd(december20, "BOATS", "DEL")});

  EXPECT_EQ(CountMismatch(1, " 3"), "");
  EXPECT_EQ(MoneyMismatch(1, "$ 30"), "");
  EXPECT_EQ(CountMismatch(12, " 0"), "");
  EXPECT_EQ(MoneyMismatch(12, "$ 0"), "");
  EXPECT_EQ(CountMismatch(2, " 0"), "");
  // All in one month: that wedge is the whole ellipse, pulled out to the
  // left (its middle points left) by 21.6 pixels.
  const double cx = 160 - 21.6, cy = 100;
  for (int y = 2; y < 200; ++y) {
    for (int x = 11; x < 320; ++x) {
      const double r = std::pow((x - cx) / 108, 2) + std::pow((y - cy) / 78.75, 2);
      if (r < 0.95) {
        ASSERT_EQ(graphics.Pixel(x, y), 1) << x << "," << y;
      }
      if (r > 1.05) {
        ASSERT_EQ(graphics.Pixel(x, y), 0) << x << "," << y;
      }
    }
  }
  for (int m = 2; m <= 12; ++m) EXPECT_EQ(InPie(m), 0) << m;
  EXPECT_FALSE(machine.pc.graphicsShown);
  EXPECT_EQ(machine.pc.screen.Rows(), 25);
  EXPECT_TRUE(machine.keyboard.Empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "piechart.png"));
}

TEST_F(MonthlyPieChartTest, WedgesFollowTheMonthsAndTheLastAdsMonthIsPulledOut) {
  // Two ads in March (of different years), one in June; the last record's
  // month is June. With AdDays 0 each counts in its Entered month.
  Run("0", "2.5", {ChartAd(JulianDayOf(1996, 3, 5), "CARS"), ChartAd(JulianDayOf(1998, 3, 31), "CARS"),
                   ChartAd(JulianDayOf(1997, 6, 1), "CARS")});

  EXPECT_EQ(CountMismatch(3, " 2"), "");
  EXPECT_EQ(CountMismatch(6, " 1"), "");
  EXPECT_EQ(MoneyMismatch(3, "$ 5"), "");
  EXPECT_EQ(MoneyMismatch(6, "$ 2.5"), "");
  for (const int m : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12}) {
    EXPECT_EQ(CountMismatch(m, " 0"), "") << m;
    EXPECT_EQ(MoneyMismatch(m, "$ 0"), "") << m;
    EXPECT_EQ(InPie(m), 0) << "month " << m << " has no wedge";
  }
  // March: two thirds from angle 0, centred at (160, 100). June: the last
  // third, its middle at 300 degrees, moved by (10.8, 15.6).
  EXPECT_EQ(graphics.Pixel(156, 93), 3);   // near March's point
  EXPECT_EQ(graphics.Pixel(250, 95), 3);   // just above angle 0
  EXPECT_EQ(graphics.Pixel(110, 100), 3);  // at 180 degrees
  EXPECT_EQ(graphics.Pixel(164, 107), 0);  // June's place, left empty
  EXPECT_EQ(graphics.Pixel(175, 122), 6);  // near June's point, moved
  EXPECT_EQ(graphics.Pixel(219, 174), 6);  // beyond the unmoved edge
  EXPECT_GT(InPie(3), 2 * InPie(6) * 9 / 10);
  EXPECT_LT(InPie(3), 2 * InPie(6) * 11 / 10);
}

TEST_F(MonthlyPieChartTest, FramesOnAGreyBackgroundAndTheHeadings) {
  Run("30", "10", {ChartAd(JulianDayOf(1997, 4, 1), "CARS")});

  for (const auto& [x, y] : {std::pair{0, 0}, {639, 349}, {5, 340}, {360, 60}, {330, 100}, {600, 200}, {321, 1}})
    EXPECT_EQ(graphics.Pixel(x, y), 8) << x << "," << y;
  EXPECT_EQ(graphics.Pixel(10, 100), 7);
  EXPECT_EQ(graphics.Pixel(320, 1), 7);
  EXPECT_EQ(graphics.Pixel(9, 300), 7);
  EXPECT_EQ(graphics.Pixel(585, 200), 7);
  // Inside the frames the grey does not reach (August's label is grey).
  EXPECT_EQ(CountColour(graphics, 8, 11, 2, 319, 199), 0);
  EXPECT_EQ(CountColour(graphics, 8, 10, 206, 319, 279), 0);
  EXPECT_EQ(CountColour(graphics, 8, 10, 288, 319, 329), 0);
  EXPECT_EQ(CountColour(graphics, 8, 401, 101, 584, 289), 0);
  EXPECT_EQ(TextMismatch(graphics, 150, 270, "Number of Ads Per", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 150, 289, "Month in Database", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 415, 110, "Current Money Earned", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 415, 130, "Monthly in  Database", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 350, 40, "MONTHLY DATABASE STATISTICS", 13), "");
  EXPECT_EQ(TextMismatch(graphics, 215, 340, "Press any key to continue...", 12), "");
  EXPECT_EQ(CountMismatch(5, " 1"), "");  // April 1 and 30 days
}

TEST_F(MonthlyPieChartTest, EmptyDatabaseShowsNoWedgesAndZeros) {
  std::filesystem::remove(dir / "config.dat");
  machine.Type("x");
  ShowMonthlyPieChart(machine.pc);

  EXPECT_TRUE(std::filesystem::exists(dir / "config.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "customer.dat"));
  EXPECT_EQ(InPie(0), 309 * 198);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(CountMismatch(m, " 0"), "") << m;
    EXPECT_EQ(MoneyMismatch(m, "$ 0"), "") << m;
  }
  EXPECT_TRUE(machine.keyboard.Empty());
  EXPECT_FALSE(machine.pc.graphicsShown);
}

TEST_F(MonthlyPieChartTest, PictureThatCannotBeSavedIsReportedAfterTheChart) {
  std::filesystem::create_directory(dir / "piechart.png");
  Run("30", "10", {ChartAd(JulianDayOf(1996, 3, 5), "CARS")});
  EXPECT_GT(InPie(4), 0);  // the ad expires in April: its wedge was drawn
  EXPECT_EQ(RowText(machine.pc.screen, 12, 10, 53), "The picture of the chart could not be saved:");
  EXPECT_EQ(RowText(machine.pc.screen, 13, 10, 40), "Permission denied: piechart.png");
  EXPECT_TRUE(machine.keyboard.Empty());
}

}  // namespace
