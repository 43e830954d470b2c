/*
 * Builds a run's pages in a work directory inside the site and moves them into place by renaming.
 * PublishSitePages drives it: it constructs a SitePages, lets the caller's function fill pages
 * through Page or Copy, then calls Publish. A failure before `done_` is set makes the destructor
 * discard what is still in the work directory. `publishing_` records whether renaming had begun,
 * which decides what the failure window says.
 */
#include "web/site_pages.h"

#include <algorithm>
#include <optional>
#include <ranges>

#include "data/text_rules.h"
#include "pc/dos_error.h"
#include "ui/fault_window.h"
#include "web/site_values.h"

SitePages::SitePages(Disk& disk, SiteDirectory site) : disk_(disk), site_(std::move(site)) {
  // The directory has to exist before it can be listed and emptied; a leftover file would also
  // keep Publish from ending with an empty directory.
  disk_.MakeDirectories(site_.Name(kWorkDirectory));
  EmptyWorkDirectory();
}

// Catches what Discard throws, since an exception leaving a destructor ends the program.
SitePages::~SitePages() {
  if (done_) return;
  try {
    Discard();
  } catch (const std::exception&) {
    // The disk refuses even that: the next run clears the rest.
  }
}

std::string SitePages::WorkName(std::string_view name) const {
  return site_.Name(kWorkDirectory) + "/" + std::string(name);
}

void SitePages::EmptyWorkDirectory() {
  for (const std::string& name : disk_.List(site_.Name(kWorkDirectory))) disk_.DeleteFile(WorkName(name));
}

// Asking again for a name gives the same writer. The writers are held by pointer, so a reference
// handed out earlier stays good when the vector grows.
LineWriter& SitePages::Page(std::string_view name) {
  const auto found = std::ranges::find(pages_, name, &decltype(pages_)::value_type::first);
  if (found != pages_.end()) return *found->second;
  return *pages_.emplace_back(std::string(name), std::make_unique<LineWriter>(disk_, WorkName(name))).second;
}

bool SitePages::Made(std::string_view name) const {
  return std::ranges::find(pages_, name, &decltype(pages_)::value_type::first) != pages_.end();
}

void SitePages::Copy(std::string_view from, std::string_view name) {
  LineWriter& copy = Page(name);
  const std::unique_ptr<DiskFile> source = disk_.OpenRead(from);
  copy.WriteCopyOf(*source);
  source->Close();
}

void SitePages::Publish(std::span<const std::string> stale) {
  // Closing comes before the sync, so that what the writers still hold is in the files when they
  // are forced to the disk.
  for (auto& [name, page] : pages_) page->Close();
  // One wait for all the pages rather than one each.
  if (!pages_.empty()) disk_.SyncFileSystemOf(WorkName(pages_.front().first));
  // Set ahead of the first rename, so a failure in that very rename is already reported as a
  // possible mix of old and new.
  publishing_ = true;
  // With pages opened in the order A, B, C, the renames run C, B, A.
  for (const auto& [name, page] : pages_ | std::views::reverse) {
    const std::string live = site_.Name(name);
    disk_.Rename(WorkName(name), live);
    // An older page spelled in other letters keeps the name its links use.
    disk_.Respell(live);
  }
  bool removed = false;
  for (const std::string& name : stale) {
    if (Made(name) || !disk_.Exists(site_.Name(name))) continue;
    disk_.DeleteFile(site_.Name(name));
    removed = true;
  }
  // `removed` implies that `stale` is not empty, so front() is valid; the name only serves to
  // point at the directory.
  if (removed) disk_.SyncDirectoryOf(site_.Name(stale.front()));
  disk_.RemoveDirectory(site_.Name(kWorkDirectory));
  // Reached only when nothing threw; otherwise the destructor still clears the work directory.
  done_ = true;
}

void SitePages::Discard() {
  for (auto& [name, page] : pages_) {
    try {
      page->Close();
    } catch (const DosError&) {
      // What it could not write is gone with it.
    }
  }
  EmptyWorkDirectory();
  disk_.RemoveDirectory(site_.Name(kWorkDirectory));
}

namespace {

// "Boat.GIF" passes, since the extension is lowered first; ".gif", "pics/boat.gif" and "boat" do
// not.
bool IsPictureName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.find_first_of("/\\:") != std::string_view::npos) return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = Lower(name.substr(dot + 1));
  for (const char* picture : {"gif", "jpg", "jpeg", "png", "bmp", "webp"}) {
    if (extension == picture) return true;
  }
  return false;
}

}  // namespace

void CopySiteImage(SitePages& pages, Disk& disk, const ConfigRecord& config) {
  if (!pages.Apart()) return;
  const std::optional<std::string> picture = ExistingFileNamed(disk, config.Text(ConfigRecord::GifFile));
  // The pages name it in lower case; a browser drops the blanks around it.
  if (picture && IsPictureName(*picture)) pages.Copy(*picture, Lower(*picture));
}

void ShowPublishingFailure(Pc& pc, const DosError& error, bool publishing) {
  ShowFaultWindow(pc, {.title = "Pages not made",
                       .problem = "The pages could not be written:",
                       .detail = error.what(),
                       .outcome = publishing ? "Some pages are new, the others as they were; each is whole."
                                             : "The site stays as it was.",
                       .remedy = "Mend the cause and make the pages again."});
}

bool PublishSitePages(Pc& pc, const SiteDirectory& site, const std::function<void(SitePages&)>& write,
                      std::span<const std::string> stale) {
  // Declared outside the try block so that the handler can still ask how far publishing got. It is
  // empty there if the constructor itself threw.
  std::optional<SitePages> pages;
  try {
    pages.emplace(pc.disk, site);
    write(*pages);
    pages->Publish(stale);
    return true;
  } catch (const MachineStopped&) {
    throw;  // nothing runs on to show it
  } catch (const DosError& error) {
    const bool publishing = pages && pages->Publishing();
    pages.reset();  // what was not published goes before the window
    ShowPublishingFailure(pc, error, publishing);
    return false;
  }
}
