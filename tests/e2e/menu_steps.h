#pragma once
#include <gtest/gtest.h>

#include "e2e/terminal_session.h"

// What every end-to-end test sees of the main screen and how it leaves.

inline constexpr const char* kStatusLine =
    "Use Mouse & Click Left Button - UP/Down Arrow Keys & Enter - Highlited Letters";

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
  ASSERT_TRUE(terminal.WaitForText("Import")) << terminal.ScreenText();
  terminal.Type("I");
  ASSERT_TRUE(terminal.WaitForText(" Scan MSG Base & Import Data ")) << terminal.ScreenText();
  terminal.Type(term_keys::kEnter);
}
