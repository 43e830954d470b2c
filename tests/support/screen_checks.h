#pragma once
// Helpers for tests that look at whole screens: a display that keeps every
// animation frame, and golden screens (the glyphs of every row, then their
// attributes in hex) under tests/fixtures/screens/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/pc.h"
#include "support/test_support.h"

class FrameRecorder : public Display {
 public:
  void Present(const TextScreen&) override {}
  void AnimationFrame(const TextScreen& screen) override { frames.push_back(screen); }
  std::vector<TextScreen> frames;
};

// Puts a recorder in place of the machine's display and returns it.
inline FrameRecorder& RecordFrames(Pc& pc) {
  auto recorder = std::make_unique<FrameRecorder>();
  FrameRecorder& ref = *recorder;
  pc.display = std::move(recorder);
  return ref;
}

// A marker in every cell, so a cell that a drawing did not touch shows.
inline constexpr Cell kMarker{'.', 0x5E};

inline void FillScreen(TextScreen& screen, Cell cell = kMarker) {
  for (int r = 1; r <= TextScreen::kMaxRows; ++r)
    for (int c = 1; c <= TextScreen::kColumns; ++c) screen.Put(r, c, cell);
}

inline std::string GoldenText(const TextScreen& screen, int rows = 25) {
  std::string text;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= TextScreen::kColumns; ++c) text += GlyphUtf8(screen.Get(r, c).ch);
    text += '\n';
  }
  for (int r = 1; r <= rows; ++r) text += RowAttributesHex(screen, r) + '\n';
  return text;
}

// Compares the screen, all its 25, 43 or 50 rows, with
// tests/fixtures/screens/<name>.txt; on a difference the screen as drawn is
// left in <build>/screens-actual/<name>.txt.
inline void ExpectGoldenScreen(const TextScreen& screen, const std::string& name) {
  const std::string actual = GoldenText(screen, screen.Rows());
  const std::filesystem::path golden = FixturePath("screens/" + name + ".txt");
  std::string expected;
  if (std::filesystem::exists(golden)) expected = ReadFileBytes(golden);
  if (actual != expected) {
    const std::filesystem::path out = std::filesystem::path(TOLVERA_BINARY_DIR) / "screens-actual";
    std::filesystem::create_directories(out);
    WriteFileBytes(out / (name + ".txt"), actual);
  }
  EXPECT_EQ(expected, actual) << "golden screen " << name << " differs; see " << TOLVERA_BINARY_DIR
                              << "/screens-actual/" << name << ".txt";
}
