#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "pc/run_lock.h"
#include "shell/shell_operations.h"
#include "shell/start_up.h"
#include "terminal/terminal.h"

namespace {
// sysexits: a command line that is wrong.
constexpr int kUsage = 64;

constexpr const char* kHelp =
    "Usage: tolvera [-C DIR]\n"
    "Runs the classified-ads service whose data lie in the current directory, or in DIR,\n"
    "as a full-screen program in the terminal.\n"
    "\n"
    "  -C, --directory=DIR  run in DIR instead of the current directory\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "One copy runs in a data directory at a time. The manual: man tolvera.\n";

// Says what is wrong with the command line and where help is.
int WrongUsage(const std::string& what) {
  std::fprintf(stderr, "tolvera: %s\n", what.c_str());
  std::fprintf(stderr, "Try 'tolvera --help' for more information.\n");
  return kUsage;
}

// The session is a local of the try block, so the terminal is given back
// before a fatal error's line is printed.
int RunInTerminal() {
  try {
    TerminalSession session;
    session.Machine().installation = InstallationOf(RunningProgram());
    StartUp(session.Machine());
  } catch (const ProgramExit&) {
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
}  // namespace

int main(int argc, char** argv) {
  static const option kOptions[] = {
      {"directory", required_argument, nullptr, 'C'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  const char* directory = nullptr;
  opterr = 0;  // what is wrong is said below, under the program's name
  for (int option; (option = getopt_long(argc, argv, ":C:hV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'C':
        directory = optarg;
        break;
      case 'h':
        std::fputs(kHelp, stdout);
        return 0;
      case 'V':
        std::printf("tolvera %s\n", TOLVERA_VERSION);
        return 0;
      case ':':
        return WrongUsage("option '" + std::string(argv[optind - 1]) + "' needs a directory");
      default:
        return WrongUsage("unknown option '" + std::string(argv[optind - 1]) + "'");
    }
  }
  if (optind < argc) return WrongUsage("unexpected argument '" + std::string(argv[optind]) + "'");
  if (directory && chdir(directory) != 0) {
    std::fprintf(stderr, "tolvera: cannot run in %s: %s\n", directory, std::strerror(errno));
    return 1;
  }
  const std::filesystem::path here = std::filesystem::current_path();
  RunLock lock;
  try {
    lock = TakeRunLock(here);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "tolvera: cannot lock the data directory: %s\n", error.what());
    return 1;
  }
  if (!lock.Held()) {
    // Turned away before anything is read, written or drawn.
    const std::string holder = lock.Holder() > 0 ? " (process " + std::to_string(lock.Holder()) + ")" : "";
    std::fprintf(stderr,
                 "tolvera: another copy of Tolvera%s is running in %s; one copy runs in a data directory at "
                 "a time\n",
                 holder.c_str(), here.c_str());
    return 1;
  }
  return RunInTerminal();
}
