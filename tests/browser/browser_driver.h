/*
 * Gives the browser tests a way to run the page driver and read what it saw. Drive starts the
 * script with shell-quoted arguments, collects its standard output and turns each line into a Fact
 * through SplitFact; the first field is the kind, by which FactsOf picks facts out. FieldsJson
 * goes the other way and encodes the form values a test hands to the driver.
 */
#pragma once
// Runs drive_pages.js (headless Chromium through playwright-core) and reads
// its report: one fact per line, fields separated by tabs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/text_lines.h"
#include "support/processes.h"

namespace browser {

using Fact = std::vector<std::string>;

// Undoes the driver's escapes, so a value may itself hold tabs and line ends: a backslash and "t"
// become a tab inside the field, while a real tab starts the next one. A backslash before another
// character yields that character, and one at the very end is kept.
inline Fact SplitFact(const std::string& line) {
  // Starting with one field makes an empty line a fact with one empty field, so fact[0] exists.
  Fact fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

inline std::filesystem::path DriverDirectory() { return std::filesystem::path(TOLVERA_SOURCE_DIR) / "tests" / "browser"; }

// The facts the driver reported; a failing run fails the test.
inline std::vector<Fact> Drive(const std::vector<std::string>& arguments) {
  std::vector<Fact> facts;
  if (!std::filesystem::exists(DriverDirectory() / "node_modules" / "playwright-core")) {
    ADD_FAILURE() << "playwright-core is not installed: run npm ci in " << DriverDirectory();
    return facts;
  }
  std::string command = "node " + ShellQuoted(DriverDirectory() / "drive_pages.js");
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot start " << command;
    return facts;
  }
  std::string output;
  char buffer[4096];
  // The output is read to its end before pclose; otherwise the driver could block on a full pipe
  // while the test waits for it to finish.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = pclose(pipe);
  // A failing exit is recorded with the output, yet the facts read so far are still returned.
  EXPECT_EQ(status, 0) << command << "\n" << output;
  for (const std::string& line : SplitLines(output)) facts.push_back(SplitFact(line));
  return facts;
}

// The facts of one kind, without their kind.
inline std::vector<Fact> FactsOf(const std::vector<Fact>& facts, const std::string& kind) {
  std::vector<Fact> found;
  for (const Fact& fact : facts) {
    if (!fact.empty() && fact[0] == kind) found.emplace_back(fact.begin() + 1, fact.end());
  }
  return found;
}

// A JSON list of [name, value] pairs for the form filler.
inline std::string FieldsJson(const std::vector<std::pair<std::string, std::string>>& fields) {
  auto string = [](const std::string& text) {
    std::string json = "\"";
    for (const unsigned char ch : text) {
      if (ch == '"' || ch == '\\') {
        json += '\\';
        json += static_cast<char>(ch);
      } else if (ch < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", ch);
        json += escape;
      } else {
        json += static_cast<char>(ch);
      }
    }
    return json + "\"";
  };
  std::string json = "[";
  for (const auto& [name, value] : fields) {
    // Longer than the opening bracket means a pair is already there and needs a comma after it.
    if (json.size() > 1) json += ",";
    json += "[" + string(name) + "," + string(value) + "]";
  }
  return json + "]";
}

}  // namespace browser
