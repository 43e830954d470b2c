#include "web/make_classified_pages.h"

#include "pc/pc.h"
#include "web/category_page.h"
#include "web/index_page.h"
#include "web/page_file.h"
#include "web/search_pages.h"
#include "web/site_values.h"

namespace {

constexpr const char* kFindPage = "find.htm";
constexpr const char* kMorphPage = "morph.htm";
constexpr const char* kIndexPage = "tolvera.htm";

// Each block is appended on its own: the file is opened, written and closed.
// morph.htm's entries stand inside its script.
void AppendBlock(Disk& disk, std::string_view page, std::span<const TemplateLine> block, const PageValues& values) {
  AppendPageLines(disk, page, ExpandTemplate(block, values), page == kMorphPage ? PageText::kScript : PageText::kHtml);
}

}  // namespace

void MakeClassifiedPages(Pc& pc) {
  pc.screen.SetColors(14, 0);
  pc.screen.Clear();
  pc.screen.WriteAt(12, 23, "Making HTML Code and Database Code");

  Disk& disk = pc.disk;
  const ConfigRecord config = ReadPageSettings(disk);
  // Without categories nothing can be published; the pages stay as they are.
  if (!disk.Exists(kCategoryFile)) return;
  const SlotNames slots = PublishedSlotNames(ReadPageCategories(disk));
  const bool makeFind = FlagOn(config.Text(ConfigRecord::MakeFind));
  const bool makeMorph = FlagOn(config.Text(ConfigRecord::MakeMorph));
  const PageValues site = SiteValues(disk, config);

  disk.Delete(kFindPage);
  if (makeFind) AppendBlock(disk, kFindPage, FindPageHeader(), site);
  disk.Delete(kMorphPage);
  if (makeMorph) AppendBlock(disk, kMorphPage, MorphPageHeader(), site);
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) disk.Delete(PageName(slot));

  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const long count = customers.Count();
  for (long number = 1; number <= count; ++number) {
    const auto ad = customers.ReadAs<CustomerRecord>(number);
    if (ad.UpperTrimmedText(CustomerRecord::Validated) != "YES") continue;
    const int slot = SlotOfCategory(slots, ad.Text(CustomerRecord::Category));
    if (slot == 0) continue;

    PageValues values = site;
    AddSlotValues(values, slot, slots[slot - 1]);
    AddAdValues(values, disk, config, ad, number);
    AddSearchValues(values, ad);
    const std::string page = PageName(slot);
    if (!disk.Exists(page)) AppendBlock(disk, page, CategoryPageHeader(), values);
    AppendBlock(disk, page, CategoryAdBlock(), values);
    if (makeFind) AppendBlock(disk, kFindPage, FindPageEntry(), values);
    if (makeMorph) AppendBlock(disk, kMorphPage, MorphPageEntry(), values);
  }
  customers.Close();

  if (makeMorph) AppendBlock(disk, kMorphPage, MorphPageFooter(), site);
  disk.Delete(kIndexPage);
  AppendPageLines(disk, kIndexPage, IndexPageLines(disk, site, slots));
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    if (disk.Exists(PageName(slot))) AppendBlock(disk, PageName(slot), CategoryPageFooter(), site);
  }
}
