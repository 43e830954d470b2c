#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"

// The 22 texts of the record screen, in the editor's order: each text field
// whole (padding included), the day number as decimal text.
std::vector<std::string> CustomerEditTexts(const CustomerRecord& record);
// Stores edited texts back: text fields cut or padded to their widths, the
// day number rounded. A day number outside the 32-bit range cannot be stored
// and leaves `Entered` as it was.
void StoreCustomerEditTexts(CustomerRecord& record, const std::vector<std::string>& texts);

// "Entered:" for a waiting ad, "Expires:" for a validated one, "" otherwise.
std::string DateLabel(const CustomerRecord& record);
// The day shown beside the day number: the expiry day of a validated ad, the
// entry day of a waiting one, none for any other state.
std::optional<JulianDay> ShownDay(const CustomerRecord& record, const ConfigRecord& config);
