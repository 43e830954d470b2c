/*
 * Converts between numbers and the texts they are typed, stored or shown as. Text without digits
 * reads as 0 instead of failing, and whatever follows the number is ignored, so "12abc" gives 12.
 */
#include "data/numbers.h"

#include <charconv>
#include <cmath>

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // The number's characters, rebuilt in the one form from_chars takes, so
  // that "0.3" reads as the nearest double and not as a sum of tenths.
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  auto takeDigits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      digits = true;
    }
  };
  // Makes ".5" into "0.5". `digits` stays false, so a lone sign or point still counts as no
  // number.
  number += '0';
  takeDigits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    takeDigits();
  }
  if (!digits) return 0;
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  return value;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

std::string NumberText(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string GroupedNumber(long long value) {
  const std::string digits = std::to_string(value);
  const std::size_t first = digits.front() == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  for (std::size_t at = first; at < digits.size(); ++at) {
    // The first test keeps a comma from leading the digits: -100 stays "-100", not "-,100".
    if (at > first && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

int TypedRecordNumber(std::string_view text) {
  const double value = RoundHalfEven(NumericValue(text));
  // Checked before the cast, since converting a double outside int's range is undefined.
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}
