#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

// Messages for the mail client's outgoing queue: one file per message in the
// mail directory, named from the clock.

// Eight digits (second, hour, minute, day of the month) and ".PMW"; then waits
// one second so that the next name differs.
std::string QueueFileName(Pc& pc);

// Creates a new message file in the queue directory under a name from
// QueueFileName. A name that is already taken (the names repeat after a month)
// is never reused: the next second gives the next name.
std::unique_ptr<DiskFile> CreateQueuedMessage(Pc& pc, std::string_view mailDirectory);

// The fifteen header lines for one recipient (trailing blanks dropped).
std::string QueuedMessageHeader(std::string_view recipient);
void WriteQueuedMessageHeader(DiskFile& file, std::string_view recipient);

// Appends each line followed by CR LF.
void WriteTextLines(DiskFile& file, const std::vector<std::string>& lines);
