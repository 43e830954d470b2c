#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "data/layouts.h"
#include "pc/disk.h"

// A record file that maintenance rebuilds through a temporary copy. The
// copy is fsynced, then renamed over the original atomically, so a crash
// leaves the original either as it was or as rebuilt.
struct RebuiltFile {
  std::string_view original;
  std::string_view temporary;
  std::size_t recordLength;
};

inline constexpr RebuiltFile kCustomerRebuild{kCustomerFile, "customer.$$$", CustomerRecord::kLength};
inline constexpr RebuiltFile kSubscriberRebuild{kSubscriberFile, "sub.$$$", SubscriberRecord::kLength};

// Deals with a temporary copy that an interrupted run left behind. While the
// original exists it still holds every record (it only goes by the rename
// that consumes the copy), so the copy is discarded. A copy of whole records
// whose original is gone was left by a program that deleted before copying
// back, or put there by hand: it becomes the original again.
void SettleLeftover(Disk& disk, const RebuiltFile& file);

// Collects the surviving records in the temporary copy and puts it in place
// of the original.
class SurvivorWriter {
 public:
  SurvivorWriter(Disk& disk, const RebuiltFile& file);
  void Add(std::string_view record);
  // fsync of the copy, then an atomic rename over the original.
  void Commit();

 private:
  Disk& disk_;
  RebuiltFile file_;
  std::unique_ptr<DiskFile> copy_;
};
