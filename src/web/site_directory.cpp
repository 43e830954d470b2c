/*
 * Settles where the pages go before one is written. The configured directory is resolved to a full
 * path, compared with the data and mail directories, and made on the disk last, so a refused one
 * is not created. The outcome travels as a site or a fault; a fault ends in a window and an empty
 * answer to the caller.
 */
#include "web/site_directory.h"

#include <filesystem>

#include "data/text_rules.h"
#include "pc/dos_error.h"
#include "ui/fault_window.h"

namespace fs = std::filesystem;

namespace {

// `inner` is `outer` or lies below it.
bool Within(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters: /a/bc is not within /a/b, because "bc" differs
  // from "b". Reaching the end of `outer` means that all of it leads `inner`.
  auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerEnd == outer.end();
}

// Resolves links in the part of the path that exists, so two spellings of one directory compare
// equal; on an error only the dots are worked out.
fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

// What keeps the pages out of the site directory.
struct SiteDirectoryFault {
  std::string problem;
  std::string directory;
};

// Each return of OpenSiteDirectory sets one of the two, which lets OpenSite dereference `site`
// once `fault` is empty.
struct SiteOrFault {
  std::optional<SiteDirectory> site;
  std::optional<SiteDirectoryFault> fault;
};

// The site directory of tolvera.conf, made when missing.
SiteOrFault OpenSiteDirectory(Disk& disk, const SiteSettings& settings, const ConfigRecord& config) {
  if (settings.siteDirectory.empty()) return {.site = SiteDirectory{}, .fault = {}};
  const fs::path data = Canonical(disk.CurrentDirectory());
  fs::path site = Canonical(data / settings.siteDirectory);  // an absolute path stands alone
  // A trailing slash leaves an empty last component, which would match nothing in Within:
  // /srv/www/ would not seem to hold /srv/www/data.
  if (site.has_filename() == false && site != site.root_path()) site = site.parent_path();
  const std::string shown = site.string();
  if (site == data) return {.site = SiteDirectory{}, .fault = {}};
  if (Within(data, site)) {
    return {.site = {}, .fault = SiteDirectoryFault{"The site directory holds the data directory:", shown}};
  }
  const std::string mail = Trim(config.Text(ConfigRecord::PegasusPath));
  // A field of blanks and zero bytes names no mail directory, so there is nothing to compare.
  if (mail.find_first_not_of(std::string(" \0", 2)) != std::string::npos &&
      Within(Canonical(disk.Resolve(mail)), site)) {
    return {.site = {}, .fault = SiteDirectoryFault{"The site directory holds the mail directory:", shown}};
  }
  try {
    if (!disk.MakeDirectories(shown)) {
      return {.site = {}, .fault = SiteDirectoryFault{"The site directory is a file, not a directory:", shown}};
    }
  } catch (const MachineStopped&) {
    throw;
  } catch (const DosError& error) {
    return {.site = {},
            .fault = SiteDirectoryFault{"The site directory could not be made (" + error.Word() + "):", shown}};
  }
  return {.site = SiteDirectory{.prefix = shown + "/", .apart = true}, .fault = {}};
}

// A window with the fault, saying no page was written.
void ShowSiteDirectoryFault(Pc& pc, const SiteDirectoryFault& fault) {
  ShowFaultWindow(pc, {.title = "Site directory",
                       .problem = fault.problem,
                       .detail = fault.directory,
                       .outcome = "No page was written.",
                       .remedy = "Set site-directory in tolvera.conf."});
}

}  // namespace

std::optional<Site> OpenSite(Pc& pc, const ConfigRecord& config) {
  SiteSettings settings = ReadSiteSettings(pc.disk).settings;
  const SiteOrFault opened = OpenSiteDirectory(pc.disk, settings, config);
  if (opened.fault) {
    ShowSiteDirectoryFault(pc, *opened.fault);
    return std::nullopt;
  }
  return Site{.settings = std::move(settings), .directory = *opened.site};
}
