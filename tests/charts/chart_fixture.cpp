/*
 * Writes the small databases the chart tests run on and reads the drawn screen back as text,
 * counts and rows. The writers turn plain strings into records and store them under the names the
 * program uses, while the checks only read pixels and return values that a test can compare
 * directly.
 */
#include "charts/chart_fixture.h"

#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

void WriteChartConfig(const fs::path& directory, const std::string& adDays, const std::string& price) {
  WriteRecords(directory / kConfigFile,
               std::vector{Config({{ConfigRecord::AdDays, adDays}, {ConfigRecord::Price, price}})});
}

void WriteCategories(const fs::path& directory, const std::vector<std::string>& names) {
  WriteRecords(directory / kCategoryFile, std::vector{Categories(names)});
}

CustomerRecord ChartAd(JulianDay entered, const std::string& category, const std::string& state) {
  return With(MakeAd(state, entered, "Seller", 0), {{CustomerRecord::Category, category}});
}

void WriteCustomers(const fs::path& directory, const std::vector<CustomerRecord>& ads) {
  WriteRecords(directory / kCustomerFile, ads);
}

// Only set bits are compared, so the text may stand on any background. The first wrong pixel ends
// the search and is described by character, position and colour.
std::string TextMismatch(const GraphicsScreen& screen, int x, int y, std::string_view text, int colour) {
  int lit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& pattern = CharacterPattern(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if (!((pattern[row] >> (7 - bit)) & 1)) continue;
        const int px = x + static_cast<int>(i) * 8 + bit, py = y + row;
        // Text may run off the right edge; the part beyond it is not checked.
        if (px >= GraphicsScreen::kWidth) continue;
        ++lit;
        if (screen.Pixel(px, py) != colour) {
          return "'" + std::string(1, text[i]) + "' at " + std::to_string(px) + "," + std::to_string(py) + " has colour " +
                 std::to_string(screen.Pixel(px, py));
        }
      }
    }
  }
  // Without this, text lying wholly past the edge would pass unchecked. Blank text has no set bits
  // and passes.
  return lit > 0 || text.find_first_not_of(' ') == std::string_view::npos ? "" : "nothing to see";
}

// All four bounds are inclusive, so 10 to 19 covers ten columns.
int CountColour(const GraphicsScreen& screen, int colour, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += screen.Pixel(x, y) == colour;
  }
  return count;
}

std::string RowSignature(const GraphicsScreen& screen, int y) {
  std::string row;
  for (int x = 0; x < GraphicsScreen::kWidth; ++x) row += "0123456789ABCDEF"[screen.Pixel(x, y)];
  return row;
}
