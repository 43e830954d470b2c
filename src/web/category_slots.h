#pragma once
#include <array>
#include <string>
#include <string_view>

#include "data/layouts.h"

// The thirty category names as the pages see them, as stored (30 characters).
// A name of 2 characters or fewer without its trailing blanks counts as empty,
// so such a slot is where ads without a category end up.
using SlotNames = std::array<std::string, CategoryTable::kCategories>;
SlotNames PublishedSlotNames(const CategoryTable& categories);

// The first slot (1 to 30) whose name equals the category, both upper-cased
// without trailing blanks; 0 when none does.
int SlotOfCategory(const SlotNames& slots, std::string_view category);

// "1.htm" to "30.htm".
std::string PageName(int slot);
