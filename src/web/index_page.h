#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "web/category_slots.h"
#include "web/page_template.h"

// tolvera.htm, from the site values and the pages this run made.
std::vector<std::string> IndexPageLines(PageValues values, const SlotNames& slots,
                                        const std::function<bool(std::string_view page)>& made);
