#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The value of a number text: leading blanks skipped, an optional sign, digits
// with an optional decimal point and fraction; no digits gives 0.
double NumericValue(std::string_view text);
// Rounds to the nearest whole number, an exact half to the even neighbour.
double RoundHalfEven(double value);
// Decimal with one leading blank when not negative: 12 -> " 12", -3 -> "-3".
std::string NumberText(long long value);
// Decimal with a comma between groups of three digits: 3610 -> "3,610".
std::string GroupedNumber(long long value);
// A typed record number: its value rounded half to even. Returns 0 (never a
// record) when it does not fit 16 bits, as the program's integers did not.
int TypedRecordNumber(std::string_view text);
