/*
 * Formats chart numbers with %.7G, then trims the text.
 */
#include "charts/graphic_text.h"

#include <cstdio>

std::string SingleText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text = buffer;
  const bool negative = text[0] == '-';
  const std::size_t digits = negative ? 1 : 0;
  // Skips a minus sign: -0.5 gives -.5, while a plain 0 stays 0.
  if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
  return text;
}

std::string SingleNumberText(float value) { return value < 0 ? SingleText(value) : " " + SingleText(value); }
