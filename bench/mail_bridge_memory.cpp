// Peak memory of the mail bridge filing one message, small and 50 MB in
// several shapes (a header, a line, an attachment, a long text): it should
// stay the same whatever the size, under 16 MiB. Runs the real
// tolvera-mail (or the one given as the first argument) and reads the
// child's peak resident set from wait4.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_files.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kLarge = 50u << 20;
// %F6 and %DF are single Latin-1 bytes, which are not valid UTF-8. The advertisement comes last
// and has no line end, so a shape can lengthen its value by writing on.
const std::string kForm = "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=JO&CATEGORY=BOATS&ADVERTISEMENT=Gr%F6%DFe";

// Writes whole lines until at least `bytes` are out, line ends included: 76 characters and CRLF
// make the 78 counted. 76 is a multiple of four, so each line decodes by itself to 57 bytes and
// needs no padding.
void WriteBase64Lines(std::ofstream& out, std::size_t bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The fixed seed gives the same attachment in every run.
  std::mt19937 random(7);
  std::string line(76, 'A');
  for (std::size_t written = 0; written < bytes; written += 78) {
    for (char& c : line) c = kAlphabet[random() % 64];
    out << line << "\r\n";
  }
}

// The shapes capture nothing, so plain function pointers can hold them.
struct Shape {
  const char* name;
  void (*write)(std::ofstream&);
};

const Shape kShapes[] = {
    {"small form mail", [](std::ofstream& out) { out << "Subject: <s>\r\n\r\n"
                                                     << kForm << "\r\n"; }},
    {"form + 50 MB attachment",
     [](std::ofstream& out) {
       out << "Subject: <a>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
           << kForm << "\r\n--b\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n";
       WriteBase64Lines(out, kLarge);
       out << "--b--\r\n";
     }},
    {"50 MB text, form at the end",
     [](std::ofstream& out) {
       out << "Subject: <t>\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
       for (std::size_t written = 0; written < kLarge; written += 60)
         out << "Some text of a long letter, line after line, =C3=A9t=C3=A9.\r\n";
       out << kForm << "\r\n";
     }},
    {"50 MB Subject header",
     [](std::ofstream& out) {
       out << "Subject: <h>";
       // Written in pieces of 1 MiB to keep this process small: on Linux a child's peak also
       // counts what it held between fork and exec.
       const std::string chunk(1 << 20, 'x');
       for (std::size_t written = 0; written < kLarge; written += chunk.size()) out << chunk;
       out << "\r\n\r\n" << kForm << "\r\n";
     }},
    {"50 MB of header fields",
     [](std::ofstream& out) {
       out << "Subject: <f>\r\n";
       // A field is 8 + 70 + 2 = 80 bytes, so the loop writes 655,360 of them.
       for (std::size_t written = 0; written < kLarge; written += 80)
         out << "X-Long: " << std::string(70, 'y') << "\r\n";
       out << "\r\n" << kForm << "\r\n";
     }},
    {"one 50 MB form line",
     [](std::ofstream& out) {
       // No line end follows the form here, so the chunks below become part of its last value.
       out << "Subject: <l>\r\n\r\n" << kForm;
       const std::string chunk(1 << 20, 'x');
       for (std::size_t written = 0; written < kLarge; written += chunk.size()) out << chunk;
       out << "\r\n";
     }},
};

// The peak is in KiB, as Linux reports it; `status` is the exit status, or -1 when a signal ended
// the child.
struct Run {
  long peakKiB;
  double seconds;
  int status;
};

// Runs the bridge once with the message as its standard input and waits for it to end. The seconds
// include starting the process.
Run FileOnce(const std::string& bridge, const fs::path& message, const fs::path& mailDirectory) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(message.c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    execl(bridge.c_str(), bridge.c_str(), "file", mailDirectory.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit leaves the stdio buffers copied from the parent
    // unwritten, so no table row is printed twice.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this child alone; getrusage for children would give the largest peak
  // of all runs so far.
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {usage.ru_maxrss, seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
}  // namespace

int main(int argc, char** argv) {
  const std::string bridge = argc > 1 ? argv[1] : TOLVERA_BINARY_DIR "/tolvera-mail";
  if (!fs::exists(bridge)) {
    std::printf("skipped: %s not built (build the tolvera-mail target)\n", bridge.c_str());
    return 0;
  }
  const fs::path dir = bench::ScratchDirectory("tolvera-mail-bridge");
  fs::create_directory(dir / "pmail");
  std::printf("%-30s %10s %14s %9s %10s\n", "message", "size MB", "peak RSS MB", "seconds", "filed MB");
  for (const Shape& shape : kShapes) {
    const fs::path message = dir / "message";
    {
      std::ofstream out(message, std::ios::binary);
      shape.write(out);
    }
    const Run run = FileOnce(bridge, message, dir / "pmail");
    const fs::path folder = dir / "pmail" / "tolvera.pmm";
    // A run that leaves no folder shows as 0 MB filed.
    const double filed = fs::exists(folder) ? static_cast<double>(fs::file_size(folder)) / (1 << 20) : 0;
    std::printf("%-30s %10.1f %14.1f %9.2f %10.1f%s\n", shape.name,
                static_cast<double>(fs::file_size(message)) / (1 << 20), static_cast<double>(run.peakKiB) / 1024,
                run.seconds, filed, run.status == 0 ? "" : "  (failed)");
    // Removed so that the next shape starts without a folder and its filed size counts one message
    // only.
    fs::remove(folder);
  }
  fs::remove_all(dir);
  return 0;
}
