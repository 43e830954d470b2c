/*
 * Writes log lines to a stream, or to standard error and syslog, and escapes outside text for
 * them.
 */
#include "mailbridge/mail_log.h"

#include <syslog.h>
#include <unistd.h>

#include <iostream>

void StreamLog::Line(Level level, const std::string& line) {
  // Relies on kDone standing before kProblem in Level: with least_ at kProblem, only problems are
  // written.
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
  // The fixed "%s" keeps percent signs in the line from being read as formats.
  if (!terminal_) ::syslog(level == Level::kProblem ? LOG_WARNING : LOG_INFO, "%s", line.c_str());
}

std::string Printable(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += {'\\', c};
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Two hex digits, high half first: byte 0xE9 becomes \xe9.
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      out += c;
    }
  }
  return out;
}
