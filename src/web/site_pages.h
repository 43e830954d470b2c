#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/line_file.h"
#include "pc/dos_error.h"
#include "pc/pc.h"
#include "web/site_directory.h"

// The pages of one run, published whole: each is written under its own name
// in the directory `.tolvera-new` of the site, and only once every page is
// complete and on the disk are they renamed into place, one by one, so a
// visitor always gets a whole page, old or new. No live name ever holds a
// page being written, and a listing or an upload of the site's `*.htm` never
// meets one. Whatever a cut run left there is removed by the next.
class SitePages {
 public:
  static constexpr std::string_view kWorkDirectory = ".tolvera-new";

  SitePages(Disk& disk, SiteDirectory site);
  SitePages(const SitePages&) = delete;
  SitePages& operator=(const SitePages&) = delete;
  // Pages not published are removed, as far as the disk lets.
  ~SitePages();

  // The page's writer, opened empty at its first use.
  LineWriter& Page(std::string_view name);
  bool Made(std::string_view name) const;
  // A file of the data directory goes with the pages under `name`.
  void Copy(std::string_view from, std::string_view name);
  // Puts every page into place, the last opened first, so that a page that
  // links to others is opened before them and appears after them; then
  // removes the pages of `stale` that this run did not make.
  void Publish(std::span<const std::string> stale = {});
  // Some pages are in place: a failure from now on leaves old and new.
  bool Publishing() const { return publishing_; }
  bool Apart() const { return site_.apart; }

 private:
  std::string WorkName(std::string_view name) const;
  // Removes every file of the work directory, such as a cut run left.
  void EmptyWorkDirectory();
  void Discard();

  Disk& disk_;
  SiteDirectory site_;
  std::vector<std::pair<std::string, std::unique_ptr<LineWriter>>> pages_;
  bool publishing_ = false;
  bool done_ = false;
};

// The settings' picture (`GifFile`), when the data directory holds it and
// the site is apart from it, as a page under the name the pages give it.
// Only a picture goes: a name of the data directory's own files, with a
// path in it or with another extension, is never copied.
void CopySiteImage(SitePages& pages, Disk& disk, const ConfigRecord& config);

// A window saying that a disk failure kept the pages from being made and
// what became of the site; it waits for a key.
void ShowPublishingFailure(Pc& pc, const DosError& error, bool publishing);

// Writes the pages through `write` and publishes them, removing the pages of
// `stale` that it did not make; a failure of the disk on the way is shown in
// a window that says what became of the site, and the answer is false.
bool PublishSitePages(Pc& pc, const SiteDirectory& site, const std::function<void(SitePages&)>& write,
                      std::span<const std::string> stale = {});
