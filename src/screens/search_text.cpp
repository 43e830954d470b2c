#include "screens/search_text.h"

#include <cstring>

namespace {
// The fields whole, each followed by one blank, in one piece of memory.
template <std::size_t L, std::size_t N>
std::string FieldsText(const FixedRecord<L>& record, const Field (&fields)[N]) {
  // The string starts out all blank, so skipping one position after each copied field leaves the
  // separator. Two fields of width 30 would give 62 characters, the second starting at offset 31.
  std::size_t length = 0;
  for (const Field& field : fields) length += field.width + 1;
  std::string text(length, ' ');
  char* at = text.data();
  for (const Field& field : fields) {
    std::memcpy(at, record.bytes.data() + field.offset, field.width);
    at += field.width + 1;
  }
  return text;
}
}  // namespace

std::string CustomerSearchText(const CustomerRecord& record) {
  using C = CustomerRecord;
  return FieldsText(record, {C::AdName, C::Email, C::City, C::State, C::Zip, C::Phone});
}

std::string SubscriberSearchText(const SubscriberRecord& record) {
  return FieldsText(record, {SubscriberRecord::Email, SubscriberRecord::Category});
}

Keyword::Keyword(std::string_view typed) : upper_(Upper(typed)) {}

bool Keyword::In(std::string_view text) const {
  if (upper_.empty()) return true;
  // The unsigned subtraction below would wrap round for a text shorter than the keyword.
  if (text.size() < upper_.size()) return false;
  const auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  const auto matchesAt = [&](std::size_t at) {
    // Starts at 1 because the scan has already matched the first character.
    for (std::size_t k = 1; k < upper_.size(); ++k) {
      if (upper(text[at + k]) != upper_[k]) return false;
    }
    return true;
  };
  // memchr finds the first character in either case; only there is the rest compared.
  const std::size_t last = text.size() - upper_.size();
  const char first = upper_[0];
  const char firstLower = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
  for (const char spelling : {first, firstLower}) {
    for (std::size_t at = 0; at <= last; ++at) {
      // Only starting positions that leave room for the whole keyword are scanned. With 131
      // characters and a keyword of 3, last is 128 and the first scan covers positions 0 to 128,
      // so matchesAt stays inside the text.
      const void* hit = std::memchr(text.data() + at, spelling, last - at + 1);
      if (hit == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
      if (matchesAt(at)) return true;
    }
    // A first character that is no letter, such as 5, has one spelling, and a second pass would
    // only repeat the first.
    if (firstLower == first) break;
  }
  return false;
}
