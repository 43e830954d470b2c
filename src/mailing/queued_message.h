#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress_log.h"
#include "pc/pc.h"

// Messages for the mail client's outgoing queue: one file per message in the
// mail directory, named from the clock.

// Eight digits (second, hour, minute, day of the month) and ".PMW"; then waits
// one second so that the next name differs.
std::string QueueFileName(Pc& pc);

// The fifteen header lines for one recipient (trailing blanks dropped).
std::string QueuedMessageHeader(std::string_view recipient);
// A whole message: the header, then each body line and CR LF.
std::string QueuedMessage(std::string_view recipient, const std::vector<std::string>& body);

// Appends each line followed by CR LF.
void WriteTextLines(DiskFile& file, const std::vector<std::string>& lines);

// Puts numbered messages into the queue so that each appears there whole or
// not at all, and once, even when a run is cut off and run again: a message
// is written under a temporary name (its queue name with ".TMP", which the
// mail client does not send), synced, then renamed into the queue, and the
// log notes each step. The entries of one queue start with its tag.
class MessageQueue {
 public:
  MessageQueue(Pc& pc, std::string_view mailDirectory, ProgressLog& log, std::string tag);
  // Settles the message that the log's last entry left half done and gives
  // the number of the first message still to queue; nothing when the last
  // entry is not this queue's.
  std::optional<long> Resume();
  // Queues message `number` under a name no file in the queue has (the names
  // repeat after a month): the next second gives the next name.
  void Queue(long number, std::string_view message);

 private:
  // A name from QueueFileName that no file in the queue has.
  std::string FreeName();
  void Place(long number, const std::string& temporary, std::string name);

  Pc& pc_;
  std::string directory_;  // with its separator
  ProgressLog& log_;
  std::string tag_;
};
