#include "data/numbers.h"

#include <cmath>

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    digits = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i] - '0') * scale;
      scale /= 10;
      digits = true;
      ++i;
    }
  }
  if (!digits) return 0;
  return negative ? -value : value;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

std::string NumberText(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

int TypedRecordNumber(std::string_view text) {
  const double value = RoundHalfEven(NumericValue(text));
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int>(value);
}
