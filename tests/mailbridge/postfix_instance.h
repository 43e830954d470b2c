#pragma once
// Postfix for the bridge's end-to-end tests: an instance of its own
// (configuration, queue, log) on the loopback, delivering to a Maildir, an
// mbox and a pipe, stopped with the test.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/processes.h"

// Why Postfix and the SMTP software that goes with it cannot run here, or
// "" when they can.
std::string PostfixMissing();

// Accepts mail for @tolvera.test on a loopback port, with the given aliases
// (Postfix alias syntax: a Maildir "/dir/", an mbox "/file", a pipe
// "|command").
class PostfixInstance {
 public:
  PostfixInstance(const std::filesystem::path& directory, const std::map<std::string, std::string>& aliases);
  ~PostfixInstance();
  PostfixInstance(const PostfixInstance&) = delete;
  PostfixInstance& operator=(const PostfixInstance&) = delete;
  int Port() const { return port_; }
  std::string Log() const { return server_->Output(); }
  // Waits until the log reports `count` deliveries (sent or deferred).
  bool WaitForDeliveries(int count, std::chrono::seconds limit) const;

 private:
  std::filesystem::path directory_;
  int port_;
  std::unique_ptr<Background> server_;
};
