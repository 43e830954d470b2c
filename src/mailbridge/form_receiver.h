#pragma once
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "mailbridge/form_request.h"
#include "mailbridge/receiver_answer.h"
#include "pc/disk.h"

// The form receiver: a form posted to the web site files into the folder
// exactly as the same form mailed in would (folder_filing.h), or is mailed to
// the operator for the mail to bring it there.
struct ReceiverOptions {
  std::filesystem::path mailDirectory;  // files into its folder, unless
  std::string mailTo;                   // mails to this plain address
  std::string from;                     // the mail's sender; may be empty
  std::string sendmail = "/usr/sbin/sendmail";
  int timeoutSeconds = 30;               // a web server gives up after about a minute
  std::string thanksUrl;                 // empty: the receiver's own page
  int perHour = 20;                      // submissions from one address in an hour
  std::filesystem::path stateDirectory;  // empty: the counts lie beside the folder
  std::time_t now = 0;
  std::string runId;  // makes the Message-ID unique (the pid)
};

// Answers one request (its body read as BodyBytesToRead says). Whatever
// fails is reported on `log` (the web server's error log); the visitor gets
// a page that says what went wrong, and nothing is filed or sent in part.
CgiAnswer Receive(Disk& disk, const ReceiverOptions& options, const CgiRequest& request, std::ostream& log);
