#pragma once
#include <cstdint>
#include <string_view>

#include "pc/disk.h"

// Which submissions of a scan are imported. From one e-mail address (the
// value of "EMAIL=", whatever its case) at most the sender limit of ads,
// subscriptions and information requests together, in the folder's order;
// the rest are held, whole and as the folder had them, in
// held-submissions.txt for the operator. And only as many new ads and
// subscriptions as customer.dat and sub.dat have record numbers left for
// (32,767 each): the rest stay in the folder for a scan after Run
// Maintenance.

inline constexpr const char* kHeldSubmissionsFile = "held-submissions.txt";
// Record numbers run to 32,767: the screens and update.dat count in 16 bits.
inline constexpr long kMostRecords = 32767;

// The scan's work files beside pass.3, each as the folder had its lines:
inline constexpr const char* kPass5 = "pass.5";  // held, for held-submissions.txt
inline constexpr const char* kPass6 = "pass.6";  // left for the folder

struct SubmissionRoom {
  int senderLimit;
  long ads;            // new records customer.dat has room for
  long subscriptions;  // and sub.dat
};

// The room the data files of the current directory have up to record
// `mostRecords`.
SubmissionRoom RoomFor(Disk& disk, int senderLimit, long mostRecords);

// Decodes each line of `from` (the folder's submission lines) into pass.3,
// but puts a line from a sender over the limit into pass.5 and a line for
// which a record file has no room into pass.6, undecoded. Each file comes
// into being with its first line.
void SortSubmissionLines(Disk& disk, std::string_view from, const SubmissionRoom& room);

// The lines of a work file; 0 when there is none.
long LinesIn(Disk& disk, std::string_view name);

// Appends pass.5 to held-submissions.txt and fsyncs it, its length before
// noted in the log first, so that a rerun after a crash truncates back to it
// and holds each line once. `scanned` is carried from the entry before.
void HoldSubmissions(Disk& disk, class ProgressLog& log, std::string_view scanned);
