#pragma once
#include <string>
#include <string_view>

// The content transfer encodings of mail bodies. Decoding is lenient, as a
// mail reader's is: what is not a valid escape stays as it stands.

// Soft line breaks ("=" at a line end) join the two lines; blanks at a line
// end are dropped.
std::string DecodeQuotedPrintable(std::string_view text);
// Characters outside the alphabet (line breaks, blanks) are skipped; the
// first "=" ends the data.
std::string DecodeBase64(std::string_view text);

std::string EncodeBase64(std::string_view bytes);
// Lines separated by LF, each kept within 76 characters by soft breaks.
// Everything but printable ASCII and inner blanks or tabs is escaped.
std::string EncodeQuotedPrintable(std::string_view text);
