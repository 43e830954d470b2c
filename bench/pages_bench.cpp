// Make HTML Advertising Code over a full customer.dat (32,767 validated ads
// in thirty categories, each with its ad text and auto-responder files, both
// search pages on) on the headless machine, timed against reading every ad
// text file and writing the same output bytes: cat of the ad text files and
// of the pages into one file, in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ads.h"
#include "bench_files.h"
#include "data/layouts.h"
#include "pc/headless.h"
#include "web/make_classified_pages.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr int kAds = 32767;
constexpr int kRounds = 5;

// The settings, the categories, the ads and their files; the ad text files'
// names in record order.
std::vector<std::string> WriteSite(const fs::path& dir) {
  WriteBytes(dir / kConfigFile, PageSettings(true).View());
  WriteBytes(dir / kCategoryFile, NumberedCategories().View());

  std::vector<std::string> adTexts;
  std::string customers;
  for (int n = 1; n <= kAds; ++n) {
    CustomerRecord ad = ValidatedAd(n, CategoryTable::kCategories);
    ad.SetText(CustomerRecord::State, "IL");
    ad.SetText(CustomerRecord::Key2, Numbered("key", n % 97, ""));
    if (n % 4 == 0) ad.SetText(CustomerRecord::Graphics, Numbered("http://pictures.example/", n, ".gif"));
    const std::string adText = ad.Trimmed(CustomerRecord::AdFile);
    const std::string autoText = Numbered("AD", 200000 + n, ".TXT");
    ad.SetText(CustomerRecord::AutoFile, autoText);
    WriteBytes(dir / adText,
               "A fast boat, little used, with a new sail & trailer.\r\nMoored at the <north> pier.\r\n"
               "Call after six on weekdays, any time on Sundays.\r\n");
    WriteBytes(dir / autoText, "More pictures and the papers on request.\r\n");
    adTexts.push_back(adText);
    customers.append(ad.View());
  }
  WriteBytes(dir / kCustomerFile, customers);
  return adTexts;
}

}  // namespace

int main() {
  const fs::path dir = ScratchDirectory("tolvera-pages");
  std::vector<std::string> read = WriteSite(dir);

  // Each round starts with nothing left to write back, the files in the cache.
  const std::string settle = "sync";
  std::vector<double> pages;
  for (int round = 0; round < kRounds; ++round) {
    if (std::system(settle.c_str()) != 0) return 1;
    HeadlessPc machine(dir);
    const auto start = std::chrono::steady_clock::now();
    MakeClassifiedPages(machine.pc);
    pages.push_back(Seconds(start));
  }

  // The pages the run wrote go into the copy as well.
  std::uintmax_t pageBytes = 0;
  std::vector<std::string> written;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) written.push_back(Numbered("", slot, ".htm"));
  for (const char* page : {"tolvera.htm", "find.htm", "morph.htm"}) written.emplace_back(page);
  for (const std::string& page : written) pageBytes += fs::file_size(dir / page);
  read.insert(read.end(), written.begin(), written.end());
  std::string list;
  for (const std::string& name : read) list += name + '\n';
  WriteBytes(dir / "files.lst", list);
  const std::string cat = "cd '" + dir.string() + "' && xargs -a files.lst cat > all.out";
  std::vector<double> copies;
  for (int round = 0; round < kRounds; ++round) {
    if (std::system(settle.c_str()) != 0) return 1;
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) return 1;
    copies.push_back(Seconds(start));
  }
  fs::remove_all(dir);

  const double run = Median(pages);
  const double copy = Median(copies);
  std::printf("%d ads, %zu ad text files read, %ju bytes of pages\n", kAds, read.size() - written.size(), pageBytes);
  std::printf("MakeClassifiedPages:           %.3f s (median of %d)\n", run, kRounds);
  std::printf("cat of the ad texts and pages: %.3f s (median of %d)\n", copy, kRounds);
  std::printf("ratio: %.2f (goal: at most 3) %s\n", run / copy, run / copy <= 3 ? "met" : "MISSED");
  return 0;
}
