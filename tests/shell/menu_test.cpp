/*
 * Plays keys and clicks through the shell's main loop and checks which menu opens, which entry is
 * highlighted and what is started. A test queues its whole script on a ShellRun and then calls Run
 * once: a script without a quit ends with kScriptRanOut and leaves its last screen to be read, one
 * that quits ends with kQuit. Keys typed during a menu's opening pause are lost, so the waiting in
 * a script matters as much as its keys. The table kMoves feeds both the highlight test and the
 * Enter test.
 */
#include <gtest/gtest.h>

#include "shell/menus.h"
#include "shell/shell_harness.h"
#include "support/screen_checks.h"

namespace {

// Which entry rows of an open menu are highlighted (15 on 0) and which are
// plain (15 on 7), read from the screen.
std::vector<int> HighlightedRows(const TextScreen& screen, const MenuDef& menu) {
  std::vector<int> rows;
  for (int n = 1; n <= menu.EntryCount(); ++n) {
    const int row = menu.EntryRow(n);
    // Entries count from 1 and the array from 0. Comparing the texts as well makes sure that this
    // menu, and not another one, is on the screen.
    EXPECT_EQ(std::string(menu.entries[n - 1].text),
              RowText(screen, row, menu.entryColumn, menu.entryColumn + static_cast<int>(menu.entries[n - 1].text.size()) - 1));
    const int attr = screen.Get(row, menu.entryColumn).attr;
    if (attr == 0x0F) rows.push_back(row);
    else EXPECT_EQ(0x7F, attr) << "row " << row;
  }
  return rows;
}

// The letter and the menu must name the same menu: one opens it, the other is its index in
// Menus(), used to find its rows.
struct MoveCase {
  char letter;
  int menu;
  std::vector<int> keys;
  int highlightedRow;
  // Null marks entries that the shell handles itself, such as quitting, which record no call.
  const char* started;  // the operation ENTER then starts
};

// Rows begin at 7 and the highlight wraps at both ends. Accounting has eight entries in rows 7 to
// 14: seven Downs reach 14, the eighth is back on 7. Import / Export has three: four Ups go
// through 9, 8, 7 and 9 again.
const MoveCase kMoves[] = {
    {'A', 3, {}, 7, "BrowseCustomers"},
    {'A', 3, {scan::kDown}, 8, "EditCustomerByNumber"},
    {'A', 3, {scan::kUp}, 14, "ShowCategoryBarChart"},
    {'A', 3, {scan::kUp, scan::kDown}, 7, "BrowseCustomers"},
    {'A', 3, {scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown}, 14,
     "ShowCategoryBarChart"},
    {'A', 3, {scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown, scan::kDown},
     7, "BrowseCustomers"},
    {'C', 0, {scan::kUp}, 9, nullptr},
    {'C', 0, {scan::kDown, scan::kDown, scan::kDown}, 7, "EditCategories"},
    {'W', 1, {scan::kUp, scan::kUp}, 8, "MakeClassifiedPages"},
    {'I', 2, {scan::kDown}, 8, "SendNewAds"},
    {'I', 2, {scan::kUp, scan::kUp, scan::kUp, scan::kUp}, 9, nullptr},
    {'H', 4, {scan::kUp}, 8, nullptr},
    {'H', 4, {scan::kDown, scan::kDown}, 7, nullptr},
    {'a', 3, {scan::kDown, scan::kDown, scan::kDown}, 10, "BrowseUnvalidatedCustomers"},
};

class MenuMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MenuMoves, HighlightFollowsTheArrowsAndWraps) {
  const MoveCase& k = GetParam();
  ShellRun run;
  run.machine.keyboard.patience = 50;
  run.Open(k.letter);
  for (int code : k.keys) run.machine.Press(code);
  // None of these keys closes the menu, so the run stops with it still open and the highlight can
  // be read.
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  EXPECT_EQ(std::vector<int>{k.highlightedRow}, HighlightedRows(run.pc.screen, Menus()[k.menu]));
}

TEST(MenuEntries, EnterStartsTheHighlightedEntry) {
  for (const MoveCase& k : kMoves) {
    if (!k.started) continue;  // the shell's own entries have tests of their own
    ShellRun run;
    run.Open(k.letter);
    for (int code : k.keys) run.machine.Press(code);
    run.Enter();
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run());
    EXPECT_EQ(std::vector<std::string>{k.started}, run.CallNames()) << k.letter << " after " << k.keys.size() << " keys";
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuMoves, ::testing::ValuesIn(kMoves));

TEST(Menu, ImportExportOverTheMainScreen) {
  ShellRun run;
  run.machine.keyboard.patience = 50;
  run.Open('i');
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  ExpectGoldenScreen(run.pc.screen, "import_export_menu");
}

// The other four menus, each over the main screen with its status bar.
TEST(Menu, EachMenuOverTheMainScreen) {
  for (const auto& [letter, golden] : {std::pair{'c', "configure_menu"}, std::pair{'w', "web_maintenance_menu"},
                                       std::pair{'a', "accounting_menu"}, std::pair{'h', "help_menu"}}) {
    ShellRun run;
    run.machine.keyboard.patience = 50;
    run.Open(letter);
    ASSERT_EQ(Ending::kScriptRanOut, run.Run());
    ExpectGoldenScreen(run.pc.screen, golden);
  }
}

// A left click on the first entry's row starts it only inside the menu's
// mouse columns.
TEST(Menu, MouseColumnsOfEachMenu) {
  struct Case {
    char letter;
    int from, to;
    const char* started;  // nullptr: the online manual
  };
  const Case cases[] = {
      {'C', 6, 31, "EditCategories"}, {'W', 21, 54, "MakeInputForm"}, {'I', 38, 66, "ScanMailFolder"},
      {'A', 42, 76, "BrowseCustomers"}, {'H', 63, 77, nullptr},
  };
  for (const Case& k : cases) {
    // Both edges and the column next to each on the outside: for Configure 5, 6, 31 and 32, of
    // which the middle two must start the entry.
    for (int column : {k.from - 1, k.from, k.to, k.to + 1}) {
      ShellRun run;
      run.machine.keyboard.patience = 200;
      // Mouse readings are queued apart from keys. This one goes with the letter and the 80 below
      // pass while the menu opens, so that the click reaches the open menu.
      run.NoClick();
      run.Open(k.letter);
      for (int i = 0; i < 80; ++i) run.NoClick();
      run.Click(column, 7);
      ASSERT_EQ(Ending::kScriptRanOut, run.Run());
      const bool inside = column >= k.from && column <= k.to;
      // The manual is no operation and records no call, so it is looked for among the outside
      // commands. There is a last command to look at even after a miss, because the shell runs
      // open.exe on starting.
      const bool started = k.started ? !run.calls.empty() && run.calls[0].name == k.started
                                     : run.machine.shell.commands.back() == "manual.com";
      EXPECT_EQ(inside, started) << k.letter << " column " << column;
      if (!inside) {
        EXPECT_TRUE(run.calls.empty()) << k.letter << " column " << column;
      }
    }
  }
}

TEST(Menu, QuitProgramEntriesEndTheProgram) {
  // The moves lead to the last entry in all three: row 9 in Configure and Import / Export, row 8
  // in Help.
  const std::pair<char, std::vector<int>> quits[] = {
      {'C', {scan::kDown, scan::kDown}}, {'I', {scan::kUp}}, {'H', {scan::kDown}}};
  for (const auto& [letter, keys] : quits) {
    ShellRun run;
    run.Open(letter);
    for (int code : keys) run.machine.Press(code);
    run.Enter();
    ASSERT_EQ(Ending::kQuit, run.Run()) << letter;
    EXPECT_TRUE(run.calls.empty());
    EXPECT_TRUE(run.machine.keyboard.Empty());
  }
}

TEST(Menu, EscapeGoesBackToTheMainLoop) {
  ShellRun run;
  // With these settings each pass of the main loop opens with the help notice, which takes an
  // Enter of its own.
  run.Settings('N', 'Y');
  TextWatcher& watcher = run.Watch({"Online Help is Active."});
  run.Enter();
  run.Open('A');
  run.machine.Type("\x1B");
  run.Enter();  // the next pass's notice, not the first entry
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_TRUE(run.calls.empty());
  // Once at the start and once after Escape; a menu that merely reopened would leave it at one.
  EXPECT_EQ(2, watcher.Appearances("Online Help is Active."));
}

// Left, Right and any other key reopen the same menu on its first entry.
TEST(Menu, OtherKeysReopenOnTheFirstEntry) {
  for (const Key& key : {ExtendedKey(scan::kLeft), ExtendedKey(scan::kRight), Key("z")}) {
    ShellRun run;
    run.Open('A');
    // Moves to the third entry, so that BrowseCustomers below can only come from a highlight set
    // back to the first.
    run.Keys({scan::kDown, scan::kDown});
    run.machine.keyboard.Queue(key);
    // The menu pauses again on reopening, and an Enter sent too early would be lost.
    run.WaitOutPause();
    run.Enter();
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run());
    EXPECT_EQ(std::vector<std::string>{"BrowseCustomers"}, run.CallNames()) << key;
  }
}

TEST(Menu, AKeyDuringThePauseIsLost) {
  ShellRun run;
  // The letter is typed without Open, so that Down comes while the pause still runs. Were it kept,
  // Enter would start EditCustomerByNumber instead.
  run.machine.Type("A");
  run.Keys({scan::kDown});  // lost in the pause
  run.WaitOutPause();
  run.Enter();
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(std::vector<std::string>{"BrowseCustomers"}, run.CallNames());
}

TEST(Menu, HotLetterSwitchesMenusThroughARedraw) {
  ShellRun run;
  run.machine.keyboard.patience = 50;
  run.Open('A');
  run.Open('w');
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  const TextScreen& screen = run.pc.screen;
  EXPECT_EQ("\xB4Web Maintenance\xC3", RowText(screen, 5, 20, 36));
  // The Accounting window is gone: its right side shows the main picture.
  const ScreenImage picture = ShippedPicture("main");
  // The picture holds two bytes a cell, the character first. Row 6, column 77 is cell 5 * 80 + 76
  // = 476, so byte 952.
  for (int r = 6; r <= 15; ++r) EXPECT_EQ(picture[((r - 1) * 80 + 76) * 2], screen.Get(r, 77).ch) << r;
}

struct ClickCase {
  int column, row, buttons;
  const char* started;  // nullptr: nothing
};

// In the open Accounting menu, with the highlight moved to entry 2.
TEST(Menu, ClicksOnEntriesStartThemAtOnce) {
  // The menu takes columns 42 to 76 and rows 7 to 14. The nulls lie one step outside on each side,
  // or use something other than 1, the left button alone.
  const ClickCase cases[] = {
      {50, 12, 1, "SearchSubscribers"}, {42, 7, 1, "BrowseCustomers"},  {76, 14, 1, "ShowCategoryBarChart"},
      {41, 8, 1, nullptr},              {77, 8, 1, nullptr},             {50, 15, 1, nullptr},
      {50, 6, 1, nullptr},              {50, 12, 3, nullptr},            {50, 12, 2, nullptr},
  };
  for (const ClickCase& k : cases) {
    ShellRun run;
    run.machine.keyboard.patience = 200;
    run.NoClick();  // read by the main screen's poll of the letter
    run.Open('A');
    // With the highlight on row 8, a click on row 12 that starts SearchSubscribers shows that the
    // mouse goes by the row clicked.
    run.Keys({scan::kDown});
    for (int i = 0; i < 80; ++i) run.NoClick();  // while the pause and the key go by
    run.Click(k.column, k.row, k.buttons);
    const Ending ending = run.Run();
    EXPECT_EQ(Ending::kScriptRanOut, ending);
    std::vector<std::string> expected;
    if (k.started) expected.push_back(k.started);
    EXPECT_EQ(expected, run.CallNames()) << k.column << "," << k.row << " buttons " << k.buttons;
  }
}

TEST(Menu, ClickOnAnotherTitleSwitchesMenus) {
  ShellRun run;
  run.machine.keyboard.patience = 50;
  run.NoClick();
  run.Open('A');
  run.Click(10, 3);
  ASSERT_EQ(Ending::kScriptRanOut, run.Run());
  // The literal is split because C is a hex digit: \xB4C would be read as one escape. A title that
  // begins with W needs no such break.
  EXPECT_EQ("\xB4" "Configure" "\xC3", RowText(run.pc.screen, 5, 6, 16));
  EXPECT_TRUE(run.calls.empty());
}

TEST(MainScreen, LeftClicksOnTitlesOpenTheirMenus) {
  // A title answers in rows 2 to 4, so rows 1 and 5 are tried as misses. Column 18 lies just past
  // Configure, which still answers at 17, and 77 just past Help.
  const std::tuple<int, int, int, const char*> cases[] = {
      {5, 2, 1, "Configure"},        {17, 4, 1, "Configure"},  {20, 3, 1, "Web Maintenance"},
      {51, 3, 1, "Import / Export"}, {54, 2, 1, "Accounting"}, {76, 4, 1, "Help"},
      {18, 3, 1, nullptr},           {77, 3, 1, nullptr},      {40, 1, 1, nullptr},
      {40, 5, 1, nullptr},           {40, 3, 2, nullptr},      {40, 3, 3, nullptr},
  };
  for (const auto& [column, row, buttons, title] : cases) {
    ShellRun run;
    run.machine.keyboard.patience = 100;
    run.Click(column, row, buttons);
    ASSERT_EQ(Ending::kScriptRanOut, run.Run());
    // A menu writes its title into the top of its frame on row 5, between the characters B4 and
    // C3, so a row without B4 means that none is open.
    const std::string bar = RowText(run.pc.screen, 5, 1, 80);
    if (title) {
      EXPECT_NE(std::string::npos, bar.find("\xB4" + std::string(title) + "\xC3")) << column << "," << row;
    } else {
      EXPECT_EQ(std::string::npos, bar.find('\xB4')) << column << "," << row;
    }
  }
}

TEST(MainScreen, OnlyHotLettersOpenMenus) {
  ShellRun run;
  run.machine.Type("x");
  run.Keys({scan::kDown, scan::kUp});
  run.machine.Type("\x1B\r");
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_TRUE(run.calls.empty());
}

struct PreludeCase {
  char letter;
  std::vector<int> keys;
  std::vector<std::string> started;
  // Checked only when true, and only for the first operation; a false here leaves the colours
  // untested, while the cleared flag is checked both ways.
  bool blackOnBlack;
  bool cleared;
};

// What an entry does before its operations.
TEST(Menu, EntriesPrepareTheScreenForTheirOperations) {
  const PreludeCase cases[] = {
      {'W', {}, {"MakeInputForm"}, true, true},
      {'W', {scan::kDown}, {"MakeClassifiedPages"}, true, false},
      {'W', {scan::kUp}, {"RunMaintenance"}, true, true},
      {'I', {}, {"ScanMailFolder", "ImportSubmissions"}, true, false},
      {'I', {scan::kDown}, {"SendNewAds"}, true, true},
      {'A', {}, {"BrowseCustomers"}, false, true},
      {'A', {scan::kDown}, {"EditCustomerByNumber"}, false, false},
  };
  for (const PreludeCase& k : cases) {
    ShellRun run;
    run.Open(k.letter);
    for (int code : k.keys) run.machine.Press(code);
    run.Enter();
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run());
    ASSERT_EQ(k.started, run.CallNames());
    // A second operation finds what the first left, unless the entry clears it.
    for (const OperationCall& call : run.calls) EXPECT_EQ(k.cleared, call.screenBlank) << call.name;
    if (k.blackOnBlack) {
      EXPECT_EQ(0, run.calls[0].foreground);
      EXPECT_EQ(0, run.calls[0].background);
    }
  }
}

TEST(Menu, EntryNoticesWithOnlineHelp) {
  const std::tuple<char, std::vector<int>, const char*, const char*> cases[] = {
      {'W', {}, "Upload INFORM.HTM to your Web Server.", "MakeInputForm"},
      {'W', {scan::kDown}, "Advertisement. Upload *.HTM files to your Web Server.", "MakeClassifiedPages"},
      {'I', {scan::kDown}, "Pegasus Mail & Send Queured Mail after this.", "SendNewAds"},
      {'A', {}, "Upload it to your Web Server.", "BrowseCustomers"},
  };
  for (const auto& [letter, keys, line, started] : cases) {
    ShellRun run;
    run.Settings('N', 'Y');
    TextWatcher& watcher = run.Watch({line});
    // Ends the notice of the first pass, which would otherwise still stand when the menu letter
    // comes.
    run.Enter();
    run.Open(letter);
    for (int code : keys) run.machine.Press(code);
    run.Enter();
    run.Enter();  // the entry's notice
    run.Enter();  // the next pass's start notice
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run()) << line;
    EXPECT_EQ(1, watcher.Appearances(line));
    EXPECT_EQ(std::vector<std::string>{started}, run.CallNames());
  }
}

TEST(Menu, EntriesOfMissingOperationsReturnAtOnce) {
  ShellRun run;
  run.Settings('N', 'Y');
  TextWatcher& watcher = run.Watch({"Upload it to your Web Server."});
  run.operations[static_cast<int>(Operation::kBrowseCustomers)] = nullptr;
  // The scan itself stays in the table: an entry of two operations must look for both before it
  // runs the first.
  run.operations[static_cast<int>(Operation::kImportSubmissions)] = nullptr;
  run.Enter();
  run.Open('A');
  run.Enter();  // no notice: straight back, the next pass's notice
  run.Enter();
  run.Open('I');
  run.Enter();  // the scan has no import to follow it: neither runs
  run.Enter();
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  EXPECT_EQ(0, watcher.Appearances("Upload it to your Web Server."));
  EXPECT_TRUE(run.calls.empty());
}

// The operator's online manual where PATH has one, else the program's own
// manual page through man; either gets the terminal, in black on black.
TEST(Menu, OnlineManualRunsInBlackOnBlack) {
  const std::filesystem::path page = "/opt/tolvera/share/man/man1/tolvera.1.gz";
  const struct {
    bool manualCom;
    std::optional<std::filesystem::path> page;
    std::vector<std::string> ran;
  } cases[] = {
      {true, page, {"manual.com"}},
      {false, page, {"manual.com", "man -l " + page.string()}},
      {false, std::nullopt, {"manual.com", "man tolvera"}},
  };
  for (const auto& c : cases) {
    ShellRun run;
    struct Recorder : Shell {
      CommandOutcome Run(const OutsideCommand& command, const std::filesystem::path& directory) override {
        const bool black = screen->Foreground() == 0 && screen->Background() == 0;
        const bool terminal = command.terminal == OutsideCommand::Terminal::kHandedOver;
        seen.push_back(CommandLineOf(command) + " in " + directory.string() + (black ? " 0/0" : "") +
                       (terminal ? " on the terminal" : ""));
        // Only manual.com can be missing here. Its absence is what sends the menu on to man, so
        // the first and second cases differ by this answer alone.
        return {.found = command.program != "manual.com" || manualCom};
      }
      const TextScreen* screen = nullptr;
      bool manualCom = false;
      std::vector<std::string> seen;
    };
    auto recorder = std::make_unique<Recorder>();
    // Taken before the move below: run.pc.shell owns the recorder from then on, and this reference
    // is good for as long as it does.
    Recorder& shell = *recorder;
    shell.screen = &run.pc.screen;
    shell.manualCom = c.manualCom;
    run.pc.shell = std::move(recorder);
    run.pc.installation.manualPage = c.page;
    run.Open('H');
    run.Enter();
    run.Quit();
    ASSERT_EQ(Ending::kQuit, run.Run());
    const std::string dir = run.dir.Path().string();
    // The command run on starting comes first, with neither mark: it does not get the terminal and
    // is not run in black on black.
    std::vector<std::string> expected{"open.exe /fad /key /w5 in " + dir};
    for (const std::string& line : c.ran) expected.push_back(line + " in " + dir + " 0/0 on the terminal");
    EXPECT_EQ(expected, shell.seen);
  }
}

}  // namespace

// An operation may leave the graphics screen on; the next pass of the main
// loop sets the 25-row text mode and so shows the main picture again.
TEST(MainScreen, ComesBackInTextModeAfterAGraphicsOperation) {
  ShellRun run;
  bool graphicsDuringOperation = false;
  // Replaces the recorded operation in its slot. It is called inside Run() below, while the
  // captured flag is still alive.
  Slot(run.operations, Operation::kShowCategoryBarChart) = [&](Pc& pc) {
    SetGraphicsMode(pc);
    graphicsDuringOperation = pc.graphicsShown;
  };
  run.Open('A');
  run.Keys({scan::kUp});  // the last entry, the bar chart
  run.Enter();
  run.Quit();
  ASSERT_EQ(Ending::kQuit, run.Run());
  // Shows that graphics mode really was on, without which the next check would pass for nothing.
  EXPECT_TRUE(graphicsDuringOperation);
  EXPECT_FALSE(run.pc.graphicsShown);
}
