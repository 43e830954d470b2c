#pragma once
#include <gtest/gtest.h>

#include "e2e/pty_terminal.h"

// What every end-to-end test sees of the main screen and how it leaves.

inline constexpr const char* kStatusLine =
    "Use Mouse & Click Left Button - UP/Down Arrow Keys & Enter - Highlited Letters";
inline constexpr const char* kGeneralSettings = "  General Settings        ";
inline constexpr const char* kPegasusField = " Pegasus Mail Path > ";

// From the main screen: opens the menu of the highlighted `letter` and starts
// the entry `down` rows below its first, which is `entry`.
inline void StartMenuEntry(PtyTerminal& terminal, const char* letter, const char* entry, int down) {
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type(letter);
  ASSERT_TRUE(terminal.WaitForText(entry)) << terminal.ScreenUtf8();
  for (int i = 0; i < down; ++i) terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);
}

// From the main screen to the settings form by the menu's text alone, so
// that it works in any colours.
inline void OpenGeneralSettings(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitForText(kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText(kGeneralSettings)) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitForText(kPegasusField)) << terminal.ScreenUtf8();
}

// From the main screen to the customer browser at the first record.
inline void BrowseFromTheFirstCustomer(PtyTerminal& terminal) {
  ASSERT_NO_FATAL_FAILURE(StartMenuEntry(terminal, "A", "Browse/Delete/Validate Customers", 0));
  ASSERT_TRUE(terminal.WaitForText("Enter Record Number to Begin: ")) << terminal.ScreenUtf8();
  terminal.Type("1");
  terminal.Type(term_keys::kEnter);
}

// From the main screen: Help, Down to its second entry, ENTER; the program
// ends with status 0.
inline void QuitFromHelpMenu(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("h");
  ASSERT_TRUE(terminal.WaitForTextAt(8, 63, " Quit Program  ")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kDown);
  // The highlight: white on black, or without colours not reversed.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(8, 63).bg == 0 && !terminal.Cell(8, 63).reverse; }))
      << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEnter);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// From the main screen: Import / Export, its first entry.
inline void ChooseScanAndImport(PtyTerminal& terminal) {
  StartMenuEntry(terminal, "I", " Scan MSG Base & Import Data ", 0);
}
