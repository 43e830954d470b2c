#pragma once
#include "pc/devices.h"

// The system's local date and time; pauses really idle.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  void Sleep(std::chrono::milliseconds duration) override;
};
