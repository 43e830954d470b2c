#pragma once
#include <string>
#include <vector>

#include "pc/disk.h"
#include "web/category_slots.h"
#include "web/page_template.h"

// tolvera.htm, from the site values and the pages that exist on the disk now.
std::vector<std::string> IndexPageLines(Disk& disk, PageValues values, const SlotNames& slots);
