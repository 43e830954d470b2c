#pragma once
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

struct SendOptions {
  std::string sendmail = "/usr/sbin/sendmail";
  std::string from;        // may be empty
  std::time_t now = 0;
  std::string runId;       // makes this run's Message-IDs unique (the pid)
  // A file changed more recently may still be being written by the program;
  // it waits for the next run.
  int settleSeconds = 5;
};

struct SendResult {
  int sent = 0;
  int kept = 0;      // failed or refused: still in the queue
  int dropped = 0;   // to a deleted subscription: removed unsent
  int waiting = 0;   // too fresh to take
};

// Sends every queued message (*.PMW, any case) of the directory in name
// order. A file goes only after sendmail took its message; whatever is not
// sent is reported on `log`, one line per file.
SendResult SendQueue(const std::filesystem::path& queueDirectory, const SendOptions& options, std::ostream& log);

// The Message-ID of the n-th message of a run.
std::string MessageId(const SendOptions& options, int n);
