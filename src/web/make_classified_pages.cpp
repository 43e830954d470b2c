#include "web/make_classified_pages.h"

#include "data/activity_log.h"
#include "pc/pc.h"
#include "web/category_page.h"
#include "web/index_page.h"
#include "web/page_file.h"
#include "web/search_pages.h"
#include "web/site_values.h"
#include "web/stylesheet.h"

namespace {

constexpr const char* kFindPage = "find.htm";
constexpr const char* kMorphPage = "morph.htm";
constexpr const char* kIndexPage = "tolvera.htm";

void WriteBlock(LineWriter& page, std::span<const TemplateLine> block, const PageValues& values,
                PageText text = PageText::kHtml) {
  WritePageLines(page, ExpandTemplate(block, values), text);
}

// A page stays open from its first block to its last, so that its blocks
// are written in large pieces: it appears when its first block is written
// and is complete once it is closed. morph.htm's blocks stand inside its
// script.
using OpenPage = std::optional<LineWriter>;

}  // namespace

void MakeClassifiedPages(Pc& pc) {
  pc.screen.SetColors(14, 0);
  pc.screen.Clear();
  pc.screen.WriteAt(12, 23, "Making HTML Code and Database Code");

  Disk& disk = pc.disk;
  const ConfigRecord config = ReadConfig(disk);
  // Without categories nothing can be published; the pages stay as they are.
  if (!disk.Exists(kCategoryFile)) return;
  WriteStylesheetIfMissing(disk);
  const SlotNames slots = PublishedSlotNames(ReadCategories(disk));
  const bool makeFind = FlagOn(config.Text(ConfigRecord::MakeFind));
  const bool makeMorph = FlagOn(config.Text(ConfigRecord::MakeMorph));
  const PageValues site = SiteValues(disk, config);

  OpenPage find, morph;
  disk.Delete(kFindPage);
  if (makeFind) WriteBlock(find.emplace(disk, kFindPage), FindPageHeader(), site);
  disk.Delete(kMorphPage);
  if (makeMorph) WriteBlock(morph.emplace(disk, kMorphPage), MorphPageHeader(), site, PageText::kScript);
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) disk.Delete(PageName(slot));

  std::array<OpenPage, CategoryTable::kCategories + 1> pages;  // by slot
  // Every ad sets all of its values again, so one copy of the site's serves.
  PageValues values = site;
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const long count = customers.Count();
  for (long number = 1; number <= count; ++number) {
    const auto ad = customers.ReadAs<CustomerRecord>(number);
    if (ad.UpperTrimmedText(CustomerRecord::Validated) != "YES") continue;
    const int slot = SlotOfCategory(slots, ad.Text(CustomerRecord::Category));
    if (slot == 0) continue;

    AddSlotValues(values, slot, slots[slot - 1]);
    AddAdValues(values, disk, config, ad, number);
    AddSearchValues(values, ad);
    OpenPage& page = pages[slot];
    if (!page) {
      const bool exists = disk.Exists(PageName(slot));
      page.emplace(disk, PageName(slot));
      if (!exists) WriteBlock(*page, CategoryPageHeader(), values);
    }
    WriteBlock(*page, CategoryAdBlock(), values);
    if (find) WriteBlock(*find, FindPageEntry(), values);
    if (morph) WriteBlock(*morph, MorphPageEntry(), values, PageText::kScript);
  }
  customers.Close();

  if (morph) {
    WriteBlock(*morph, MorphPageFooter(), site, PageText::kScript);
    morph->Close();
  }
  if (find) find->Close();
  disk.Delete(kIndexPage);
  AppendPageLines(disk, kIndexPage, IndexPageLines(disk, site, slots));
  long written = 1 + (find ? 1 : 0) + (morph ? 1 : 0);  // the index page and the search pages
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    if (!disk.Exists(PageName(slot))) continue;
    OpenPage& page = pages[slot];
    if (!page) page.emplace(disk, PageName(slot));
    WriteBlock(*page, CategoryPageFooter(), site);
    page->Close();
    ++written;
  }
  LogActivity(pc, "pages", CountOf(written, "file") + " written");
}
