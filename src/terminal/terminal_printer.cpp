/*
 * Turns the PC's printer bytes into UTF-8 jobs for lp, or into text appended to a file. Send
 * gathers bytes in job_ and hands each piece that ends in a form feed to Print; EndJob, which the
 * destructor also runs, prints what is left. Print takes a false from PipeToProgram, be it a
 * failed start, a broken pipe or a nonzero exit, as the cue to write the file.
 */
#include "terminal/terminal_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <utility>

#include "pc/command_lookup.h"
#include "pc/cp437.h"
#include "pc/dos_error.h"

bool PipeToProgram(const std::filesystem::path& program, const std::string& text) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return false;
  }
  if (child == 0) {
    dup2(pipeEnds[0], STDIN_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec fails; the parent reads 127 as a refusal.
    _exit(127);
  }
  close(pipeEnds[0]);
  // A spooler that quits early must not take the program down with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(pipeEnds[1], text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Must come before waitpid: a child that reads to end of file would otherwise wait for the
  // parent while the parent waits for it.
  close(pipeEnds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SpoolerPrinter::~SpoolerPrinter() {
  try {
    EndJob();
  } catch (const std::exception&) {
    // Leaving the program: nowhere is left to tell of it.
  }
}

void SpoolerPrinter::Send(const std::string& bytes) {
  job_ += bytes;
  for (std::size_t feed; (feed = job_.find('\f')) != std::string::npos;) {
    const std::string page = job_.substr(0, feed + 1);
    // Sending "A\fB" prints "A\f" and keeps "B". The page leaves job_ before Print, so a throw
    // there cannot get it printed twice.
    job_.erase(0, feed + 1);
    Print(page);
  }
}

void SpoolerPrinter::EndJob() {
  if (job_.empty()) return;
  Print(std::exchange(job_, {}));
}

void SpoolerPrinter::Print(const std::string& job) {
  const std::string text = Cp437TextToUtf8(job);
  if (const auto lp = FindCommand("lp")) {
    if (PipeToProgram(*lp, text)) return;
  }
  std::ofstream out(fallbackFile_, std::ios::binary | std::ios::app);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) ThrowDosError(errno ? errno : EIO, fallbackFile_.filename().string());
}
