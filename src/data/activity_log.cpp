/*
 * Words the operator's steps and appends them to the log. LogActivity stamps the line with the PC
 * clock, and turns a failure of the log file into false while other errors pass through.
 */
#include "data/activity_log.h"

#include <cstdio>

#include "data/text_rules.h"
#include "pc/cp437.h"
#include "pc/dos_error.h"

std::string CountOf(long n, std::string_view one, std::string_view many) {
  std::string text = std::to_string(n) + " ";
  // Only exactly 1 takes the singular, so zero gives "0 ads".
  if (n == 1) return text.append(one);
  return many.empty() ? text.append(one).append("s") : text.append(many);
}

std::string NamedRecord(long number, std::string_view name) {
  return "record " + std::to_string(number) + " \"" + TrimRight(name) + "\"";
}

std::string ActivityLine(const DateTime& time, std::string_view step, std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  std::string line = stamp;
  // Unlike `text`, `step` goes in unconverted, so it must already be UTF-8 without line breaks.
  line.append(step).append(": ");
  for (const unsigned char byte : text) line += GlyphUtf8(byte);
  return line + "\n";
}

bool LogActivity(Pc& pc, std::string_view step, std::string_view text) {
  const std::string line = ActivityLine(pc.clock->Now(), step, text);
  try {
    const auto file = pc.disk.OpenAppend(kActivityLogFile);
    file->Append(line);
    // Closed inside the try, so that a failure surfacing here also answers false.
    file->Close();
    return true;
  } catch (const MachineStopped&) {
    throw;
  } catch (const DosError& error) {
    // Only the log's own failure is swallowed: another file's deferred close
    // failure that surfaces here must still propagate.
    if (error.File() != kActivityLogFile) throw;
    return false;
  }
}
