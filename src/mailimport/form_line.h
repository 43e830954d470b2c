#pragma once
#include <string>
#include <string_view>

// One submitted form as the browser mails it: "NAME=value&NAME=value...".

inline constexpr std::string_view kAdMarker = "TOLVERA=YES";
inline constexpr std::string_view kSubscriptionMarker = "TOLVERA=SUBSCRIBE";
inline constexpr std::string_view kInformationMarker = "TOLVERA=SENDINFO";

// Undoes the form encoding ("+" and "%XX"), after dropping trailing blanks.
// Line breaks typed into a field come out as blanks, so a decoded submission
// always stays one line.
std::string DecodeFormLine(std::string_view line);

// The value after the first occurrence of `key` (with its "=") that is followed
// by at least one character, up to the next "&"; empty when there is none.
// Trailing blanks of the line do not count.
std::string FindFormValue(std::string_view line, std::string_view key);

// True when `marker` occurs in the line (trailing blanks dropped) followed by
// at least one more character.
bool IsSubmission(std::string_view line, std::string_view marker);
