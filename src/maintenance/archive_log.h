#pragma once
#include <memory>
#include <string>

#include "data/layouts.h"
#include "pc/disk.h"

// The lines archive.dat keeps of a deleted ad, each ended by CR LF, every
// field at its full width.
std::string ArchiveBlock(const CustomerRecord& record);

// Appends blocks to archive.dat (created when missing). A run cut short
// after the archive is fsynced but before customer.dat is replaced archives
// the same records again next time: a block may repeat, none goes missing.
class ArchiveLogWriter {
 public:
  explicit ArchiveLogWriter(Disk& disk);
  void Add(const CustomerRecord& record);
  // fsync: the archive is durable before any archived record may leave
  // customer.dat.
  void Commit();

 private:
  std::unique_ptr<DiskFile> file_;
};
