/*
 * Writes a complete Postfix configuration under the test's directory, starts the server from it
 * and judges progress by the server's log alone. The constructor makes the directories first, then
 * main.cf, master.cf and the alias table, and only then launches Postfix in the foreground as a
 * Background whose output file is the log. Log() reads that file, and both the start-up check and
 * WaitForDeliveries search it for Postfix's own wording. The destructor asks Postfix to stop while
 * the Background still exists.
 */
#include "mailbridge/postfix_instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "support/smtp_sink.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
int Run(const std::string& command) { return RunShell(command).status; }

// Restarts one character after each match, so matches that share a character, such as the blanks
// around a status, are both counted.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

std::string PostfixMissing() {
  if (const std::string missing = SmtpSoftwareMissing(); !missing.empty()) return missing;
  if (!fs::exists("/usr/sbin/postfix")) return "postfix is not installed";
  if (::geteuid() != 0) return "Postfix runs its own instance only as root";
  return "";
}

PostfixInstance::PostfixInstance(const fs::path& directory, const std::map<std::string, std::string>& aliases)
    : directory_(directory), port_(FreePort()) {
  const fs::path conf = directory_ / "conf";
  for (const char* sub : {"conf", "queue", "data"}) fs::create_directories(directory_ / sub);
  // Postfix's daemons keep their state here as mail_owner, so the directory root has just made
  // must belong to postfix before the start.
  Run("chown postfix " + ShellQuoted(directory_ / "data"));
  // Logging to /dev/stdout needs the start-fg below and is what brings the log into the
  // Background's file. Mail for domains other than tolvera.test goes to the error transport, so a
  // wrong address bounces instead of leaving the machine.
  WriteFileBytes(conf / "main.cf",
                 "compatibility_level = 3.6\n"
                 "queue_directory = " + (directory_ / "queue").string() + "\n"
                 "data_directory = " + (directory_ / "data").string() + "\n"
                 "mail_owner = postfix\n"
                 "setgid_group = postdrop\n"
                 "inet_interfaces = 127.0.0.1\n"
                 "inet_protocols = ipv4\n"
                 "myhostname = tolvera.test\n"
                 "mydomain = tolvera.test\n"
                 "myorigin = tolvera.test\n"
                 "mydestination = tolvera.test\n"
                 "mynetworks = 127.0.0.0/8\n"
                 "alias_maps = texthash:" + (conf / "aliases").string() + "\n"
                 "alias_database =\n"
                 "local_recipient_maps = $alias_maps\n"
                 // Alias deliveries run as this user, never as root.
                 "default_privs = nobody\n"
                 "biff = no\n"
                 "smtputf8_enable = no\n"
                 "relayhost =\n"
                 "default_transport = error\n"
                 "maillog_file = /dev/stdout\n");
  std::string master = "127.0.0.1:" + std::to_string(port_) + " inet n - n - - smtpd\n";
  for (const char* service : {"pickup unix n - n 60 1 pickup", "cleanup unix n - n - 0 cleanup", "qmgr unix n - n 300 1 qmgr",
                              "rewrite unix - - n - - trivial-rewrite", "bounce unix - - n - 0 bounce",
                              "defer unix - - n - 0 bounce", "trace unix - - n - 0 bounce", "verify unix - - n - 1 verify",
                              "flush unix n - n 1000? 0 flush", "proxymap unix - - n - - proxymap", "showq unix n - n - - showq",
                              "error unix - - n - - error", "retry unix - - n - - error", "discard unix - - n - - discard",
                              "local unix - n n - - local", "anvil unix - - n - 1 anvil", "scache unix - - n - 1 scache",
                              "postlog unix-dgram n - n - 1 postlogd"}) {
    master += std::string(service) + "\n";
  }
  WriteFileBytes(conf / "master.cf", master);
  std::string table;
  // A texthash table is read as plain text, so no postmap run is needed; the alias boxed with
  // target /m/ becomes the line "boxed /m/".
  for (const auto& [name, target] : aliases) table += name + " " + target + "\n";
  WriteFileBytes(conf / "aliases", table);
  server_ = std::make_unique<Background>(std::vector<std::string>{"/usr/sbin/postfix", "-c", conf.string(), "start-fg"},
                                         directory_ / "maillog");
  // ADD_FAILURE does not end the constructor: the object is complete, and its destructor still
  // stops whatever did start.
  if (!server_->WaitFor("daemon started", std::chrono::seconds(30))) ADD_FAILURE() << "Postfix did not start:\n" << Log();
}

PostfixInstance::~PostfixInstance() {
  Run("/usr/sbin/postfix -c " + ShellQuoted(directory_ / "conf") + " stop >/dev/null 2>&1");
}

bool PostfixInstance::WaitForDeliveries(int count, std::chrono::seconds limit) const {
  // A deferred delivery counts too, so a failing alias ends the wait early and the caller can look
  // at the log. A message deferred once and sent later counts as 2.
  return WaitUntil(limit, [&] {
    const std::string log = Log();
    return static_cast<int>(Count(log, " status=sent ") + Count(log, " status=deferred ")) >= count;
  });
}
