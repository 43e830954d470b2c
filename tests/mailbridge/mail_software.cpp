/*
 * Runs real mail programs for the tests: single shell commands through RunShell, and servers as
 * child processes owned by a Background. PostfixInstance and SmtpSink each pick a free loopback
 * port, prepare a directory, start their server and wait up to 30 seconds for its log to say it is
 * ready. Results are then found by polling, in the log for Postfix and in numbered message files
 * for the sink. Destroying the objects stops the servers.
 */
#include "mailbridge/mail_software.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

// POSIX leaves it to the program to declare this; posix_spawn hands it on so that the child gets
// the same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {
using namespace std::chrono_literals;

int Run(const std::string& command) { return RunShell(command).status; }

// Tests the condition before looking at the clock, so it is tried at least once even with 0
// seconds. The steady clock keeps the limit right if the system time is changed.
bool Until(int seconds, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// Moves on by one character, not by the length of the match, so overlapping matches count: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

std::string ShellQuoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The added redirection belongs to the last command of the line, so in "cd x && program" it covers
// the program's error output.
Ran RunShell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  // Reads to the end before pclose, so that a command with much output does not stall on a full
  // pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // -1 marks a command that did not exit by itself, such as one ended by a signal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Gives the first thing that is lacking as a reason for skipping, or an empty string if nothing
// is.
std::string MailSoftwareMissing(bool needPostfix) {
  if (!fs::exists("/usr/bin/msmtp")) return "msmtp is not installed";
  if (Run("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") != 0) return "python3-aiosmtpd is not installed";
  if (needPostfix && !fs::exists("/usr/sbin/postfix")) return "postfix is not installed";
  if (needPostfix && ::geteuid() != 0) return "Postfix runs its own instance only as root";
  return "";
}

// Binding to port 0, left by the zeroed address, makes the system choose a port, which getsockname
// then reads back. The socket is closed so that the server can bind that number.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

Background::Background(const std::vector<std::string>& command, const fs::path& output) : output_(output) {
  // The child opens this file without O_CREAT, so it must exist before the spawn.
  WriteFileBytes(output_, "");
  // argv needs writable char pointers, which a const vector cannot give. The copy must live until
  // posix_spawn returns.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_APPEND, 0);
  // The actions run in the order they were added: standard output must already be the file when it
  // is duplicated here.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv[0] must be a full path, as posix_spawn does not search PATH. A failed start is remembered
  // as -1.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Background::~Background() {
  // Needed before kill, where -1 would address every process the user may signal and 0 the whole
  // process group.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // waitpid also collects the child, so no zombie stays behind. After 10 seconds it is killed
  // outright and waited for.
  if (!Until(10, [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

bool Background::WaitFor(const std::string& text, int seconds) const {
  return Until(seconds, [&] { return Output().find(text) != std::string::npos; });
}

// The "--" keeps a recipient from being read as an option. 0 means that the server took the
// message, not that it was delivered.
int SubmitWithMsmtp(int port, const std::string& from, const std::string& to, const fs::path& message) {
  return Run("/usr/bin/msmtp --host=127.0.0.1 --port=" + std::to_string(port) + " --auth=off --tls=off --from=" + from +
             " -- " + to + " < " + ShellQuoted(message));
}

PostfixInstance::PostfixInstance(const fs::path& directory, const std::map<std::string, std::string>& aliases)
    : directory_(directory), port_(FreePort()) {
  const fs::path conf = directory_ / "conf";
  for (const char* sub : {"conf", "queue", "data"}) fs::create_directories(directory_ / sub);
  // Postfix wants its data directory to belong to the mail_owner named below.
  Run("chown postfix " + ShellQuoted(directory_ / "data"));
  // texthash reads the alias file as plain text, so no table has to be built first. The same table
  // serves as the list of known recipients, and default_transport = error keeps mail for other
  // domains from leaving the machine. Logging to standard output brings the log into the file that
  // Background captures.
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
  // Name and target are separated by a blank, as texthash expects, without the colon of a usual
  // aliases file.
  for (const auto& [name, target] : aliases) table += name + " " + target + "\n";
  WriteFileBytes(conf / "aliases", table);
  // start-fg keeps the master process in the foreground, as the child that Background can wait
  // for.
  server_ = std::make_unique<Background>(std::vector<std::string>{"/usr/sbin/postfix", "-c", conf.string(), "start-fg"},
                                         directory_ / "maillog");
  server_->WaitFor("daemon started", 30);
}

// Runs before the members are destroyed, so Postfix is asked to stop in its own way before server_
// sends its signal.
PostfixInstance::~PostfixInstance() {
  Run("/usr/sbin/postfix -c " + ShellQuoted(directory_ / "conf") + " stop >/dev/null 2>&1");
}

bool PostfixInstance::WaitForDeliveries(int count, int seconds) const {
  return Until(seconds, [&] {
    const std::string log = Log();
    // A deferred delivery counts as finished for this purpose. It can be logged again on a retry,
    // hence at least `count`, not exactly.
    return static_cast<int>(Count(log, " status=sent ") + Count(log, " status=deferred ")) >= count;
  });
}

SmtpSink::SmtpSink(const fs::path& directory, bool silent) : directory_(directory), port_(FreePort()) {
  fs::create_directories(directory_);
  std::vector<std::string> command{"/usr/bin/python3", std::string(TOLVERA_SOURCE_DIR) + "/tests/mailbridge/smtp_sink.py",
                                   std::to_string(port_), directory_.string()};
  if (silent) command.push_back("--silent");
  server_ = std::make_unique<Background>(command, directory_ / "server.log");
  server_->WaitFor("ready", 30);
}

// Reads 0.eml, 1.eml and so on up to the first number that is absent. After the time limit it
// returns what has arrived, which may be fewer than `count`.
std::vector<std::string> SmtpSink::Messages(std::size_t count, int seconds) const {
  std::vector<std::string> messages;
  Until(seconds, [&] {
    // Each poll reads from the start again; without this the messages of earlier rounds would be
    // listed twice.
    messages.clear();
    for (std::size_t n = 0; fs::exists(directory_ / (std::to_string(n) + ".eml")); ++n) {
      messages.push_back(ReadFileBytes(directory_ / (std::to_string(n) + ".eml")));
    }
    return messages.size() >= count;
  });
  return messages;
}
