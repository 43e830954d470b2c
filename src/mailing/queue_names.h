#pragma once
#include <string>

#include "pc/devices.h"

// Names of queued messages: eight digits (second, hour, minute, day of the
// month) and ".PMW". The mail client sends every "*.PMW", so a name only has
// to be new in the queue; it is taken from the clock without waiting for it.

// The name of the time: 14:05:09 on the 21st gives "09140521.PMW".
std::string QueueFileName(const DateTime& time);

// The names a message queued at `time` may take, in the order they are
// tried, all with that day of the month: the name of the time, then those of
// the seconds after it round the clock, then the digits that are no time of
// day (a minute's second 60 to 99 and so on), a million names in all.
class QueueNames {
 public:
  explicit QueueNames(const DateTime& time);
  const std::string& Name() const { return name_; }
  int Day() const { return day_; }
  // Moves on to the next name; false once every name of the day was given.
  bool Next();

 private:
  void Form(long hour, long minute, long second);

  int day_;
  long firstSecond_;  // of the day, the name of the time
  long given_ = 0;    // names given before this one
  long digits_ = 0;   // hour, minute and second as six digits, once past the times
  std::string name_;
};
