// One copy of the program in a data directory: a second start is turned
// away before it touches anything, and says which process holds the
// directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <iostream>
#include <map>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/lock_waiters.h"
#include "support/processes.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Every file of the directory with its bytes.
std::map<std::string, std::string> Contents(const fs::path& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(directory)) {
    contents[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return contents;
}

// The screen's rows run together, so that a line the terminal wrapped reads whole.
std::string Shown(const PtyTerminal& terminal) {
  std::string text;
  for (int row = 1; row <= terminal.Rows(); ++row) text += terminal.RowText(row);
  return text;
}

std::string Refusal(const fs::path& directory, pid_t holder) {
  return "tolvera: another copy of Tolvera (process " + std::to_string(holder) + ") is running in " +
         directory.string() + "; one copy runs in a data directory at a time";
}

void PrepareData(const fs::path& directory) {
  PrepareDemoDirectory(directory, {.config = DemoConfig(false, false)});
  WriteRecords(directory / "customer.dat", std::vector{Ad({{CustomerRecord::AdName, "JOHN SMITH"}})});
}

TEST(RunLock, ASecondCopySaysWhoHoldsTheDirectoryAndTouchesNothing) {
  TempDir dir;
  PrepareData(dir.Path());
  PtyTerminal first({.directory = dir.Path()});
  ASSERT_TRUE(first.WaitForTextAt(23, 2, kStatusLine)) << first.ScreenUtf8();
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.lck"), std::to_string(first.Pid()) + "\n");
  const auto before = Contents(dir.Path());

  PtyTerminal second({.directory = dir.Path()});
  EXPECT_EQ(second.WaitForExit(), 1);
  EXPECT_NE(Shown(second).find(Refusal(fs::canonical(dir.Path()), first.Pid())), std::string::npos)
      << second.ScreenUtf8();
  EXPECT_FALSE(second.Modes().alternateScreen);
  EXPECT_EQ(Contents(dir.Path()), before);

  // The first copy goes on as before, and leaves the directory free.
  ASSERT_NO_FATAL_FAILURE(QuitFromHelpMenu(first));
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.lck"), "");
  PtyTerminal third({.directory = dir.Path()});
  EXPECT_TRUE(third.WaitForTextAt(23, 2, kStatusLine)) << third.ScreenUtf8();
}

// Two copies started at the same moment, again and again: each time exactly
// one runs and the other is turned away naming it, and the data stay as
// they were.
TEST(RunLock, TwoCopiesStartedTogether) {
  constexpr int kTrials = 50;
  TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  PrepareData(data);
  const fs::path gate = dir / "gate";
  WriteFileBytes(gate, "");
  // Each copy waits at the gate's lock until the test lets both go at once.
  const Wrapper atTheGate{.command = {"/bin/sh", "-c", "flock -s \"$0\" true && exec \"$@\"", gate.string()}};
  int refused = 0;
  int holderNamed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    fs::remove(data / "tolvera.lck");
    fs::remove(data / "tolvera.log");
    const auto before = Contents(data);
    const int held = ::open(gate.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    PtyTerminal a({.directory = data, .wrapper = atTheGate});
    PtyTerminal b({.directory = data, .wrapper = atTheGate});
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(30), [&] { return LockWaiters(gate) == 2; })) << trial;
    close(held);
    std::optional<int> aEnded, bEnded;
    ASSERT_TRUE(a.WaitUntil([&] {
      aEnded = a.WaitForExit(std::chrono::milliseconds(1));
      bEnded = b.WaitForExit(std::chrono::milliseconds(1));
      return aEnded || bEnded;
    })) << trial;
    ASSERT_FALSE(aEnded && bEnded) << trial << ": both ended, " << a.ScreenUtf8() << b.ScreenUtf8();
    PtyTerminal& running = aEnded ? b : a;
    PtyTerminal& turnedAway = aEnded ? a : b;
    EXPECT_EQ(turnedAway.WaitForExit(), 1) << trial;
    refused += Shown(turnedAway).find("another copy of Tolvera") != std::string::npos;
    // The holder's number is there unless the refusal came between its lock and its writing it.
    const std::string named = Refusal(fs::canonical(data), running.Pid());
    const std::string unnamed = "tolvera: another copy of Tolvera is running in " + fs::canonical(data).string();
    holderNamed += Shown(turnedAway).find(named) != std::string::npos;
    EXPECT_TRUE(Shown(turnedAway).find(named) != std::string::npos ||
                Shown(turnedAway).find(unnamed) != std::string::npos)
        << trial << turnedAway.ScreenUtf8();
    // The copy that runs holds the directory; it is ended (SIGTERM) as the
    // next trial begins.
    const std::string pid = std::to_string(running.Pid()) + "\n";
    EXPECT_TRUE(running.WaitUntil([&] { return ReadFileBytes(data / "tolvera.lck") == pid; })) << trial;
    // The running copy's own lines aside, as the start-up's.
    auto after = Contents(data);
    after.erase("tolvera.lck");
    after.erase("tolvera.log");
    EXPECT_EQ(after, before) << trial;
  }
  std::cout << "second copy turned away in " << refused << " of " << kTrials << " starts together, naming the holder's "
            << "process in " << holderNamed << "\n";
  EXPECT_EQ(refused, kTrials);
}

}  // namespace
