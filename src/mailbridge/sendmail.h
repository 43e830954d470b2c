#pragma once
#include <string>
#include <vector>

struct SendmailRun {
  int status = -1;        // sendmail's exit status, or -1 when it did not end normally
  bool timedOut = false;  // stopped at the time limit
  std::string error;      // why, when status is -1
};

// Hands a message to the system's sendmail interface: `program -i --
// recipients...`, started directly (no shell), the message on its standard
// input. A sendmail still running after `timeoutSeconds` is stopped, with
// whatever it started.
SendmailRun RunSendmail(const std::string& program, const std::vector<std::string>& recipients, const std::string& message,
                        int timeoutSeconds);
