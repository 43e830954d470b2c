#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A submitted form line on its way into the folder. Browsers post a form in
// the page's character set: windows-1252 where the web server declares none,
// UTF-8 where it declares that, and characters outside it as "&#NNN;"
// references. The scan reads percent escapes as PC bytes (code page 437), so
// the line is brought to that character set here, at the border.

// Where the first of the three submission markers stands; npos when none.
std::size_t FirstMarker(std::string_view text);

// True when one of the three submission markers stands in the line, trailing
// blanks dropped, followed by at least one more character.
bool CarriesSubmission(std::string_view line);

// Every character of 128 and above, whether a percent escape, a raw byte or
// a "&#NNN;" reference (itself percent-escaped), becomes the percent escape
// of its code page 437 byte, or "?" where code page 437 has no such
// character. The line's high bytes are read as UTF-8 when every run of them
// is valid UTF-8 (a lone windows-1252 letter never is), else as
// windows-1252. A line of plain ASCII without such references comes back as
// it is.
std::string PcFormLine(std::string_view line);

// The byte of the "%XX" escape at `at` (hexadecimal digits in either case),
// or -1 where none stands there whole.
int PercentEscapeAt(std::string_view text, std::size_t at);

// The two character sets browsers post these pages in. The length of the
// UTF-8 sequence at `at` with its code point, or 0 where none starts there
// (overlong forms, surrogates and stray bytes included); the character of a
// windows-1252 byte, 0 where it has none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& point);
char32_t Windows1252CodePoint(unsigned char byte);

// True when `next` carries on the fields of a form line whose last physical
// line is `previous`: a mailer that wraps long lines cut it there, maybe
// after a blank of its own. `previous` is long enough to have been wrapped
// and `next` is nothing but form-encoded text (no blank but at its end, no
// new submission).
bool ContinuesFormLine(std::string_view previous, std::string_view next);

// Shorter lines are never taken for wrapped ones.
inline constexpr std::size_t kShortestWrappedLine = 60;
