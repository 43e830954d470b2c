// The pages as a reader sees them in Chromium, on a phone (390 x 844, a
// mobile viewport) and on a desktop (1280 x 800): measured in the page itself,
// with a full-page screenshot of each kept in the build directory
// (page-screenshots/) to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "browser/browser_driver.h"
#include "pc/headless.h"
#include "support/html5_check.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using browser::Drive;
using browser::Fact;
using browser::FactsOf;
using C = ConfigRecord;

// Every page the program writes, from the fixture database with every
// setting on, and an input form with every part of it.
struct EveryPage {
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  EveryPage() {
    page_fixture::Values settings = page_fixture::AllPageSettings();
    for (const Field flag : {C::RequireAddress, C::RequirePhone, C::AcceptChecks, C::AcceptMoneyOrders, C::AcceptCash,
                             C::AcceptAmex, C::AcceptVisa, C::AcceptOnlineChecks}) {
      settings.push_back({flag, "Y"});
    }
    settings.insert(settings.end(), {{C::FreeOrCommercial, "C"},
                                     {C::Price, "25"},
                                     {C::AdRows, "10"},
                                     {C::AdColumns, "60"},
                                     {C::AutoRows, "5"},
                                     {C::AutoColumns, "60"},
                                     {C::DisplayFile, "DISPLAY.TXT"}});
    page_fixture::WriteConfig(machine.pc.disk, settings);
    page_fixture::WriteAdDatabase(dir.Path(), machine.pc.disk);
    page_fixture::WriteOperatorFiles(dir.Path());
    // A word too long for a phone's line must not widen the page.
    page_fixture::WriteTextFile(
        dir / "AD1.TXT",
        {"Blue bike, 3 gears.", "Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft"});
    page_fixture::WriteTextFile(dir / "display.txt",
                                {"Ads run for thirty days from the day the operator validates them, and are",
                                 "renewed by sending the same ad again."});
    MakeClassifiedPages(machine.pc);
    MakeInputForm(machine.pc);
  }
};

struct Window {
  const char* name;
  int width, height;
};
constexpr Window kPhone{"phone", 390, 844};
constexpr Window kDesktop{"desktop", 1280, 800};

std::filesystem::path ScreenshotDirectory() {
  const std::filesystem::path directory = std::filesystem::path(TOLVERA_BINARY_DIR) / "page-screenshots";
  std::filesystem::create_directories(directory);
  return directory;
}

double Number(const std::string& text) {
  return std::stod(text);
}

// The figures of one page in one window, as the report gives them.
struct Figures {
  int innerWidth = 0, scrollWidth = 0;
  double bodyText = 0, smallestText = 1e9, lowestContrast = 1e9, footerContrast = 0;
  double lowestField = 0, lowestButton = 0, lowestRadio = 0;  // 0: none on the page
};

void KeepLowest(double& lowest, double value) {
  lowest = lowest == 0 ? value : std::min(lowest, value);
}

Figures Look(const EveryPage& pages, const std::string& page, const Window& window, const std::string& keyword) {
  const std::string stem = page.substr(0, page.find('.'));
  const std::filesystem::path screenshot = ScreenshotDirectory() / (stem + "-" + window.name + ".png");
  const std::vector<Fact> facts =
      Drive({"look", (pages.dir / page).string(), std::to_string(window.width) + "x" + std::to_string(window.height),
             screenshot.string(), keyword});
  EXPECT_TRUE(std::filesystem::exists(screenshot)) << screenshot;
  Figures figures;
  const auto widths = FactsOf(facts, "width");
  if (widths.size() != 1) {
    ADD_FAILURE() << "the browser measured nothing";
    return figures;
  }
  figures.innerWidth = std::stoi(widths[0].at(0));
  figures.scrollWidth = std::stoi(widths[0].at(1));
  // No horizontal scrolling: the page is laid out in the window's own width.
  EXPECT_EQ(figures.innerWidth, window.width);
  EXPECT_LE(figures.scrollWidth, figures.innerWidth);

  const auto texts = FactsOf(facts, "text");
  EXPECT_FALSE(texts.empty());
  std::map<double, std::size_t> characters;  // by text size, to tell the body text
  for (const Fact& text : texts) {
    const double size = Number(text.at(1));
    characters[size] += text.at(3).size();
    const double contrast = Number(text.at(2));
    figures.smallestText = std::min(figures.smallestText, size);
    figures.lowestContrast = std::min(figures.lowestContrast, contrast);
    if (text.at(3).starts_with("Via Zodurode")) figures.footerContrast = contrast;
    EXPECT_GE(size, 16.0) << text.at(0) << " \"" << text.at(3) << "\"";
    EXPECT_GE(contrast, 4.5) << text.at(0) << " \"" << text.at(3) << "\"";
  }
  for (const auto& [size, count] : characters) {
    if (count > characters[figures.bodyText]) figures.bodyText = size;
  }
  // Controls: tall enough to hit, and on a phone as wide as the text column;
  // a radio button is a 24-pixel target beside its label.
  for (const Fact& control : FactsOf(facts, "control")) {
    const std::string kind = control.at(0);
    const double height = Number(control.at(2)), width = Number(control.at(3));
    SCOPED_TRACE(kind + " " + control.at(1));
    const bool button = kind == "INPUT:submit" || kind == "INPUT:reset" || kind == "INPUT:button";
    KeepLowest(kind == "INPUT:radio" ? figures.lowestRadio
               : button              ? figures.lowestButton
                                     : figures.lowestField,
               height);
    if (kind == "INPUT:radio") {
      EXPECT_GE(height, 24.0);
      EXPECT_GE(width, 24.0);
      continue;
    }
    EXPECT_GE(height, 40.0);
    if (&window == &kPhone) {
      EXPECT_GE(width, 0.85 * window.width);
    }
    EXPECT_LE(Number(control.at(4)) + width, window.width);
  }
  for (const Fact& table : FactsOf(facts, "table")) EXPECT_LE(Number(table.at(1)), window.width);
  return figures;
}

TEST(PagesInBrowser, EveryPageReadsOnAPhoneAndOnADesktop) {
  const EveryPage pages;
  html5::ExpectCleanPages(pages.dir.Path());
  const struct {
    std::string page, keyword;
  } cases[] = {{"tolvera.htm", ""}, {"1.htm", ""},    {"3.htm", ""},
               {"inform.htm", ""},  {"find.htm", ""}, {"morph.htm", "a"}};
  for (const Window& window : {kPhone, kDesktop}) {
    for (const auto& test : cases) {
      SCOPED_TRACE(test.page + " on a " + window.name);
      const Figures figures = Look(pages, test.page, window, test.keyword);
      std::cout << window.name << " " << test.page << ": layout width " << figures.innerWidth << ", scroll width "
                << figures.scrollWidth << ", body text " << figures.bodyText << " px, smallest text "
                << figures.smallestText << " px, lowest contrast " << figures.lowestContrast << ":1, footer "
                << figures.footerContrast << ":1, fields " << figures.lowestField << " px, buttons "
                << figures.lowestButton << " px, radio buttons " << figures.lowestRadio << " px tall\n";
    }
  }
}

}  // namespace
