#pragma once
#include <string>
#include <string_view>

// Text a web user submitted, made safe for a page: "<", ">", the double
// quote and "&" become entities; everything else, blanks included, stays.
std::string HtmlEscaped(std::string_view text);

// Text inside a script string quoted by `quote`: a backslash before each
// backslash and quote, and "<" as \x3C so that no "</script>" can end the
// script early.
std::string ScriptEscaped(std::string_view text, char quote = '"');

// Where a page line stands: in markup, or inside a script's strings.
enum class PageText { kHtml, kScript };

// A page line with every PC character of 128 and above written as its
// Unicode character, as "&#NNN;" in markup and "\uNNNN" in a script, so
// that the page is plain ASCII and shows right whatever character set the
// web server declares, and every control byte (below 32: a zero byte from a
// record, a %00 a visitor typed) as a blank, so that none reaches a page.
// Printable ASCII comes back unchanged.
std::string AsciiPageLine(std::string line, PageText text);
