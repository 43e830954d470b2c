// Make HTML Advertising Code over 3,000 validated ads in thirty categories,
// published into a site directory, cut at every disk
// operation on the site (each page opened, written, synced, closed, renamed
// or removed) in turn, once as a kill and once as a power cut. After each cut
// every page a visitor can get is compared, byte for byte, with the old site
// and the new one: the figure is how many cuts left a page that is neither.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_ads.h"
#include "bench_files.h"
#include "data/layouts.h"
#include "pc/disk_watcher.h"
#include "pc/dos_error.h"
#include "pc/headless.h"
#include "web/make_classified_pages.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
constexpr int kAds = 3000;
using Pages = std::map<std::string, std::string>;

// Every ad validated, spread over the first `categories` categories.
std::string Customers(const fs::path& dir, int categories) {
  std::string customers;
  for (int n = 1; n <= kAds; ++n) {
    const CustomerRecord ad = ValidatedAd(n, categories);
    const std::string adText = ad.Trimmed(CustomerRecord::AdFile);
    WriteBytes(dir / adText, "A fast boat, little used, with a new sail & trailer.\r\nMoored at the <north> pier.\r\n");
    customers.append(ad.View());
  }
  return customers;
}

// The name of every disk operation of a run, in order.
class OperationNames : public DiskWatcher {
 public:
  bool Admit(const std::string& name) override {
    names.push_back(name);
    return true;
  }
  bool Stopped() const override { return false; }
  bool SyncsWait() const override { return true; }
  bool KeepsChanges() const override { return false; }
  void Touching(const std::filesystem::path&) override {}
  void Created(int) override {}
  void ContentSynced(int) override {}
  void DirectorySynced(const std::filesystem::path&) override {}
  void EverythingSynced() override {}
  std::vector<std::string> names;
};

Pages LivePages(const fs::path& site) {
  Pages pages;
  for (const auto& entry : fs::directory_iterator(site)) {
    if (entry.is_regular_file()) pages[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return pages;
}

}  // namespace

int main() {
  const fs::path dir = ScratchDirectory("tolvera-pages-cut");
  const fs::path site = dir / "www";
  const fs::path oldSite = dir / "old-www";
  WriteBytes(dir / "tolvera.conf", "site-directory = www\n");
  WriteBytes(dir / kCategoryFile, NumberedCategories().View());

  // The old site: every category and find.htm. The new one: the ads in 25
  // categories (five pages go, the others change) and no find.htm.
  WriteBytes(dir / kConfigFile, PageSettings(true).View());
  WriteBytes(dir / kCustomerFile, Customers(dir, 30));
  {
    HeadlessPc machine(dir);
    MakeClassifiedPages(machine.pc);
  }
  const Pages old = LivePages(site);
  fs::copy(site, oldSite, fs::copy_options::recursive);
  WriteBytes(dir / kConfigFile, PageSettings(false).View());
  WriteBytes(dir / kCustomerFile, Customers(dir, 25));
  OperationNames run;
  {
    HeadlessPc machine(dir);
    machine.pc.disk.Watch(&run);
    MakeClassifiedPages(machine.pc);
    machine.pc.disk.Watch(nullptr);
  }
  std::vector<long> onTheSite;  // operation numbers, from 1
  for (std::size_t i = 0; i < run.names.size(); ++i) {
    if (run.names[i].find(site.string()) == 0) onTheSite.push_back(static_cast<long>(i + 1));
  }
  const long operations = static_cast<long>(run.names.size());
  const Pages fresh = LivePages(site);
  std::uintmax_t bytes = 0;
  for (const auto& [name, page] : fresh) bytes += page.size();

  std::printf("%d ads; old site %zu files, new site %zu files, %ju bytes; %ld disk operations a run, %zu on the site\n",
              kAds, old.size(), fresh.size(), bytes, operations, onTheSite.size());
  std::fflush(stdout);
  std::printf("%-10s %6s %14s %14s %14s %14s\n", "cut", "cuts", "site all old", "old and new", "site all new",
              "page broken");
  int failures = 0;
  for (const auto& [label, cut] :
       {std::pair{"kill", FaultInjector::Cut::kKill}, std::pair{"power cut", FaultInjector::Cut::kPowerLoss}}) {
    int allOld = 0, mixed = 0, allNew = 0, broken = 0;
    for (const long n : onTheSite) {
      fs::remove_all(site);
      fs::copy(oldSite, site, fs::copy_options::recursive);
      {
        HeadlessPc machine(dir);
        machine.faults.FailOperation(n, cut, EIO);
        try {
          MakeClassifiedPages(machine.pc);
        } catch (const MachineStopped&) {
        }
      }
      Pages live = LivePages(site);
      bool whole = true;
      for (const auto& [name, page] : live) {
        const bool isOld = old.contains(name) && old.at(name) == page;
        const bool isNew = fresh.contains(name) && fresh.at(name) == page;
        whole = whole && (isOld || isNew);
      }
      // A page of both sites is always there; one of the old site only goes
      // once every new page is in place.
      bool allInPlace = true;
      for (const auto& [name, page] : fresh) allInPlace = allInPlace && live.contains(name) && live.at(name) == page;
      for (const auto& [name, page] : old) {
        if (!live.contains(name)) whole = whole && !fresh.contains(name) && allInPlace;
      }
      if (!whole) {
        ++broken;
      } else if (live == old) {
        ++allOld;
      } else if (live == fresh) {
        ++allNew;
      } else {
        ++mixed;
      }
    }
    failures += broken;
    std::printf("%-10s %6zu %14d %14d %14d %14d\n", label, onTheSite.size(), allOld, mixed, allNew, broken);
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return failures == 0 ? 0 : 1;
}
