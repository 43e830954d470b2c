#include "pc/screen_changes.h"

#include <gtest/gtest.h>

#include <thread>

#include "pc/pc.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// Every operation that changes what a monitor shows is noted, on both
// screens of a Pc and for the switch between them; reading is not.
TEST(ScreenChanges, EveryChangeOfEitherScreenIsNoted) {
  Pc pc;
  const struct {
    const char* name;
    void (*change)(Pc&);
  } cases[] = {
      {"Write", [](Pc& p) { p.screen.Write("x"); }},
      {"WriteLine", [](Pc& p) { p.screen.WriteLine("x"); }},
      {"Put",
       [](Pc& p) {
         p.screen.Put(3, 4, Cell{'y', 0x1E});
       }},
      {"Poke", [](Pc& p) { p.screen.Poke(10, 'z'); }},
      {"Clear", [](Pc& p) { p.screen.Clear(); }},
      {"Move", [](Pc& p) { p.screen.Move(5, 6); }},
      {"ShowCursor", [](Pc& p) { p.screen.ShowCursor(false); }},
      {"SetCursorShape", [](Pc& p) { p.screen.SetCursorShape(4, 7); }},
      {"SetMode", [](Pc& p) { p.screen.SetMode(50); }},
      {"SetGraphicsMode", [](Pc& p) { SetGraphicsMode(p); }},
      {"SetPixel", [](Pc& p) { p.graphics.SetPixel(1, 1, Colour::kRed); }},
      {"Line", [](Pc& p) { p.graphics.Line(0, 0, 9, 9, Colour::kGreen); }},
      {"FloodFill", [](Pc& p) { p.graphics.FloodFill(100, 100, Colour::kCyan, Colour::kGreen); }},
      {"WriteCell", [](Pc& p) { p.graphics.WriteCell(2, 2, "A", Colour::kWhite); }},
      {"SetTextMode", [](Pc& p) { SetTextMode(p, 25); }},
  };
  for (const auto& c : cases) {
    const auto before = pc.changes.Count();
    c.change(pc);
    EXPECT_GT(pc.changes.Count(), before) << c.name;
  }
  const auto before = pc.changes.Count();
  (void)pc.screen.Get(1, 1);
  (void)pc.screen.LockedCopy();
  (void)pc.graphics.Pixel(1, 1);
  (void)pc.graphics.LockedCopy();
  EXPECT_EQ(pc.changes.Count(), before);
}

// A copy of a screen is a screen of its own: its changes tell no one.
TEST(ScreenChanges, CopiesAreNotWatched) {
  Pc pc;
  pc.screen.Write("abc");
  TextScreen copy = pc.screen.LockedCopy();
  GraphicsScreen picture = pc.graphics.LockedCopy();
  EXPECT_EQ(copy.RowText(1).substr(0, 3), "abc");
  const auto before = pc.changes.Count();
  copy.Write("d");
  picture.SetPixel(0, 0, Colour::kBlue);
  EXPECT_EQ(pc.changes.Count(), before);
}

TEST(ScreenChanges, WaitEndsAtTheDeadlineWhenNothingChanges) {
  ScreenChanges changes;
  const auto start = Steady::now();
  EXPECT_FALSE(changes.WaitPast(changes.Count(), start + 30ms));
  EXPECT_GE(Steady::now() - start, 30ms);
  // A count already past is no reason to sleep.
  changes.Note();
  EXPECT_TRUE(changes.WaitPast(0, ScreenChanges::TimePoint::max()));
}

// A presenter asleep without a deadline is woken by a write on another
// thread, and copies taken meanwhile are whole: each copied row holds one
// letter only, never a mixture of two writes.
TEST(ScreenChanges, AWriteWakesTheSleeperAndCopiesAreWhole) {
  Pc pc;
  const auto seen = pc.changes.Count();
  std::thread writer([&] {
    std::this_thread::sleep_for(20ms);
    for (int i = 0; i < 2000; ++i) pc.screen.WriteAt(1, 1, std::string(80, static_cast<char>('a' + i % 26)));
  });
  EXPECT_TRUE(pc.changes.WaitPast(seen, ScreenChanges::TimePoint::max()));
  for (int i = 0; i < 200; ++i) {
    const std::string row = pc.screen.LockedCopy().RowText(1);
    EXPECT_EQ(row, std::string(80, row[0]));
  }
  writer.join();
}

}  // namespace
