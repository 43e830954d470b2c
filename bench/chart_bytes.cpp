// The bytes a terminal is sent for each Accounting chart in each way of
// showing it: symbols in 25, 24 and 35 rows (16 colours and 24-bit colour),
// sixels, and kitty's PNG. The charts are drawn on the headless machine
// from thirty named categories and 300 ads over the year.
// With "show", the symbol pictures are printed too.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "charts/category_bar_chart.h"
#include "charts/monthly_pie_chart.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "pc/cp437.h"
#include "pc/headless.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_graphics.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

// Leaves three files for the charts to draw from: a config record, the table of category names and
// 300 ads. The data comes from plain arithmetic, with no clock or random source, so byte counts
// can be compared from run to run.
void WriteDatabase(const fs::path& directory) {
  ConfigRecord config;
  // Blanks first, so the fields not set below hold spaces. It has to come before SetText, or it
  // would wipe the two values.
  config.bytes.fill(' ');
  config.SetText(ConfigRecord::AdDays, "30");
  config.SetText(ConfigRecord::Price, "12.50");
  WriteBytes(directory / kConfigFile, config.View());
  // The loop below reads names[slot - 1] up to kCategories, so this list must never be shorter
  // than the table. Slot 1 is Antiques.
  const char* names[] = {"Antiques", "Appliances", "Bicycles",  "Boats",   "Books",       "Cameras",
                         "Cars",     "Clothing",   "Computers", "Farm",    "Furniture",   "Garden",
                         "Homes",    "Jobs",       "Jewelry",   "Land",    "Motorcycles", "Music",
                         "Office",   "Pets",       "Phones",    "Rentals", "Services",    "Sports",
                         "Tickets",  "Tools",      "Toys",      "Trucks",  "Video",       "Wanted"};
  CategoryTable table;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot)
    table.SetText(CategoryTable::CategoryName(slot), names[slot - 1]);
  WriteBytes(directory / kCategoryFile, table.View());
  std::string ads;
  for (int i = 0; i < 300; ++i) {
    CustomerRecord ad;
    for (const Field& field : CustomerRecord::kFields) ad.SetText(field, "");
    ad.SetText(CustomerRecord::Validated, "YES");
    // 37 and 365 share no factor, so the 300 ads fall on 300 different days: ad 1 is 37 days after
    // 1 January, ad 10 gives 370 % 365 = 5, which is 6 January.
    ad.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(JulianDayOf(2024, 1, 1) + (i * 37) % 365));
    // Uneven on purpose of the formula: the remainders hit only 12 of the 30 names. Land (15)
    // comes up once in 23 ads and gets 13, Antiques gets 27, the other ten 26 each, and the rest
    // have none.
    ad.SetText(CustomerRecord::Category, names[(i * i + 3 * i) % 23]);
    ads += ad.View();
  }
  WriteBytes(directory / kCustomerFile, ads);
}

// Rows and columns count from 1. Only the characters are kept, so the printed picture has no
// colours.
std::string FrameText(const Frame& frame) {
  std::string text;
  for (int row = 1; row <= frame.rows; ++row) {
    for (int column = 1; column <= frame.columns; ++column) text += GlyphUtf8(frame.At(row, column).ch);
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool show = argc > 1 && std::string(argv[1]) == "show";
  const fs::path directory = ScratchDirectory("tolvera-charts");
  WriteDatabase(directory);

  const struct {
    const char* name;
    void (*draw)(Pc&);
  } charts[] = {{"bar graph", ShowCategoryBarChart}, {"pie chart", ShowMonthlyPieChart}};
  for (const auto& chart : charts) {
    HeadlessPc machine(directory);
    // The key is queued before the chart is drawn, since nobody is there to press one while draw
    // runs.
    machine.Type(" ");
    chart.draw(machine.pc);
    const GraphicsScreen& graphics = machine.pc.graphics;
    std::printf("%s\n", chart.name);
    for (const int rows : {24, 25, kSymbolRows}) {
      // Made once for both colour settings, so their counts differ by the colour codes alone and
      // not by the picture.
      const Frame frame = SymbolFrame(graphics, rows);
      for (const bool trueColor : {false, true}) {
        const TerminalKind kind{.trueColor = trueColor, .synchronizedUpdate = true};
        // Each count starts from an empty Frame and a default Pen, so it does not depend on what
        // was written before it.
        const std::size_t bytes = WriteFrame(Frame{}, frame, Pen{}, kind).bytes.size();
        std::printf("  symbols, %d rows, %s: %zu bytes\n", rows, trueColor ? "24-bit colour" : "16 colours", bytes);
      }
      if (show) std::printf("%s", FrameText(frame).c_str());
    }
    for (const PictureMode mode : {PictureMode::kSixels, PictureMode::kKitty}) {
      const PictureTarget target{.mode = mode, .trueColor = true, .rows = 24, .cellWidth = 8, .cellHeight = 16};
      std::printf("  %s: %zu bytes\n", mode == PictureMode::kKitty ? "kitty (PNG)" : "sixels",
                  PictureBytes(graphics, target).size());
    }
  }
  // Each HeadlessPc ended with its turn of the loop, so none is left using the directory.
  fs::remove_all(directory);
  return 0;
}
