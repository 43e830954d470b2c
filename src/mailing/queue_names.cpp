/*
 * Forms queue file names from a clock time and steps through the alternatives when a name is
 * taken. The constructor forms the first name, and Next replaces it until the million six-digit
 * combinations are used up.
 */
#include "mailing/queue_names.h"

#include "data/mail_client_files.h"

namespace {
constexpr long kSecondsADay = 24 * 60 * 60;
constexpr long kNames = 100L * 100 * 100;

void AppendTwoDigits(std::string& text, long value) {
  text += static_cast<char>('0' + value / 10 % 10);
  text += static_cast<char>('0' + value % 10);
}

bool IsTimeOfDay(long digits) {
  return digits / 10000 < 24 && digits / 100 % 100 < 60 && digits % 100 < 60;
}
}  // namespace

std::string QueueFileName(const DateTime& time) {
  return QueueNames(time).Name();
}

QueueNames::QueueNames(const DateTime& time)
    : day_(time.day), firstSecond_((time.hour * 60L + time.minute) * 60 + time.second) {
  Form(time.hour, time.minute, time.second);
}

bool QueueNames::Next() {
  if (++given_ >= kNames) return false;
  if (given_ < kSecondsADay) {
    // The modulo carries past midnight while the day stays: after 23:59:59, (86,399 + 1) % 86,400
    // gives 00:00:00.
    const long second = (firstSecond_ + given_) % kSecondsADay;
    Form(second / 3600, second / 60 % 60, second % 60);
    return true;
  }
  // Every time of the day was given: the other digits follow in order.
  if (given_ > kSecondsADay) ++digits_;
  while (IsTimeOfDay(digits_)) ++digits_;
  // The first such value is 000060, hour 0, minute 0 and second 60, so the name starts with
  // 600000. There are 913,600 of them, as many as the calls left, so `digits_` stays within six
  // digits.
  Form(digits_ / 10000, digits_ / 100 % 100, digits_ % 100);
  return true;
}

void QueueNames::Form(long hour, long minute, long second) {
  name_.clear();
  AppendTwoDigits(name_, second);
  AppendTwoDigits(name_, hour);
  AppendTwoDigits(name_, minute);
  AppendTwoDigits(name_, day_);
  name_ += kQueuedMessageExtension;
}
