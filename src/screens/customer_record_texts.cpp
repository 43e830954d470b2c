#include "screens/customer_record_texts.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "data/numbers.h"
#include "screens/customer_record_layout.h"

std::vector<std::string> CustomerEditTexts(const CustomerRecord& record) {
  std::vector<std::string> texts;
  for (const EditedField& edited : kCustomerEditFields) {
    texts.push_back(edited.field ? record.Text(*edited.field) : NumberText(record.Int32(CustomerRecord::Entered)));
  }
  return texts;
}

void StoreCustomerEditTexts(CustomerRecord& record, const std::vector<std::string>& texts) {
  // Stopping at the shorter list leaves the fields without a text unchanged.
  for (std::size_t i = 0; i < kCustomerEditFields.size() && i < texts.size(); ++i) {
    if (const auto& field = kCustomerEditFields[i].field) {
      record.SetText(*field, texts[i]);
      continue;
    }
    const double day = RoundHalfEven(NumericValue(texts[i]));
    // The range is tested on the double because casting a value outside it to a 32-bit integer is
    // undefined; 3000000000 fails here.
    if (day >= std::numeric_limits<std::int32_t>::min() && day <= std::numeric_limits<std::int32_t>::max()) {
      record.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(day));
    }
  }
}

namespace {
bool Validated(const CustomerRecord& record) {
  return record.Text(CustomerRecord::Validated) == kValidatedYes;
}
}  // namespace

std::string DateLabel(const CustomerRecord& record) {
  if (Validated(record)) return "Expires:";
  if (record.Trimmed(CustomerRecord::Validated) == kValidatedNo) return "Entered:";
  return "";
}

std::optional<JulianDay> ShownDay(const CustomerRecord& record, const ConfigRecord& config) {
  const double entered = record.Int32(CustomerRecord::Entered);
  if (Validated(record)) {
    return static_cast<JulianDay>(std::floor(entered + NumericValue(config.Text(ConfigRecord::AdDays))));
  }
  if (record.UpperTrimmedText(CustomerRecord::Validated) == kValidatedNo) return static_cast<JulianDay>(entered);
  return std::nullopt;
}
