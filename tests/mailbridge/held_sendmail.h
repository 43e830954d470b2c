#pragma once
// A sendmail that stops at the first message it is given until the test lets
// it go, so that the send run that called it holds the queue's lock at a
// point the test chose; every message then goes on to the real command.
#include <chrono>
#include <filesystem>

class HeldSendmail {
 public:
  HeldSendmail(const std::filesystem::path& directory, const std::filesystem::path& sendmail);
  const std::filesystem::path& Program() const { return program_; }
  // Waits until the first message has reached it; false after `limit`.
  bool WaitUntilHeld(std::chrono::seconds limit) const;
  void LetGo() const;

 private:
  std::filesystem::path held_, go_, program_;
};
