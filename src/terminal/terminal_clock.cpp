/*
 * Splits one reading of the system clock into local calendar fields and milliseconds, and sleeps
 * by blocking the calling thread.
 */
#include "terminal/terminal_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

DateTime SystemClock::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0; a leap second's 60 becomes 59.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         std::min(local.tm_sec, 59), static_cast<int>(ms)};
}

void SystemClock::Sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }
