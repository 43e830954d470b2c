#pragma once
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pc/disk_watcher.h"
#include "pc/unsynced_changes.h"

class Disk;

// The test machine's faults: installed on a disk for as long as it lives, it
// counts the disk's operations and makes a chosen one fail.
class FaultInjector : public DiskWatcher {
 public:
  // What an injected failure leaves of the writes before it.
  enum class Cut {
    kKill,       // the program killed: every write so far stays, and the disk stops
    kPowerLoss,  // the power gone: only what was synced stays, and the disk stops
    kNone,       // only that operation fails; the program runs on
  };

  explicit FaultInjector(Disk& disk);
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;
  ~FaultInjector() override;

  // Operation number `n`, counted from 1 from now on, fails with `error`
  // (in DOS words: EIO a device error, ENOSPC a full disk, EACCES a refusal).
  // After a kill or a power cut the failure is a MachineStopped and nothing
  // more reaches the disk.
  void FailOperation(std::int64_t n, Cut cut = Cut::kKill, int error = EIO);
  // Brings the disk back after a failure, as after a restart.
  void Revive();
  std::int64_t OperationCount() const { return operations_; }

  bool Admit(const std::string& name) override;
  bool Stopped() const override { return dead_; }
  // While a failure is armed the fsyncs are counted but not made: a kill
  // loses nothing unsynced anyway, and the power-cut model decides what is
  // durable.
  bool SyncsWait() const override { return failAt_ == 0; }
  bool KeepsChanges() const override { return unsynced_.has_value(); }
  void Touching(const std::filesystem::path& path) override;
  void Created(int fd) override;
  void ContentSynced(int fd) override;
  void DirectorySynced(const std::filesystem::path& directory) override;
  void EverythingSynced() override;

 private:
  Disk& disk_;
  std::int64_t operations_ = 0;
  std::int64_t failAt_ = 0;
  Cut cut_ = Cut::kKill;
  int error_ = EIO;
  bool dead_ = false;
  // Set while a power cut is armed.
  std::optional<UnsyncedChanges> unsynced_;
};
