// The Debian package as `cmake --build --preset release --target package`
// makes it, built here in a release tree of the test's own that holds only
// what the package needs; installed with dpkg into a scratch root, run from
// there, removed again, and judged by lintian.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DebianPackage, InstallsIntoAScratchRootRunsAndIsRemoved) {
  const fs::path build = fs::path(TOLVERA_BINARY_DIR) / "package-build";
  const Ran configured = RunShell("cmake -S " + ShellQuoted(TOLVERA_SOURCE_DIR) + " -B " + ShellQuoted(build) +
                                  " -DCMAKE_BUILD_TYPE=Release -DTOLVERA_PROGRAMS_ONLY=ON");
  ASSERT_EQ(configured.status, 0) << configured.output;
  const Ran made = RunShell("cmake --build " + ShellQuoted(build) + " -j8 --target package");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string version = TOLVERA_VERSION;
  const fs::path deb =
      build / ("tolvera_" + version + "-1_" + Lines(RunShell("dpkg --print-architecture").output)[0] + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << made.output;

  // The control fields, the library dependencies worked out by dpkg-shlibdeps.
  const Ran fields = RunShell("dpkg-deb -f " + ShellQuoted(deb) + " Package Version Section Depends");
  EXPECT_NE(fields.output.find("Package: tolvera\n"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Version: " + version + "-1\n"), std::string::npos) << fields.output;
  for (const char* library : {"libc6", "libncursesw6", "libchafa0", "libpng16-16", "libgmime-3.0-0"}) {
    EXPECT_NE(fields.output.find(library), std::string::npos) << library << "\n" << fields.output;
  }

  const std::vector<std::string> files = {
      "usr/bin/tolvera",
      "usr/bin/tolvera-mail",
      "usr/share/tolvera/main.bin",
      "usr/share/tolvera/data.bin",
      "usr/share/man/man1/tolvera.1.gz",
      "usr/share/man/man1/tolvera-mail.1.gz",
      "usr/share/doc/tolvera/README.md",
      "usr/share/doc/tolvera/copyright",
      "usr/share/doc/tolvera/changelog.Debian.gz",
      "usr/share/doc/tolvera/examples/tolvera.conf",
      "usr/share/doc/tolvera/examples/dot-forward",
      "usr/share/doc/tolvera/examples/nginx-site.conf",
      "usr/share/doc/tolvera/examples/lighttpd.conf",
      "usr/share/doc/tolvera/examples/tolvera-receive",
      "usr/share/doc/tolvera/examples/tolvera-receive-by-mail",
      "usr/lib/systemd/user/tolvera-mail-send.service",
      "usr/lib/systemd/user/tolvera-mail-send.timer",
  };

  // A root of its own with an empty package database; the libraries the
  // package depends on are the machine's, so dpkg is told not to look.
  TempDir root;
  for (const char* part : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"}) {
    fs::create_directories(root / part);
  }
  WriteFileBytes(root / "var/lib/dpkg/status", "");
  WriteFileBytes(root / "var/lib/dpkg/available", "");
  const std::string dpkg = "dpkg --root=" + ShellQuoted(root.Path()) + " --log=" + ShellQuoted(root / "dpkg.log") +
                           " --force-not-root --force-depends";
  const Ran installed = RunShell(dpkg + " -i " + ShellQuoted(deb));
  ASSERT_EQ(installed.status, 0) << installed.output;
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  EXPECT_EQ(RunShell(ShellQuoted(root / "usr/bin/tolvera") + " --version").output, "tolvera " + version + "\n");
  EXPECT_EQ(RunShell(ShellQuoted(root / "usr/bin/tolvera-mail") + " --version").output,
            "tolvera-mail " + version + "\n");
  const Ran page = RunShell("zcat " + ShellQuoted(root / "usr/share/man/man1/tolvera.1.gz"));
  EXPECT_TRUE(page.output.starts_with(".TH TOLVERA 1 ")) << page.output.substr(0, 200);
  EXPECT_NE(page.output.find("Tolvera " + version), std::string::npos);

  // systemd reads the units without a complaint. It looks the bare command up
  // on the machine's own path, so a copy names the scratch root's program.
  TempDir units;
  const std::string service = ReadFileBytes(root / "usr/lib/systemd/user/tolvera-mail-send.service");
  const std::string bare = "ExecStart=tolvera-mail ";
  ASSERT_NE(service.find(bare), std::string::npos) << service;
  std::string copy = service;
  copy.replace(copy.find(bare), bare.size(), "ExecStart=" + (root / "usr/bin/tolvera-mail").string() + " ");
  WriteFileBytes(units / "tolvera-mail-send.service", copy);
  fs::copy_file(root / "usr/lib/systemd/user/tolvera-mail-send.timer", units / "tolvera-mail-send.timer");
  const Ran verified =
      RunShell("cd " + ShellQuoted(units.Path()) +
               " && systemd-analyze verify --man=no ./tolvera-mail-send.timer ./tolvera-mail-send.service");
  EXPECT_EQ(verified.status, 0) << verified.output;
  EXPECT_EQ(verified.output, "") << "systemd-analyze verify";

  const Ran removed = RunShell(dpkg + " -r tolvera");
  ASSERT_EQ(removed.status, 0) << removed.output;
  for (const std::string& file : files) EXPECT_FALSE(fs::exists(root / file)) << file;
  EXPECT_FALSE(fs::exists(root / "usr/share/tolvera"));

  // Warnings are lintian's advice; an error is a fault of the package.
  const Ran lint = RunShell("lintian --tag-display-limit 0 " + ShellQuoted(deb));
  std::cout << "lintian " << deb.filename().string() << ":\n" << lint.output;
  for (const std::string& line : Lines(lint.output)) EXPECT_FALSE(line.starts_with("E: ")) << line;
}

}  // namespace
