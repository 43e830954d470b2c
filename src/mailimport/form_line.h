#pragma once
#include <string>
#include <string_view>

#include "data/submission_markers.h"

// One submitted form as the browser mails it: "NAME=value&NAME=value...".

// Undoes the form encoding ("+" and "%XX"), after dropping trailing blanks.
// Line breaks typed into a field come out as blanks, so a decoded submission
// always stays one line. An "&" or "=" typed into a value ("%26", "%3D")
// comes out as kTypedAmpersand or kTypedEquals, so that it neither ends its
// value nor reads as a key or a marker; bytes 1 and 2 never come out
// otherwise.
std::string DecodeFormLine(std::string_view line);
inline constexpr char kTypedAmpersand = '\x01';
inline constexpr char kTypedEquals = '\x02';

// The value after the first occurrence of `key` (with its "=") that is followed
// by at least one character, up to the next "&"; empty when there is none.
// Trailing blanks of the line do not count. A typed "&" or "=" is given back
// as itself.
std::string FindFormValue(std::string_view line, std::string_view key);

// True when `marker` occurs in the line (trailing blanks dropped) followed by
// at least one more character.
bool IsSubmission(std::string_view line, std::string_view marker);
