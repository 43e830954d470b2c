#pragma once
#include <span>

#include "data/layouts.h"
#include "web/page_template.h"

// find.htm: header, then one entry per published ad; no footer.
std::span<const TemplateLine> FindPageHeader();
std::span<const TemplateLine> FindPageEntry();
// morph.htm: header, one entry per published ad, footer.
std::span<const TemplateLine> MorphPageHeader();
std::span<const TemplateLine> MorphPageEntry();
std::span<const TemplateLine> MorphPageFooter();

// The keyword values of an ad's entries ({PageName}, {RecordNumber},
// {AdName30} and {Date} come with the ad's category page values).
void AddSearchValues(PageValues& values, const CustomerRecord& ad);
