#pragma once
#include <string>
#include <string_view>

// The content transfer encodings of outgoing mail (GMime decodes incoming).

std::string EncodeBase64(std::string_view bytes);
// Lines separated by LF, each kept within 76 characters by soft breaks.
// Everything but printable ASCII and inner blanks or tabs is escaped.
std::string EncodeQuotedPrintable(std::string_view text);
