#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>

#include "pc/devices.h"
#include "pc/disk.h"
#include "pc/graphics_screen.h"
#include "pc/installation.h"
#include "pc/screen_changes.h"
#include "pc/text_screen.h"

// The machine every operation runs on. Two Pc objects never share state.
struct Pc {
  Pc();
  // A machine whose current directory is `directory`.
  explicit Pc(const std::filesystem::path& directory);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // Every change of what the monitor shows is noted here, for a display
  // that presents from a thread of its own.
  ScreenChanges changes;
  TextScreen screen;
  GraphicsScreen graphics;
  // Which of the two screens the monitor shows; the text screen keeps its
  // cells while the graphics screen is on.
  std::atomic<bool> graphicsShown = false;
  Disk disk;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Mouse> mouse;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<Display> display;
  // Where the program's own default files lie; none on a test machine.
  Installation installation;
  // Low byte of the display controller's port in the BIOS data area
  // (B4h on a monochrome adapter).
  std::uint8_t biosCrtPortLow = 0xD4;
  std::mt19937 random{0};
};

// Presents the screen, then reads a key. When none is waiting it sleeps
// until the keyboard or the mouse has something or `longest` has passed,
// and returns empty: the program's endless poll loops cost nothing while
// the operator thinks, and a loop that watches the clock passes how long
// it may sleep.
Key PollKey(Pc& pc, std::chrono::milliseconds longest = kUntilInput);
// How long until the BIOS tick count next grows.
std::chrono::milliseconds UntilNextTick(Pc& pc);
// Waits until a key arrives and returns it.
Key WaitKey(Pc& pc);
// Presents the screen and reads the mouse.
MouseState ReadMouse(Pc& pc);
// Pauses whole seconds; a key (consumed) ends the pause early when keyEnds.
void PauseSeconds(Pc& pc, double seconds, bool keyEnds = true);
// The BIOS timer count: 18.2 ticks a second since midnight.
std::uint32_t BiosTicks(Pc& pc);
// Reseeds the random generator from the time of day.
void Randomize(Pc& pc);
// A random number in [0, 1).
double RandomUnit(Pc& pc);
void Present(Pc& pc);
// Switches to the graphics screen, cleared, as the mode set does.
void SetGraphicsMode(Pc& pc);
// Switches back to the text screen in a mode of 25, 43 or 50 rows.
void SetTextMode(Pc& pc, int rows);
void AnimationFrame(Pc& pc);
// Sounds the bell, as for a key that is refused.
void Beep(Pc& pc);
// Seconds since midnight, with fractions.
double SecondsSinceMidnight(const DateTime& time);
