#include "web/make_classified_pages.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/activity_log.h"
#include "pc/pc.h"
#include "web/category_page.h"
#include "web/index_page.h"
#include "web/page_file.h"
#include "web/search_pages.h"
#include "web/site_files.h"
#include "web/site_pages.h"
#include "web/site_values.h"
#include "web/stylesheet.h"

namespace {

void WriteBlock(LineWriter& page, std::span<const TemplateLine> block, const PageValues& values,
                PageText text = PageText::kHtml) {
  WritePageLines(page, ExpandTemplate(block, values), text);
}

// The pages a run replaces: those it does not write again go once the new
// ones are in place.
std::vector<std::string> ClassifiedPageNames() {
  std::vector<std::string> names{kFindPage, kMorphPage};
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) names.push_back(PageName(slot));
  return names;
}

// Every page is written whole under its work name and stays open from its
// first block to its last, so that its blocks are written in large pieces.
// morph.htm's blocks stand inside its script. The index is opened first, so
// that it goes into place last, once the pages it links to are there.
// Returns how many pages it wrote.
long WriteClassifiedPages(SitePages& site, Disk& disk, const ConfigRecord& config, const SlotNames& slots,
                          const PageValues& siteValues) {
  LineWriter& index = site.Page(kIndexPage);
  const bool makeFind = FlagOn(config.Text(ConfigRecord::MakeFind));
  const bool makeMorph = FlagOn(config.Text(ConfigRecord::MakeMorph));
  LineWriter* find = makeFind ? &site.Page(kFindPage) : nullptr;
  if (find) WriteBlock(*find, FindPageHeader(), siteValues);
  LineWriter* morph = makeMorph ? &site.Page(kMorphPage) : nullptr;
  if (morph) WriteBlock(*morph, MorphPageHeader(), siteValues, PageText::kScript);

  std::array<LineWriter*, CategoryTable::kCategories + 1> pages{};  // by slot
  // Every ad sets all of its values again, so one copy of the site's serves.
  PageValues values = siteValues;
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const long count = customers.Count();
  for (long number = 1; number <= count; ++number) {
    const auto ad = customers.ReadAs<CustomerRecord>(number);
    if (ad.UpperTrimmedText(CustomerRecord::Validated) != kValidatedYes) continue;
    const int slot = SlotOfCategory(slots, ad.Text(CustomerRecord::Category));
    if (slot == 0) continue;

    AddSlotValues(values, slot, slots[slot - 1]);
    AddAdValues(values, disk, config, ad, number);
    AddSearchValues(values, ad);
    LineWriter*& page = pages[slot];
    if (!page) {
      page = &site.Page(PageName(slot));
      WriteBlock(*page, CategoryPageHeader(), values);
    }
    WriteBlock(*page, CategoryAdBlock(), values);
    if (find) WriteBlock(*find, FindPageEntry(), values);
    if (morph) WriteBlock(*morph, MorphPageEntry(), values, PageText::kScript);
  }
  customers.Close();

  if (morph) WriteBlock(*morph, MorphPageFooter(), siteValues, PageText::kScript);
  long written = 1 + (find ? 1 : 0) + (morph ? 1 : 0);  // the index page and the search pages
  for (LineWriter* page : pages) {
    if (!page) continue;
    WriteBlock(*page, CategoryPageFooter(), siteValues);
    ++written;
  }
  CopySiteImage(site, disk, config);
  WritePageLines(index, IndexPageLines(siteValues, slots, [&site](std::string_view page) { return site.Made(page); }));
  return written;
}

}  // namespace

void MakeClassifiedPages(Pc& pc) {
  pc.screen.SetColors(Colour::kYellow, Colour::kBlack);
  pc.screen.Clear();
  pc.screen.WriteAt(12, 23, "Making HTML Code and Database Code");

  Disk& disk = pc.disk;
  try {
    const ConfigRecord config = ReadConfig(disk);
    // Without categories nothing can be published; the pages stay as they are.
    if (!disk.Exists(kCategoryFile)) return;
    const SlotNames slots = PublishedSlotNames(ReadCategories(disk));
    const std::optional<Site> site = OpenSite(pc, config);
    if (!site) return;
    WriteStylesheetIfMissing(disk, site->directory);
    PageValues values = SiteValues(disk, config);
    AddFormAction(values, site->settings);
    long written = 0;
    const bool published = PublishSitePages(
        pc, site->directory,
        [&](SitePages& pages) { written = WriteClassifiedPages(pages, disk, config, slots, values); },
        ClassifiedPageNames());
    if (published) LogActivity(pc, "pages", CountOf(written, "file") + " written");
  } catch (const MachineStopped&) {
    throw;
  } catch (const DosError& error) {
    ShowPublishingFailure(pc, error, false);
  }
}
