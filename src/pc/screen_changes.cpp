#include "pc/screen_changes.h"

void ScreenChanges::Note() {
  count_.fetch_add(1);
  // Both sides use seq_cst atomics: either the sleeper sees the new count
  // before it sleeps, or this sees that it sleeps, so no wake-up is lost.
  if (!sleeping_.load()) return;
  std::lock_guard lock(mutex_);
  sleeping_.store(false);
  wake_.notify_all();
}

bool ScreenChanges::WaitPast(std::uint64_t seen, TimePoint until) {
  std::unique_lock lock(mutex_);
  sleeping_.store(true);
  const auto changed = [&] { return count_.load() != seen; };
  bool result = true;
  if (until == TimePoint::max()) {
    wake_.wait(lock, changed);
  } else {
    result = wake_.wait_until(lock, until, changed);
  }
  sleeping_.store(false);
  return result;
}
