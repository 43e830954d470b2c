#pragma once
#include <span>
#include <string_view>

#include "data/layouts.h"
#include "pc/disk.h"
#include "web/category_slots.h"
#include "web/page_template.h"

// A category page grows header, ad block, ad block, ..., footer.
std::span<const TemplateLine> CategoryPageHeader();
std::span<const TemplateLine> CategoryAdBlock();
std::span<const TemplateLine> CategoryPageFooter();

// {CategoryTitle}, {CategoryKey} and {PageName} of slot `slot`.
void AddSlotValues(PageValues& values, int slot, std::string_view slotName);

// The ad's own values for its block; what the web user submitted is escaped.
void AddAdValues(PageValues& values, Disk& disk, const ConfigRecord& config, const CustomerRecord& ad,
                 long recordNumber);
