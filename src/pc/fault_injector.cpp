/*
 * Counts the operations the disk asks leave for and, when the count reaches the armed number,
 * throws in place of that operation. Admit decides this, while the other callbacks feed a record
 * of unsynced changes that exists only while a power cut is armed. At the cut Admit has that
 * record restore the files before it throws.
 */
#include "pc/fault_injector.h"

#include "pc/disk.h"
#include "pc/dos_error.h"

FaultInjector::FaultInjector(Disk& disk) : disk_(disk) {
  disk_.Watch(this);
}

FaultInjector::~FaultInjector() {
  disk_.Watch(nullptr);
}

void FaultInjector::FailOperation(std::int64_t n, Cut cut, int error) {
  // With 10 operations already counted, n = 3 fails the 13th.
  failAt_ = operations_ + n;
  cut_ = cut;
  error_ = error;
  dead_ = false;
  unsynced_.reset();
  if (cut == Cut::kPowerLoss) unsynced_.emplace();
}

void FaultInjector::Revive() {
  dead_ = false;
  failAt_ = 0;
  unsynced_.reset();
  // Watching anew drops the disk's deferred close failure: it belongs to the
  // run that ended.
  disk_.Watch(this);
}

bool FaultInjector::Admit(const std::string& name) {
  if (dead_) return false;
  ++operations_;
  if (failAt_ == 0 || operations_ != failAt_) return true;
  // Disarmed before any throw, so after kNone later operations pass.
  failAt_ = 0;
  if (cut_ == Cut::kNone) ThrowDosError(error_, name);
  dead_ = true;
  if (unsynced_) unsynced_->Restore();
  throw MachineStopped(DosWordForErrno(error_), name);
}

void FaultInjector::Touching(const std::filesystem::path& path) {
  if (unsynced_) unsynced_->Touch(path);
}

void FaultInjector::Created(int fd) {
  if (unsynced_) unsynced_->Created(fd);
}

void FaultInjector::ContentSynced(int fd) {
  if (unsynced_) unsynced_->ContentSynced(fd);
}

void FaultInjector::DirectorySynced(const std::filesystem::path& directory) {
  if (unsynced_) unsynced_->DirectorySynced(directory);
}

void FaultInjector::EverythingSynced() {
  if (unsynced_) unsynced_->EverythingSynced();
}
