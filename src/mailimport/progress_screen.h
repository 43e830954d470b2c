#pragma once
#include <cstdint>

#include "pc/pc.h"

// The picture the scan and the import show their steps on (data.bin), with a
// marker per step and a bar for the copy of the folder.

enum class ImportStep { CopyFolder = 1, SelectSubmissions = 2, Import = 3, Finished = 4 };

// The picture's cells replace the whole screen at once.
void ShowImportProgressScreen(Pc& pc);
void MarkStepRunning(Pc& pc, ImportStep step);
void MarkStepFinished(Pc& pc, ImportStep step);

// What the scan did not import, under the steps: how many submissions were
// held from senders over the limit, and how many ads and subscriptions the
// database had no room for (in red: it is full, Run Maintenance). Nothing
// when both are 0.
void ShowSubmissionsNotImported(Pc& pc, long held, int senderLimit, long left);

// Under the import step: "2 replies queued, 3 of 3 requests read".
struct ReplyCount {
  long replies = 0;  // queued by this run
  long read = 0;     // requests gone through, of
  long requests = 0;
};
void ShowReplyCount(Pc& pc, const ReplyCount& count);

// One block for every chunk - 1 bytes read, chunk being a 67th of the folder,
// 66 blocks at most.
class ProgressBar {
 public:
  explicit ProgressBar(std::int64_t folderSize);
  // Draws the blocks due after `bytesRead` bytes in all; presents the screen
  // only when a block was added.
  void Advance(Pc& pc, std::int64_t bytesRead);
  int Blocks() const { return drawn_; }

 private:
  std::int64_t chunk_;
  int drawn_ = 0;
};
