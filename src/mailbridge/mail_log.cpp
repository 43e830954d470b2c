#include "mailbridge/mail_log.h"

#include <syslog.h>
#include <unistd.h>

#include <iostream>

void StreamLog::Line(Level level, const std::string& line) {
  if (level >= least_) out_ << line << "\n";
}

SystemLog::SystemLog() : terminal_(::isatty(STDERR_FILENO) == 1) {
  if (!terminal_) ::openlog("tolvera-mail", LOG_PID, LOG_MAIL);
}

SystemLog::~SystemLog() {
  if (!terminal_) ::closelog();
}

void SystemLog::Line(Level level, const std::string& line) {
  if (terminal_ || level == Level::kProblem) std::cerr << "tolvera-mail: " << line << "\n" << std::flush;
  if (!terminal_) ::syslog(level == Level::kProblem ? LOG_WARNING : LOG_INFO, "%s", line.c_str());
}
