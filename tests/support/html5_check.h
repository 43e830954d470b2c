#pragma once
// Pages read by an HTML5 parser that reports parse errors (html5lib, as
// Debian packages it): what a browser has to mend in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_lines.h"
#include "support/processes.h"
#include "support/test_support.h"

namespace html5 {

// The parse errors the pages keep on purpose. Everything else (a formatting
// element misnested or left open, an end tag too early or with nothing to
// close, an element open at the end, a control character) is a fault.
struct AllowedError {
  std::string_view code;
  std::string_view why;
};
// clang-format off
inline constexpr AllowedError kAllowedErrors[] = {
    {"expected-doctype-but-got-start-tag",
     "the pages begin with <html>, as they always have; a doctype would be a new line and would take the browsers "
     "out of the quirks mode the pages were laid out in"},
    {"unexpected-character-after-attribute-value",
     "attributes written without a blank between them (NAME=\"TOLVERA\"VALUE=\"YES\"), which every browser reads "
     "as two attributes"},
    {"unexpected-character-in-unquoted-attribute-value",
     "the form's text area with blank sizes in the settings: rows= cols= is a value problem of the settings, not of "
     "the markup"},
};
// clang-format on

inline bool Allowed(std::string_view code) {
  for (const AllowedError& allowed : kAllowedErrors) {
    if (allowed.code == code) return true;
  }
  return false;
}

// The parse errors of the pages that are not allowed, one line each:
// page, line:column, error code, element.
inline std::vector<std::string> Faults(const std::vector<std::filesystem::path>& pages) {
  // Debian's own Python: that is where python3-html5lib lives.
  std::string command = "/usr/bin/python3 " + ShellQuoted(std::filesystem::path(TOLVERA_SOURCE_DIR) / "tests" /
                                                          "support" / "html5_errors.py");
  for (const auto& page : pages) command += " " + ShellQuoted(page);
  const Ran ran = RunShell(command);
  if (ran.status != 0) return {"html5lib did not run (python3-html5lib installed?):\n" + ran.output};
  std::vector<std::string> faults;
  for (const std::string& line : SplitLines(ran.output)) {
    const std::size_t codeStart = line.find('\t', line.find('\t') + 1);
    const std::size_t codeEnd = line.find('\t', codeStart + 1);
    if (codeStart == std::string::npos || codeEnd == std::string::npos ||
        !Allowed(std::string_view(line).substr(codeStart + 1, codeEnd - codeStart - 1))) {
      faults.push_back(line);
    }
  }
  return faults;
}

// Every page of a directory ending in ".htm".
inline void ExpectCleanPages(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".htm") pages.push_back(entry.path());
  }
  ASSERT_FALSE(pages.empty()) << "no page in " << directory;
  const std::vector<std::string> faults = Faults(pages);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace html5
