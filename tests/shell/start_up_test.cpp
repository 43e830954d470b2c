#include <gtest/gtest.h>

#include "pc/dos_error.h"
#include "shell/menu_engine.h"
#include "shell/shell_harness.h"
#include "support/screen_checks.h"

namespace {

const std::string kStartNotice = "Online Help is Active.";
const std::string kNumLock = "It Appears that Your Num Lock Key is";

// What became of the start-up command goes to the activity log, not onto
// the screen.
TEST(StartUp, LogsTheStartCommand) {
  for (const bool found : {true, false}) {
    ShellRun run;
    if (!found) run.machine.shell.missing = {"open.exe"};
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run());
    const std::string log = ReadFileBytes(run.dir / "tolvera.log");
    const std::string line = found ? " outside program: open.exe /fad /key /w5 ran, exit status 0\n"
                                   : " outside program: open.exe /fad /key /w5 not run: no open.exe on PATH\n";
    EXPECT_TRUE(log.ends_with(line)) << log;
  }
}

TEST(StartUp, RunsTheStartCommandWipesTwiceAndEndsThroughQuit) {
  ShellRun run;
  FrameRecorder& frames = RecordFrames(run.pc);
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(std::vector<std::string>{"open.exe /fad /key /w5"}, run.machine.shell.commands);

  // Effect 7 (13 frames, 15 on 0) grows from the centre, then effect 15
  // (50 frames, 9 on 0) fills blocks.
  ASSERT_GE(frames.frames.size(), 63u);
  const TextScreen& first = frames.frames[0];
  EXPECT_EQ((Cell{' ', 0x0F}), first.Get(13, 40));
  EXPECT_NE(0x0F, first.Get(12, 40).attr);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(std::string(80, ' '), frames.frames[12].RowText(r));
  EXPECT_EQ(0x0F, frames.frames[12].Get(25, 80).attr);
  int blocks = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) blocks += frames.frames[13].Get(r, c).attr == 0x09;
  EXPECT_EQ(40, blocks);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ((Cell{' ', 0x09}), frames.frames[62].Get(r, c));

  // Quitting clears the screen and hides the pointer.
  EXPECT_EQ(1, run.machine.mouse.hides);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(std::string(80, ' '), run.pc.screen.RowText(r));
}

TEST(StartUp, NumLockWarningOnlyWhenNumLockIsOn) {
  for (bool numLock : {false, true}) {
    ShellRun run;
    run.machine.keyboard.numLock = numLock;
    TextWatcher& watcher = run.Watch({kNumLock});
    if (numLock) run.machine.Type("x");  // ends the spinner and is consumed
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run()) << numLock;
    EXPECT_EQ(numLock ? 1 : 0, watcher.Appearances(kNumLock));
  }
}

TEST(StartUp, NumLockWarningScreen) {
  ShellRun run;
  run.machine.keyboard.numLock = true;
  run.machine.keyboard.patience = 50;
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  ExpectGoldenScreen(run.pc.screen, "num_lock_warning");
}

TEST(StartUp, LinesOfTheSettingsFileNotUnderstoodAreShownInAWindow) {
  ShellRun run;
  WriteFileBytes(run.dir / "tolvera.conf",
                 "# where the pages go\n"
                 "site-directory = www\n"
                 "site-dir = public\n"
                 "form-receiver\n"
                 "sender-limit = many\n");
  run.machine.keyboard.patience = 50;
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  ExpectGoldenScreen(run.pc.screen, "settings_problems");
}

TEST(StartUp, ManyLinesNotUnderstoodAreCountedAndAKeyGoesOnToTheMenus) {
  ShellRun run;
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "colour" + std::to_string(i) + " = blue\n";
  WriteFileBytes(run.dir / "tolvera.conf", text);
  TextWatcher& watcher = run.Watch({"colour4 = blue", "colour5 = blue", "... and 8 more lines"});
  run.machine.Type("x");  // ends the window
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(1, watcher.Appearances("colour4 = blue"));
  EXPECT_EQ(0, watcher.Appearances("colour5 = blue"));
  EXPECT_EQ(1, watcher.Appearances("... and 8 more lines"));
  EXPECT_EQ(ReadFileBytes(run.dir / "tolvera.conf"), text);  // never written
}

TEST(MainLoop, StartNoticeWithOnlineHelp) {
  ShellRun run;
  run.Settings('n', 'Y');
  run.machine.keyboard.patience = 50;
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  ExpectGoldenScreen(run.pc.screen, "start_notice");
}

// After every operation, ESC and unrecognised key the main loop starts over,
// and with OnlineHelp on shows its notice again.
TEST(MainLoop, StartNoticeOnEveryPass) {
  ShellRun run;
  run.Settings('N', 'y');
  TextWatcher& watcher = run.Watch({kStartNotice});
  run.Enter();                  // notice 1
  run.machine.Type("x");        // unrecognised: a new pass
  run.Enter();                  // notice 2
  run.Open('A');
  run.machine.Type("\x1B");     // ESC from a menu
  run.Enter();                  // notice 3
  run.Open('C');
  run.Keys({scan::kDown});
  run.Enter();                  // EditSettings, then a new pass
  run.Enter();                  // notice 4
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(4, watcher.Appearances(kStartNotice));
  EXPECT_EQ(std::vector<std::string>{"EditSettings"}, run.CallNames());
}

// Without config.dat there is no notice, no pointer, and the keyboard works.
TEST(MainLoop, WithoutSettingsKeyboardOnly) {
  ShellRun run;
  TextWatcher& watcher = run.Watch({kStartNotice, "ALERT"});
  run.Open('a');
  run.Keys({scan::kDown});
  run.Enter();
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(0, watcher.Appearances(kStartNotice));
  EXPECT_EQ(0, watcher.Appearances("ALERT"));
  EXPECT_EQ(std::vector<std::string>{"EditCustomerByNumber"}, run.CallNames());
  EXPECT_EQ(0, run.machine.mouse.resets);
  EXPECT_EQ(0, run.machine.mouse.shows);
  EXPECT_FALSE(run.pc.disk.Exists("config.dat"));
}

// With UseMouse the driver is reset and shown on every pass and every menu
// opening; settings are reread on every pass.
TEST(MainLoop, MouseResetOnEveryPassAndMenuWhileUseMouseIsOn) {
  ShellRun run;
  run.Settings('Y', 'N');
  run.Open('A');
  run.Keys({scan::kRight});  // reopens: a second menu opening
  run.WaitOutPause();
  run.machine.Type("\x1B");
  run.Quit();  // third pass: Configure opens once more
  run.operations[static_cast<int>(Operation::kQuitProgram)] = [&](Pc& pc) {
    EXPECT_EQ(2 + 3, run.machine.mouse.resets);  // passes 1 and 2, three openings
    EXPECT_EQ(5, run.machine.mouse.shows);
    QuitProgram(pc);
  };
  ASSERT_EQ(Ending::kQuit, run.Run());
}

TEST(MainLoop, SavedSettingsTakeEffectOnTheNextPass) {
  ShellRun run;
  TextWatcher& watcher = run.Watch({kStartNotice});
  run.operations[static_cast<int>(Operation::kEditSettings)] = [&](Pc&) { run.Settings('N', 'Y'); };
  run.Open('C');
  run.Keys({scan::kDown});
  run.Enter();
  run.Enter();  // the notice, now on
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(1, watcher.Appearances(kStartNotice));
}

TEST(MainLoop, AMissingOrUnmarkedMainPictureEndsTheProgram) {
  for (bool present : {false, true}) {
    ShellRun run;
    if (present) {
      WriteFileBytes(run.dir / "main.bin", "\x01" + EncodeScreenImage(ShippedPicture("main")).substr(1));
    } else {
      std::filesystem::remove(run.dir / "main.bin");
    }
    try {
      run.Run();
      ADD_FAILURE() << "the shell ran without a main picture";
    } catch (const DosError& error) {
      EXPECT_EQ("main.bin", error.File());
      if (!present) {
        EXPECT_EQ(std::string("File not found: main.bin"), error.what());
      }
    }
  }
}

TEST(ShortPause, EndsAfterMoreThanTheTicksOrAtAKey) {
  TempDir dir;
  for (int ticks : {0, 1, 3, 18}) {
    HeadlessPc machine(dir.Path());
    machine.clock.Set({2026, 5, 1, 9, 0, 0, 0});
    const std::uint32_t start = BiosTicks(machine.pc);
    machine.keyboard.patience = 2000;
    if (ticks == 0) machine.Type("k");  // no deadline: only a key ends it
    ShortPause(machine.pc, ticks);
    const std::uint32_t end = BiosTicks(machine.pc);
    if (ticks == 0) {
      EXPECT_TRUE(machine.keyboard.Empty());
    } else {
      EXPECT_GT(end, start + ticks) << ticks;
      EXPECT_LE(end, start + ticks + 2) << ticks;
    }
  }
  HeadlessPc machine(dir.Path());
  machine.Type("q");
  machine.Type("r");
  ShortPause(machine.pc, 3);
  EXPECT_EQ(1u, machine.keyboard.Pending());  // the first key was taken and lost
}

}  // namespace
