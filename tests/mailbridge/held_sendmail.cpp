/*
 * Writes a small shell script that stands in for sendmail and shares two paths with the test: the
 * script makes one as a sign that it is holding a message, then polls for the other.
 */
#include "mailbridge/held_sendmail.h"

#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

HeldSendmail::HeldSendmail(const fs::path& directory, const fs::path& sendmail)
    : held_(directory / "held"), go_(directory / "go"), program_(directory / "held-sendmail") {
  fs::create_directories(directory);
  // mkdir succeeds once: only the first message is held.
  WriteFileBytes(program_,
                 "#!/bin/sh\n"
                 "if mkdir " +
                     ShellQuoted(held_) +
                     " 2>/dev/null; then\n"
                     "  until [ -e " +
                     ShellQuoted(go_) +
                     " ]; do sleep 0.02; done\n"
                     "fi\n"
                     "exec " +
                     ShellQuoted(sendmail) + " \"$@\"\n");
  fs::permissions(program_, fs::perms::owner_all);
}

bool HeldSendmail::WaitUntilHeld(std::chrono::seconds limit) const {
  return WaitUntil(limit, [&] { return fs::exists(held_); });
}

// Only the file's existence counts, so it is empty. Called early, it lets the first message
// through without a pause.
void HeldSendmail::LetGo() const {
  WriteFileBytes(go_, "");
}
