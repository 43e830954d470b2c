#pragma once
#include <string>
#include <string_view>

// Text a web user submitted, made safe for a page: "<", ">", the double
// quote and "&" become entities; everything else, blanks included, stays.
std::string HtmlEscaped(std::string_view text);

// Text inside a double-quoted script string: a backslash before each
// backslash and double quote, and "<" as \x3C so that no "</script>" can
// end the script early.
std::string ScriptEscaped(std::string_view text);
