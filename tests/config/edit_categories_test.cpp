/*
 * Runs the category form from scripted keys and checks the bytes of class.dat or the screen left
 * behind. The file is a plain table of thirty names, each padded to 30 bytes, so expected contents
 * are built with TableOf and compared whole. Scripts that end in a save or an abort let the form
 * finish; the layout tests stop short of that, so that the open form can be examined.
 */
#include "config/edit_categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/form_script.h"
#include "data/text_rules.h"
#include "support/screen_checks.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

// The filled slots include both ends of each column: 1 and 15 on the left, 16 and 30 on the right.
// The others stay blank.
std::vector<std::string> SomeNames() {
  std::vector<std::string> names(30);
  names[0] = "Autos for Sale";
  names[1] = "real estate";
  names[5] = "Computers & Software";
  names[14] = "Pets";
  names[15] = "Jobs Offered";
  names[29] = "miscellaneous";
  return names;
}

std::string TableOf(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) bytes += Fit(name, 30);
  return bytes;
}

class EditCategoriesTest : public ::testing::Test {
 protected:
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  std::filesystem::path ClassPath() const { return dir / "class.dat"; }
};

TEST_F(EditCategoriesTest, EnterOnFieldThirtySavesNamesAsTyped) {
  TypeFields(machine, SomeNames());
  ASSERT_TRUE(RunsToItsEnd(machine, EditCategories));
  EXPECT_EQ(ReadFileBytes(ClassPath()), TableOf(SomeNames()));
  EXPECT_EQ(machine.pc.screen.Rows(), 25);
}

TEST_F(EditCategoriesTest, PageKeysAndStoredZeroBytes) {
  std::vector<std::string> stored = SomeNames();
  std::string bytes = TableOf(stored);
  // Name n starts at byte 30 * (n - 1), so this replaces the second name and the next line the
  // third. Each replacement is exactly 30 bytes long, or the later names would shift.
  bytes.replace(30, 30, "Boats"s + std::string(25, '\0'));
  bytes.replace(60, 30, std::string(30, '\0'));
  WriteFileBytes(ClassPath(), bytes);

  // Page Down goes to field 30 and Page Up to field 1. A typed letter replaces the first character
  // there, so "miscellaneous" becomes "Ziscellaneous".
  machine.Press(scan::kPageDown);
  machine.Type("Z");
  machine.Press(scan::kPageUp);
  machine.Type("B");
  machine.Press(scan::kCtrlF10);
  ASSERT_TRUE(RunsToItsEnd(machine, EditCategories));

  std::vector<std::string> expected = stored;
  expected[0] = "Butos for Sale";
  // Stored zero bytes are saved as blanks, even in fields that were not edited.
  expected[1] = "Boats";
  expected[2] = "";
  expected[29] = "Ziscellaneous";
  EXPECT_EQ(ReadFileBytes(ClassPath()), TableOf(expected));
}

TEST_F(EditCategoriesTest, EscLeavesClassDatAsItWas) {
  const std::string old = TableOf(SomeNames());
  // The case without a file must come first, because the second pass writes one into the same
  // directory.
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "class.dat present" : "no class.dat");
    if (existed) WriteFileBytes(ClassPath(), old);
    machine.Type("renamed\x1B");
    ASSERT_TRUE(RunsToItsEnd(machine, EditCategories));
    EXPECT_EQ(std::filesystem::exists(ClassPath()), existed);
    if (existed) {
      EXPECT_EQ(ReadFileBytes(ClassPath()), old);
    }
    EXPECT_EQ(machine.pc.screen.Rows(), 25);
  }
}

TEST_F(EditCategoriesTest, NumberedTwoColumnFormOn43Rows) {
  WriteFileBytes(ClassPath(), TableOf(SomeNames()));
  machine.Press(scan::kPageDown);
  // No key that saves or aborts is queued, so the form is still open when the script runs out.
  ASSERT_FALSE(RunsToItsEnd(machine, EditCategories));
  const TextScreen& screen = machine.pc.screen;
  EXPECT_EQ(screen.Rows(), 43);
  const std::vector<std::string> names = SomeNames();
  for (int i = 1; i <= 30; ++i) {
    // Both columns use every second row from 6 to 34: field 15 gives 4 + 30 = 34, field 16 gives
    // 32 - 26 = 6 and field 30 gives 60 - 26 = 34.
    const int row = i <= 15 ? 4 + 2 * i : 2 * i - 26;
    const int labelColumn = i <= 15 ? 3 : 42, fieldColumn = i <= 15 ? 7 : 46;
    const std::string label = std::to_string(i) + ".";
    EXPECT_EQ(RowText(screen, row, labelColumn, labelColumn + int(label.size()) - 1), label);
    EXPECT_EQ(screen.Get(row, labelColumn).attr, 0x7C);
    EXPECT_EQ(RowText(screen, row, fieldColumn, fieldColumn + 29), Fit(names[i - 1], 30));
    EXPECT_EQ(screen.Get(row, fieldColumn).attr, 0x0B);  // 11 on 0
    EXPECT_EQ(screen.Get(row, fieldColumn - 1), (Cell{0xDD, 0x0F}));
    EXPECT_EQ(screen.Get(row, fieldColumn + 30), (Cell{0xDE, 0x08}));
  }
  EXPECT_EQ(RowText(screen, 2, 26, 55), "Add/Edit Classified Categories");
  EXPECT_NE(RowText(screen, 37, 4, 75).find("Up - Down Arrow Keys and ENTER to Move. ESC Aborts. CTRL-F10 Saves"),
            std::string::npos);
  EXPECT_EQ(screen.Get(40, 80).ch, 0xDB);
  // Page Down waits on field 30, in view.
  EXPECT_TRUE(screen.CursorVisible());
  // Row 34 and column 46 are where the loop above places field 30.
  EXPECT_EQ(screen.FocusRow(), 34);
  EXPECT_EQ(screen.CursorColumn(), 46);
}

// The whole 43-row form with its thirty numbered slots and windows.
TEST_F(EditCategoriesTest, FormPicture) {
  WriteFileBytes(ClassPath(), TableOf(SomeNames()));
  ASSERT_FALSE(RunsToItsEnd(machine, EditCategories));
  ExpectGoldenScreen(machine.pc.screen, "categories_form");
}

}  // namespace
