/*
 * Runs the screen wipes and the picture display on a headless machine and compares the resulting
 * cells with rules or sample data computed here. FillScreen first covers the screen with a marker
 * where a test must tell untouched cells from written ones. RecordFrames has to come before the
 * effect, because the frame checks read the screens it collects while the effect runs. Wipes with
 * a fixed pattern are checked frame by frame against a table, while the random one is reduced to
 * the order in which its blocks appear.
 */
#include "ui/screen_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/screen_checks.h"
#include "support/test_support.h"
#include "ui/screen_image.h"

namespace {

constexpr Cell kFill{'#', 0x1E};  // written in 14 on 1

// Character and colours must both match, so a '#' in other colours does not count as filled.
bool Filled(const TextScreen& screen, int r, int c) { return screen.Get(r, c) == kFill; }

struct WipeCase {
  int effect;
  int frames;
  // The cells filled once frame k (1-based) has been shown.
  std::function<bool(int k, int r, int c)> afterFrame;
};

// Effect 15 has no rule because its order depends on the clock; BlockOrder checks its frames
// instead. Each of the other rules covers all 25 rows and 80 columns at its last frame: effect 1
// at frame 13 accepts r <= 13 or r >= 13.
const WipeCase kWipes[] = {
    {1, 13, [](int t, int r, int) { return r <= t || r >= 26 - t; }},
    {6, 13, [](int t, int r, int c) { return r <= t || r >= 26 - t || c <= 3 * t || c >= 81 - 3 * t; }},
    // The box of frame k spans rows t to b, columns 3t - 2 to 3b + 5.
    {7, 13,
     [](int k, int r, int c) {
       // At k = 1 both t and b are 13, which gives row 13, columns 37 to 44; at k = 13 they are 1
       // and 25, which gives columns 1 to 80.
       const int t = 14 - k, b = 26 - t;
       return r >= t && r <= b && c >= 3 * t - 2 && c <= 3 * b + 5;
     }},
    {11, 25, [](int k, int r, int) { return r <= k; }},
    {15, 50, nullptr},
    {17, 10, [](int k, int, int c) { return (c - 1) % 10 < k; }},
};

class WipeTest : public ::testing::TestWithParam<WipeCase> {};

TEST_P(WipeTest, FillsTheWholeScreenInTheCurrentColoursAndHidesTheCursorAtHome) {
  const WipeCase& wipe = GetParam();
  TempDir dir;
  HeadlessPc machine(dir.Path());
  Pc& pc = machine.pc;
  // Row 26 is read below, so the screen needs more than 25 rows.
  pc.screen.SetMode(50);
  FillScreen(pc.screen);
  FrameRecorder& frames = RecordFrames(pc);
  // The cursor starts visible and away from home, so the checks on it can only pass if the wipe
  // changed it.
  pc.screen.Move(9, 30, true);
  pc.screen.SetColors(Colour::kYellow, Colour::kBlue);

  WipeScreen(pc, wipe.effect, "#");

  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_TRUE(Filled(pc.screen, r, c)) << "effect " << wipe.effect << " at " << r << "," << c;
  // Only the top 25 rows, and nothing slid up from row 25.
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(kMarker, pc.screen.Get(26, c));
  EXPECT_EQ(1, pc.screen.CursorRow());
  EXPECT_EQ(1, pc.screen.CursorColumn());
  EXPECT_FALSE(pc.screen.CursorVisible());

  // Stops the test on a wrong count, since the loop below indexes frames up to wipe.frames - 1.
  ASSERT_EQ(wipe.frames, static_cast<int>(frames.frames.size()));
  if (wipe.afterFrame) {
    for (int k = 1; k <= wipe.frames; ++k)
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
          ASSERT_EQ(wipe.afterFrame(k, r, c), Filled(frames.frames[k - 1], r, c))
              << "effect " << wipe.effect << " frame " << k << " at " << r << "," << c;
  }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, WipeTest, ::testing::ValuesIn(kWipes),
                         [](const auto& test) { return "Effect" + std::to_string(test.param.effect); });

// The blocks of effect 15 in the order they were filled, one per frame.
std::vector<int> BlockOrder(const std::vector<TextScreen>& frames) {
  std::vector<int> order;
  std::set<int> seen;
  for (const TextScreen& frame : frames) {
    int newBlocks = 0;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 10; ++j) {
        // Block 5,10 starts at row 21, column 73 and so ends exactly at row 25, column 80.
        const int top = 5 * i - 4, left = 8 * j - 7;
        int cells = 0;
        for (int r = top; r < top + 5; ++r)
          for (int c = left; c < left + 8; ++c) cells += Filled(frame, r, c);
        EXPECT_TRUE(cells == 0 || cells == 40) << "block " << i << "," << j << " partly filled";
        // A block stays filled in later frames, so only its first appearance is recorded. The key
        // is unique because j is at most 10: block 2,10 becomes 210.
        if (cells == 40 && seen.insert(i * 100 + j).second) {
          order.push_back(i * 100 + j);
          ++newBlocks;
        }
      }
    EXPECT_EQ(1, newBlocks);
  }
  return order;
}

TEST(WipeScreen, RandomBlocksFollowTheClockNotTheGeneratorsPastState) {
  TempDir dir;
  std::vector<std::vector<int>> orders;
  // The runs are stored in order: 0 to 2 use seed 1 and 3 to 5 seed 99, each with seconds 5, 5, 6.
  // Runs 0 and 3 thus differ only in the earlier seed, runs 0 and 2 only in the clock.
  for (unsigned earlierSeed : {1u, 99u}) {
    for (int second : {5, 5, 6}) {
      HeadlessPc machine(dir.Path());
      machine.clock.Set({2026, 3, 4, 11, 30, second, 250});
      machine.pc.random.seed(earlierSeed);
      machine.pc.screen.SetColors(Colour::kYellow, Colour::kBlue);
      FrameRecorder& frames = RecordFrames(machine.pc);
      WipeScreen(machine.pc, 15, "#");
      orders.push_back(BlockOrder(frames.frames));
      ASSERT_EQ(50u, orders.back().size());
    }
  }
  EXPECT_EQ(orders[0], orders[1]);
  EXPECT_EQ(orders[0], orders[3]);
  EXPECT_NE(orders[0], orders[2]);
}

TEST(VideoSegment, MonochromePortMeansB000) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  // 0xB5 differs from 0xB4 in a single bit and still gives 0xB800, so the whole byte decides.
  const std::pair<std::uint8_t, unsigned> cases[] = {{0xB4, 0xB000}, {0xD4, 0xB800}, {0x00, 0xB800}, {0xB5, 0xB800}};
  for (auto [port, segment] : cases) {
    machine.pc.biosCrtPortLow = port;
    EXPECT_EQ(segment, VideoSegment(machine.pc)) << std::hex << int(port);
  }
}

// Letters repeat every 26 cells and attributes every 251, so a pair would recur only after 6526
// cells. All 2000 cells differ, and a misplaced one is noticed.
ScreenImage SamplePicture() {
  ScreenImage image{};
  for (int i = 0; i < 2000; ++i) {
    image[2 * i] = static_cast<std::uint8_t>('A' + i % 26);
    image[2 * i + 1] = static_cast<std::uint8_t>(i % 251);
  }
  return image;
}

// Overwrites bytes 1 to 4 with segment and offset, low byte first: 0x1234 is stored as 0x34, 0x12.
// Byte 0, the mark, stays as encoded.
std::string WithHeader(const ScreenImage& image, std::uint16_t segment, std::uint16_t offset) {
  std::string bytes = EncodeScreenImage(image);
  bytes[1] = static_cast<char>(segment & 0xFF);
  bytes[2] = static_cast<char>(segment >> 8);
  bytes[3] = static_cast<char>(offset & 0xFF);
  bytes[4] = static_cast<char>(offset >> 8);
  return bytes;
}

class ShowScreenImageTest : public ::testing::Test {
 protected:
  // Members are built in this order: machine needs the folder's path, and pc refers into machine.
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  Pc& pc = machine.pc;
  ScreenImage picture = SamplePicture();
};

TEST_F(ShowScreenImageTest, ShowsEveryCellWhateverSegmentAndOffsetItWasSavedFrom) {
  WriteFileBytes(dir / "saved.bin", WithHeader(picture, 0xB800, 0x0000));
  WriteFileBytes(dir / "moved.bin", WithHeader(picture, 0x1234, 0xFFF0) + "trailing bytes");
  for (const char* name : {"saved.bin", "MOVED.BIN"}) {
    // Both files hold the same picture, so without a refill the second pass could succeed on what
    // the first left behind.
    FillScreen(pc.screen);
    ShowScreenImage(pc, name);
    for (int i = 0; i < 2000; ++i) {
      // Cell 85 is row 2, column 6.
      const int r = i / 80 + 1, c = i % 80 + 1;
      ASSERT_EQ((Cell{picture[2 * i], picture[2 * i + 1]}), pc.screen.Get(r, c)) << name << " " << r << "," << c;
    }
  }
}

TEST_F(ShowScreenImageTest, LeavesTheCursorAloneAndTheColoursBlackOnBlack) {
  WriteFileBytes(dir / "main.bin", EncodeScreenImage(picture));
  pc.screen.SetColors(Colour::kYellow, Colour::kBlue);
  pc.screen.Move(17, 42, true);
  ShowScreenImage(pc, "main.bin");
  EXPECT_EQ(17, pc.screen.CursorRow());
  EXPECT_EQ(42, pc.screen.CursorColumn());
  EXPECT_TRUE(pc.screen.CursorVisible());
  EXPECT_EQ(0, pc.screen.Foreground());
  EXPECT_EQ(0, pc.screen.Background());
}

TEST_F(ShowScreenImageTest, OpensLikeBlindsFromTheLeftOfEveryTenColumns) {
  WriteFileBytes(dir / "main.bin", EncodeScreenImage(picture));
  FillScreen(pc.screen);
  FrameRecorder& frames = RecordFrames(pc);
  ShowScreenImage(pc, "main.bin");
  ASSERT_EQ(10u, frames.frames.size());
  for (int k = 0; k < 10; ++k) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const int i = (r - 1) * 80 + c - 1;
        // Here k counts from 0: pass 0 shows columns 1, 11 and so on to 71, and the remaining
        // columns must still hold the marker.
        const Cell shown = (c - 1) % 10 <= k ? Cell{picture[2 * i], picture[2 * i + 1]} : kMarker;
        ASSERT_EQ(shown, frames.frames[k].Get(r, c)) << "pass " << k << " at " << r << "," << c;
      }
  }
}

TEST_F(ShowScreenImageTest, AMissingPictureOrOneWithoutTheMarkEndsTheProgram) {
  std::string unmarked = EncodeScreenImage(picture);
  // Only the first byte changes, so the mark alone is the reason for refusing this picture.
  unmarked[0] = '\xFE';
  WriteFileBytes(dir / "bad.bin", unmarked);
  WriteFileBytes(dir / "empty.bin", "");
  for (const char* name : {"main.bin", "bad.bin", "empty.bin"}) {
    try {
      ShowScreenImage(pc, name);
      // Reached only when nothing was thrown; it records the failure and lets the loop go on to
      // the next name.
      ADD_FAILURE() << name << " was shown";
    } catch (const DosError& error) {
      EXPECT_EQ(name, error.File());
      if (std::string(name) == "main.bin") {
        EXPECT_EQ("File not found", error.Word());
      }
    }
  }
}

}  // namespace
