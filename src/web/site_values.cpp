/*
 * Reads the operator's settings and category names for the pages, looks up the files that name
 * fields point to, and builds the values taken from the settings. Records pass through
 * ZeroBytesAsBlanks first, so the trimming and blank tests further down see an unset field as
 * empty.
 */
#include "web/site_values.h"

#include <algorithm>

#include "data/line_file.h"

namespace {

template <typename Record>
Record ZeroBytesAsBlanks(Record record) {
  // Works on the caller's own copy, so the stored record keeps its zero bytes.
  std::replace(record.bytes.begin(), record.bytes.end(), '\0', ' ');
  return record;
}

}  // namespace

ConfigRecord ReadPageSettings(Disk& disk) { return ZeroBytesAsBlanks(ReadConfig(disk)); }

CategoryTable ReadPageCategories(Disk& disk) { return ZeroBytesAsBlanks(ReadCategories(disk)); }

std::optional<std::string> ExistingFileNamed(Disk& disk, std::string_view field) {
  std::string name = Trim(field);
  // The blank test comes first, so the disk is not asked about an empty name.
  if (name.empty() || !disk.Exists(name)) return std::nullopt;
  return name;
}

std::optional<std::vector<std::string>> LinesOfFileNamed(Disk& disk, std::string_view field) {
  const std::string name = Trim(field);
  if (name.empty()) return std::nullopt;
  return ReadLinesIfExists(disk, name);
}

PageValues SiteValues(Disk& disk, const ConfigRecord& config) {
  PageValues values;
  const std::string email = config.Text(ConfigRecord::EmailAddress);
  values.Set("Title", config.Trimmed(ConfigRecord::Title));
  values.Set("GifName", Lower(config.Text(ConfigRecord::GifFile)));
  // For a field holding " Ads@Desk ", MailTo becomes "ads@desk", MailShown " Ads@Desk" and
  // MailLink " ads@desk".
  values.Set("MailTo", Lower(Trim(email)));
  values.Set("MailShown", TrimRight(email));
  values.Set("MailLink", Lower(TrimRight(email)));
  values.SetCondition("gif", ExistingFileNamed(disk, config.Text(ConfigRecord::GifFile)).has_value());
  auto disclaimer = LinesOfFileNamed(disk, config.Text(ConfigRecord::DisclaimerFile));
  values.SetCondition("disclaimer", disclaimer.has_value());
  values.SetList("DisclaimerLine", std::move(disclaimer).value_or(std::vector<std::string>{}));
  return values;
}
