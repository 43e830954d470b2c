#include "web/site_values.h"

#include "data/line_file.h"
#include "web/html_escape.h"

namespace {

// The name a field gives a file, without its blanks; nothing for a blank
// field or one holding a zero byte, which no file name can hold.
std::optional<std::string> FileNameIn(std::string_view field) {
  std::string name = Trim(field);
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  return name;
}

}  // namespace

std::optional<std::string> ExistingFileNamed(Disk& disk, std::string_view field) {
  auto name = FileNameIn(field);
  if (!name || !disk.Exists(*name)) return std::nullopt;
  return name;
}

std::optional<std::vector<std::string>> LinesOfFileNamed(Disk& disk, std::string_view field) {
  const auto name = FileNameIn(field);
  if (!name) return std::nullopt;
  return ReadLinesIfExists(disk, *name);
}

PageValues SiteValues(Disk& disk, const ConfigRecord& config) {
  PageValues values;
  const std::string email = config.Text(ConfigRecord::EmailAddress);
  values.Set("Title", HtmlEscaped(config.Trimmed(ConfigRecord::Title)));
  values.Set("GifName", HtmlEscaped(Lower(config.Text(ConfigRecord::GifFile))));
  values.Set("MailTo", HtmlEscaped(Lower(Trim(email))));
  // Shown by confirm('...') in a form's onSubmit attribute: a script string
  // inside HTML, so an address with a quote or backslash keeps the script whole.
  values.Set("MailShown", HtmlEscaped(ScriptEscaped(TrimRight(email), '\'')));
  values.Set("MailLink", HtmlEscaped(Lower(TrimRight(email))));
  values.SetCondition("gif", ExistingFileNamed(disk, config.Text(ConfigRecord::GifFile)).has_value());
  auto disclaimer = LinesOfFileNamed(disk, config.Text(ConfigRecord::DisclaimerFile));
  values.SetCondition("disclaimer", disclaimer.has_value());
  values.SetList("DisclaimerLine", std::move(disclaimer).value_or(std::vector<std::string>{}));
  return values;
}

void AddFormAction(PageValues& values, const SiteSettings& settings) {
  values.Set("FormAction",
             settings.formReceiver.empty() ? "mailto:" + values.Value("MailTo") : HtmlEscaped(settings.formReceiver));
}
