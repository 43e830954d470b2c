#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Wakes whoever presents the screens when video memory changes, the way a
// monitor shows what is written at once: a presenter sleeps while nothing
// changes, and a writer pays one atomic increment unless the presenter sleeps.
class ScreenChanges {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Something a presenter shows has changed.
  void Note();
  std::uint64_t Count() const { return count_.load(); }
  // Sleeps until the count is no longer `seen` or `until` has come (never
  // for TimePoint::max()); true when it changed.
  bool WaitPast(std::uint64_t seen, TimePoint until);

 private:
  std::atomic<std::uint64_t> count_{0};
  std::atomic<bool> sleeping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

// What lets another thread copy a screen while the program writes it:
// writers hold the lock while they change the screen and note the change,
// a reader holds it while it copies. The mutex is recursive so drawing
// operations can call each other. A copy of a screen gets a mutex of its own
// and tells no one of its changes.
class ScreenGuard {
 public:
  ScreenGuard() = default;
  ScreenGuard(const ScreenGuard&) {}
  ScreenGuard& operator=(const ScreenGuard&) { return *this; }

  void TellChangesTo(ScreenChanges* changes) { changes_ = changes; }
  std::recursive_mutex& Mutex() const { return mutex_; }
  void Changed() const {
    if (changes_ != nullptr) changes_->Note();
  }

 private:
  mutable std::recursive_mutex mutex_;
  ScreenChanges* changes_ = nullptr;
};

// Held by a writer for one change of a screen; whoever presents is told
// once the lock is let go.
class ScreenEdit {
 public:
  explicit ScreenEdit(const ScreenGuard& guard) : guard_(guard) { guard_.Mutex().lock(); }
  ~ScreenEdit() {
    guard_.Mutex().unlock();
    guard_.Changed();
  }
  ScreenEdit(const ScreenEdit&) = delete;
  ScreenEdit& operator=(const ScreenEdit&) = delete;

 private:
  const ScreenGuard& guard_;
};
