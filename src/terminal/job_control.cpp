#include "terminal/job_control.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace {

sigset_t OneSignal(int signalNumber) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  return set;
}

// Stops the whole process as SIGTSTP's default action does, and returns
// once it continues. In an orphaned process group (no shell that could
// continue it) the kernel drops the stop, and it returns at once.
void StopProcess() {
  struct sigaction standard;
  struct sigaction previous;
  standard.sa_handler = SIG_DFL;
  standard.sa_flags = 0;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &previous);
  const sigset_t stop = OneSignal(SIGTSTP);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // delivered here: the process stops
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
  // The SIGCONT that ended this stop needs nothing more.
  const sigset_t resume = OneSignal(SIGCONT);
  const timespec now{};
  sigtimedwait(&resume, nullptr, &now);
}

}  // namespace

sigset_t JobControl::Signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

JobControl::JobControl(Steps steps) : steps_(std::move(steps)) {
  const sigset_t signals = Signals();
  signals_ = signalfd(-1, &signals, SFD_CLOEXEC);
  stop_ = eventfd(0, EFD_CLOEXEC);
  // Every other signal is the program's thread's business.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

JobControl::~JobControl() {
  const std::uint64_t one = 1;
  ssize_t ignored = write(stop_, &one, sizeof one);
  (void)ignored;
  thread_.join();
  close(signals_);
  close(stop_);
}

void JobControl::Run() {
  for (;;) {
    pollfd watched[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    signalfd_siginfo info{};
    if (read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    if (info.ssi_signo == SIGTSTP) {
      steps_.beforeStop();
      StopProcess();
    }
    steps_.afterContinue();
  }
}
