#pragma once
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "mailbridge/mail_log.h"
#include "pc/disk.h"

struct SendOptions {
  std::string sendmail = "/usr/sbin/sendmail";
  std::string from;        // may be empty
  std::time_t now = 0;
  std::string runId;       // makes this run's Message-IDs unique (the pid)
  // A file changed more recently may still be being written by the program;
  // it waits for the next run.
  int settleSeconds = 5;
  // A sendmail that takes longer is stopped, and the rest of the queue waits
  // for the next run, so that a hung one cannot hold up the runs after it.
  int timeoutSeconds = 60;
};

struct SendResult {
  int sent = 0;
  int kept = 0;      // failed: still in the queue, for the next run
  int held = 0;      // no address to send to, or no message: moved to held/
  int dropped = 0;   // to a deleted subscription: removed unsent
  int waiting = 0;   // too fresh to take, or after a sendmail that hung
};

// The folder beside the queue where messages that can never be sent go.
inline constexpr const char* kHeldFolder = "held";

// Sends every queued message (*.PMW, any case) of the directory in name
// order. A file goes only after sendmail took its message, under the lock on
// the directory that filing and the scan take, so that two runs at once
// never send a message twice. Each file is reported on `log`, one line, a
// problem when it was not sent. A directory that cannot be listed holds
// nothing to send.
SendResult SendQueue(Disk& disk, const std::filesystem::path& queueDirectory, const SendOptions& options, MailLog& log);
// The same, with only the problems written to the stream.
SendResult SendQueue(Disk& disk, const std::filesystem::path& queueDirectory, const SendOptions& options,
                     std::ostream& problems);

// The Message-ID of the n-th message of a run.
std::string MessageId(const SendOptions& options, int n);
