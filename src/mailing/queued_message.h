#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress_log.h"
#include "mailing/queue_names.h"
#include "pc/pc.h"

// Messages for the mail client's outgoing queue: one file per message in the
// mail directory, named from the clock (mailing/queue_names.h).

// The fifteen header lines for one recipient (trailing blanks dropped).
std::string QueuedMessageHeader(std::string_view recipient);
// A whole message: the header, then each body line and CR LF.
std::string QueuedMessage(std::string_view recipient, const std::vector<std::string>& body);

// Appends each line followed by CR LF.
void WriteTextLines(DiskFile& file, const std::vector<std::string>& lines);

struct QueueOptions {
  // Messages written per batch, i.e. per syncfs and round of renames.
  std::size_t batch = 4096;
};

// Puts numbered messages into the queue atomically and exactly once, even
// when a run is cut off and run again. A batch of messages is written under
// temporary names of the queue's own (the tag's first letter and the
// message's number, with ".TMP", which the mail client does not send); one
// syncfs makes them durable, with the renames of the batch before; the log
// notes the batch's temporary and queue names; then they are renamed into
// the queue. The entries of one queue start with its tag:
//   <tag> <next> PLACING <temporary> <name> ...   messages numbered below
//       <next> are in the queue, or whole under these temporary names
class MessageQueue {
 public:
  MessageQueue(Pc& pc, std::string_view mailDirectory, ProgressLog& log, std::string tag, QueueOptions options = {});
  // Settles what the log's last entry left half done, removes the queue's
  // temporary files it did not note, and gives the number of the first
  // message still to queue; nothing when the last entry is not this queue's.
  std::optional<long> Resume();
  // Writes message `number` (numbers rise from call to call) under its
  // temporary name; it is put in the queue with its batch.
  void Queue(long number, std::string_view message);
  // Puts the messages written so far into the queue: they are durable when
  // this returns.
  void Finish();

 private:
  struct Staged {
    std::string temporary;
    std::string name;
  };
  void PlaceBatch();
  // Renames a whole temporary file into the queue, under a free name when
  // `name` was taken meanwhile.
  void Place(const std::string& temporary, std::string name);
  // A queue name that neither a message nor a temporary file of one has.
  std::string FreeName();
  bool Taken(const std::string& name) const;
  std::string TemporaryName(long number) const;
  // Deletes the queue's temporary files that no entry noted: torn, or whole
  // but never noted.
  void DeleteUnnotedTemporaries();

  Pc& pc_;
  std::string directory_;  // with its separator
  ProgressLog& log_;
  std::string tag_;
  QueueOptions options_;
  std::vector<Staged> batch_;
  long next_ = 1;                    // the number after the last message written
  bool unsynced_ = false;            // names changed since the last sync
  std::optional<QueueNames> names_;  // of the day, from the first name tried
  bool namesLeft_ = true;
};
