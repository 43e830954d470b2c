#include "config/edit_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/form_script.h"
#include "config/tall_form.h"
#include "data/layouts.h"
#include "data/text_rules.h"
#include "support/screen_checks.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

// One text per field, in record order, as the operator types them.
const std::vector<std::string> kTyped{
    "e:\\pmail", "y", "n", "Y", "y", "n", "y", "N", "y", "y", "n", "y", "n", "y", "c",
    "ads@example.com", "http://www.example.com/ads", "30", "9.95", "10", "60", "y", "5", "40",
    "display.txt", "discl.txt", "logo.gif", "the classified page"};

std::string RecordOf(const std::vector<std::string>& texts) {
  std::string bytes;
  for (std::size_t i = 0; i < texts.size(); ++i) bytes += Fit(texts[i], ConfigRecord::kFields[i].width);
  return bytes;
}

std::vector<std::string> UpperAll(std::vector<std::string> texts) {
  for (std::string& text : texts) text = Upper(text);
  return texts;
}

class EditSettingsTest : public ::testing::Test {
 protected:
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  std::filesystem::path ConfigPath() const { return dir / "config.dat"; }
};

TEST_F(EditSettingsTest, EnterThroughEveryFieldSavesTheRecordInCapitals) {
  for (char old : {'\0', 'q'}) {
    SCOPED_TRACE(old ? "typed over an old record" : "no config.dat yet");
    if (old) WriteFileBytes(ConfigPath(), std::string(259, old));
    TypeFields(machine, kTyped);
    ASSERT_TRUE(RunsToItsEnd(machine, EditSettings));
    // Overwrite mode: what was typed, then the rest of the old text.
    std::vector<std::string> expected = kTyped;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::size_t width = ConfigRecord::kFields[i].width;
      if (old) expected[i] += std::string(width - expected[i].size(), old);
    }
    EXPECT_EQ(ReadFileBytes(ConfigPath()), RecordOf(UpperAll(expected)));
    EXPECT_EQ(machine.pc.screen.Rows(), 25);
    std::filesystem::remove(ConfigPath());
  }
  // Spot checks at the record's own offsets.
  TypeFields(machine, kTyped);
  ASSERT_TRUE(RunsToItsEnd(machine, EditSettings));
  const std::string bytes = ReadFileBytes(ConfigPath());
  EXPECT_EQ(bytes.substr(0, 9), "E:\\PMAIL ");
  EXPECT_EQ(bytes.substr(50, 2), "YN");
  EXPECT_EQ(bytes.substr(223, 19), "THE CLASSIFIED PAGE");
}

TEST_F(EditSettingsTest, CtrlF10KeepsStoredTextsAndBlanksCodeZeroBytes) {
  std::string stored = RecordOf(kTyped);
  stored.replace(0, 50, "C:\\PM"s + std::string(45, '\0'));  // a path left with zero bytes
  stored.replace(164, 6, std::string(6, '\0'));                // AdDays never written
  WriteFileBytes(ConfigPath(), stored);
  machine.Press(scan::kDown);
  machine.Type("n");  // UseMouse
  machine.Press(scan::kCtrlF10);
  ASSERT_TRUE(RunsToItsEnd(machine, EditSettings));

  std::vector<std::string> expected = UpperAll(kTyped);
  expected[0] = "C:\\PM";
  expected[1] = "N";
  expected[17] = "";
  EXPECT_EQ(ReadFileBytes(ConfigPath()), RecordOf(expected));
  EXPECT_EQ(machine.pc.screen.Rows(), 25);
}

TEST_F(EditSettingsTest, EscLeavesConfigAsItWas) {
  const std::string old = RecordOf(kTyped) + "tail";
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "config.dat present" : "no config.dat");
    if (existed) WriteFileBytes(ConfigPath(), old);
    machine.Type("zzz");
    machine.Press(scan::kPageDown);
    machine.Type("changed\x1B");
    machine.Type("k");  // ends the ABORTING pause early
    ASSERT_TRUE(RunsToItsEnd(machine, EditSettings));
    EXPECT_TRUE(machine.keyboard.Empty());
    EXPECT_EQ(std::filesystem::exists(ConfigPath()), existed);
    if (existed) {
      EXPECT_EQ(ReadFileBytes(ConfigPath()), old);
    }
    EXPECT_EQ(machine.pc.screen.Rows(), 25);
  }
}

TEST_F(EditSettingsTest, FormOn43RowsWithLabelsFieldsAndTheEditedFieldInView) {
  WriteFileBytes(ConfigPath(), RecordOf(kTyped));
  ASSERT_FALSE(RunsToItsEnd(machine, EditSettings));
  const TextScreen& screen = machine.pc.screen;
  EXPECT_EQ(screen.Rows(), 43);

  const struct {
    int row, column;
    std::string text;
    int attr;
  } cells[] = {
      {6, 4, " Pegasus Mail Path > ", 0x7A},
      {10, 5, "Use a Mouse [Y/N]--------------", 0x7B},
      {16, 43, "Free or Commercial [F/C]--------", 0x7B},
      {22, 4, " Your Hompage URL >", 0x7A},
      {26, 59, "# Ad Columns >", 0x7C},
      {37, 34, " Title :", 0x79},  // its last blank lies under the Title field
      {6, 28, Fit(kTyped[0], 50), 0x0F},  // stored texts as they are, in 15 on 0
      {37, 42, Fit(kTyped[27], 36), 0x0F},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(RowText(screen, c.row, c.column, c.column + int(c.text.size()) - 1), c.text);
    for (int k = 0; k < int(c.text.size()); ++k)
      EXPECT_EQ(screen.Get(c.row, c.column + k).attr, c.attr) << c.text << " at " << k;
  }
  // The window texts, centred.
  EXPECT_NE(RowText(screen, 2, 26, 56).find("Tolvera Main Configuration Page"), std::string::npos);
  EXPECT_EQ(screen.Get(2, 41).attr, 0x1F);
  EXPECT_NE(RowText(screen, 40, 4, 75).find(kKeyHelp), std::string::npos);
  EXPECT_EQ(screen.Get(40, 40).attr, 0x20);
  // The slot around the flags: white left edge, grey fill, dark grey right edge.
  EXPECT_EQ(screen.Get(12, 36), (Cell{0xDD, 0x7F}));
  EXPECT_EQ(screen.Get(12, 38), (Cell{0xDE, 0x78}));
  // The outer frame's corners.
  EXPECT_EQ(screen.Get(2, 1).ch, 0xDB);
  EXPECT_EQ(screen.Get(43, 80).ch, 0xDB);

  // The cursor waits, visible, on the field being edited: a short terminal
  // scrolls to keep it in view.
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.FocusRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 28);

  HeadlessPc later(dir.Path());
  later.Press(scan::kPageDown);
  ASSERT_FALSE(RunsToItsEnd(later, EditSettings));
  EXPECT_EQ(later.pc.screen.FocusRow(), 37);
  EXPECT_EQ(later.pc.screen.CursorColumn(), 42);
}

// The whole 43-row form before any key: every box and slot with its lit and
// shaded edges, the labels, the stored texts, the title and key-help windows.
TEST_F(EditSettingsTest, FormPicture) {
  WriteFileBytes(ConfigPath(), RecordOf(kTyped));
  ASSERT_FALSE(RunsToItsEnd(machine, EditSettings));
  ExpectGoldenScreen(machine.pc.screen, "settings_form");
}

}  // namespace
