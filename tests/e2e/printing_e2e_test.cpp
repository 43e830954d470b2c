/*
 * Prints a customer record from the real program and checks the bytes that reach the spooler. A
 * shell script named lp stands in for the real command and collects its input in a file, closing
 * each job with a marker line, so that jobs can be counted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace {

// Searching again one character on, not after the whole match, counts overlapping matches too:
// "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

// prinT on the record screen hands the spooler one job: the screen's rows
// and the form feed that ends the page, never a second job for the feed.
TEST(PrintingEndToEnd, PrintTheRecordScreenAsOneSpoolerJob) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(false, false)});
  using R = CustomerRecord;
  WriteRecords(dir / kCustomerFile,
               std::vector{Ad({{R::Validated, "NO"}, {R::AdName, "Alpha Boats"}, {R::City, "Alphaville"}}, 2450084)});
  std::filesystem::create_directories(dir / "bin");
  // Appending keeps every job: a second call of lp would add a second marker instead of replacing
  // the first.
  WriteFileBytes(dir / "bin" / "lp", "#!/bin/sh\n{ cat; echo '[end of job]'; } >> '" + (dir / "jobs").string() + "'\n");
  chmod((dir / "bin" / "lp").c_str(), 0755);
  // The script's directory comes first, so its lp is found before a system one, while the rest of
  // PATH still supplies cat.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  PtyTerminal terminal({.directory = dir.Path(), .environment = {{"PATH", (dir / "bin").string() + ":" + path}}});

  BrowseFromTheFirstCustomer(terminal);
  ASSERT_TRUE(terminal.WaitForText("Alphaville")) << terminal.ScreenUtf8();
  terminal.Type("T");
  ASSERT_TRUE(terminal.WaitUntil([&] { return std::filesystem::exists(dir / "jobs"); })) << terminal.ScreenUtf8();
  // The shell creates the file before cat has copied anything into it, so only the marker shows
  // that the job is complete.
  ASSERT_TRUE(terminal.WaitUntil([&] { return ReadFileBytes(dir / "jobs").find("[end of job]") != std::string::npos; }))
      << terminal.ScreenUtf8();
  terminal.Type("Q");
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);

  const std::string jobs = ReadFileBytes(dir / "jobs");
  EXPECT_EQ(Count(jobs, "[end of job]"), 1u) << jobs;
  EXPECT_NE(jobs.find("Alphaville"), std::string::npos);
  const std::string end = "\r\n\f[end of job]\n";
  // Without this check a shorter output would wrap the unsigned subtraction below, and substr
  // would throw.
  ASSERT_GT(jobs.size(), end.size());
  EXPECT_EQ(jobs.substr(jobs.size() - end.size()), end);
  EXPECT_EQ(Count(jobs, "\r\n"), 50u);  // every row of the record screen
}
