#include "data/site_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>

namespace {

// Each parser takes the value into the settings, or says what is wrong with
// it (and leaves the settings alone).
using ValueParser = std::string (*)(std::string_view value, SiteSettings& settings);

bool PrintableAscii(std::string_view text, bool blanksToo) {
  return std::ranges::all_of(text, [blanksToo](char c) { return (c > ' ' || (blanksToo && c == ' ')) && c < 127; });
}

std::string SiteDirectory(std::string_view value, SiteSettings& settings) {
  // Blanks inside a directory name are the operator's; control bytes are a
  // mistake in the file.
  if (std::ranges::any_of(value, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; })) {
    return "the directory holds a control character";
  }
  settings.siteDirectory = value;
  return "";
}

std::string FormReceiver(std::string_view value, SiteSettings& settings) {
  const bool web = value.starts_with("http://") || value.starts_with("https://");
  const std::size_t hostStart = value.find("://") + 3;
  const bool hasHost = web && value.size() > hostStart && value[hostStart] != '/';
  const bool path = value.starts_with('/') && !value.starts_with("//");
  if (!(hasHost || path) || !PrintableAscii(value, false)) {
    return "not an http:// or https:// address, nor a path starting with /";
  }
  settings.formReceiver = value;
  return "";
}

std::string SenderLimit(std::string_view value, SiteSettings& settings) {
  constexpr int kMost = 100000;
  int limit = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])) || error != std::errc() ||
      end != value.data() + value.size() || limit < 1 || limit > kMost) {
    return "not a whole number from 1 to " + std::to_string(kMost);
  }
  settings.senderLimit = limit;
  return "";
}

struct SettingName {
  std::string_view name;
  ValueParser parse;
};

// clang-format off
constexpr SettingName kNames[] = {
    {"site-directory", SiteDirectory},
    {"form-receiver",  FormReceiver},
    {"sender-limit",   SenderLimit},
};
// clang-format on

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

SiteSettingsFile ParseSiteSettings(std::string_view text) {
  SiteSettingsFile file;
  std::map<std::string_view, int> setOn;  // name: the line that set it
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view content = TrimBlanks(line);
    if (content.empty() || content.starts_with('#')) continue;

    const auto problem = [&](std::string what) {
      file.problems.push_back({number, std::string(line), std::move(what)});
    };
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      problem("no \"=\" between a name and its value");
      continue;
    }
    const std::string_view name = TrimBlanks(content.substr(0, equals));
    const std::string_view value = TrimBlanks(content.substr(equals + 1));
    const auto known = std::ranges::find(kNames, name, &SettingName::name);
    if (name.empty()) {
      problem("no name before \"=\"");
    } else if (known == std::end(kNames)) {
      problem("unknown name \"" + std::string(name) + "\"");
    } else if (const auto earlier = setOn.find(known->name); earlier != setOn.end()) {
      problem("\"" + std::string(name) + "\" is set already on line " + std::to_string(earlier->second));
    } else if (value.empty()) {
      problem("no value after \"=\"");
    } else if (std::string wrong = known->parse(value, file.settings); !wrong.empty()) {
      problem("bad value: " + wrong);
    } else {
      setOn.emplace(known->name, number);
    }
  }
  return file;
}

SiteSettingsFile ReadSiteSettings(Disk& disk) {
  const std::unique_ptr<DiskFile> file = disk.OpenReadIfExists(kSiteSettingsFile);
  if (!file) return {};
  std::string text(static_cast<std::size_t>(file->Size()), '\0');
  text.resize(file->ReadAt(0, text.data(), text.size()));
  file->Close();
  return ParseSiteSettings(text);
}
