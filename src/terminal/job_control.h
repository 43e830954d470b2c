#pragma once
#include <signal.h>

#include <functional>
#include <thread>

// Ctrl-Z and `fg`, or a stop and a continue sent from outside: the terminal
// is given back before the process stops, and the program's modes and its
// whole screen come back once it continues. SIGTSTP and SIGCONT are taken
// by a thread of its own through a signalfd, so they must be blocked in
// every thread (Signals()) before one is made.
class JobControl {
 public:
  struct Steps {
    std::function<void()> beforeStop;
    std::function<void()> afterContinue;
  };
  explicit JobControl(Steps steps);
  ~JobControl();
  JobControl(const JobControl&) = delete;
  JobControl& operator=(const JobControl&) = delete;

  static sigset_t Signals();

 private:
  void Run();

  Steps steps_;
  int signals_ = -1;
  int stop_ = -1;
  std::thread thread_;  // last: it starts once everything else is set
};
