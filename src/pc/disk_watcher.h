#pragma once
#include <filesystem>
#include <string>

// What a disk reports of its work to a watcher installed on it. The test
// machine's fault model is the one watcher: it counts the operations, fails
// the one it was told to, and tracks what a power cut would leave durable.
// A disk without a watcher simply does its work.
class DiskWatcher {
 public:
  virtual ~DiskWatcher() = default;

  // Before every file operation (opening, reading, writing, syncing,
  // closing, deleting, renaming; not a lock): throws the operation's
  // failure, or answers false when the disk has stopped and the operation
  // must do nothing.
  virtual bool Admit(const std::string& name) = 0;
  // True once the disk has stopped: nothing reaches it any more.
  virtual bool Stopped() const = 0;
  // False while fsyncs are only noted, not made.
  virtual bool SyncsWait() const = 0;

  // True when the watcher tracks what is durable, to model a power cut.
  virtual bool KeepsChanges() const = 0;
  // Before the file at `path` is first changed (created, truncated,
  // written, deleted or renamed).
  virtual void Touching(const std::filesystem::path& path) = 0;
  // A file was created; its bytes are durable only from its first fsync on.
  virtual void Created(int fd) = 0;
  virtual void ContentSynced(int fd) = 0;
  virtual void DirectorySynced(const std::filesystem::path& directory) = 0;
  virtual void EverythingSynced() = 0;
};
