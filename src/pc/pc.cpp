/*
 * Ties one machine's screens, clock and input devices into the operations a program calls. Output
 * goes to whichever screen graphicsShown selects, and PollKey and ReadMouse present first, so the
 * operator sees the latest state before input is read. Pauses, ticks and seeding read the same
 * clock. The device pointers start out null and, apart from the printer, are used without a check,
 * so they must be set first.
 */
#include "pc/pc.h"

#include <cmath>

Pc::Pc() : Pc(std::filesystem::current_path()) {}

Pc::Pc(const std::filesystem::path& directory) : disk(directory) {
  screen.TellChangesTo(&changes);
  graphics.TellChangesTo(&changes);
}

void Present(Pc& pc) {
  if (pc.graphicsShown) {
    pc.display->PresentGraphics(pc.graphics);
  } else {
    pc.display->Present(pc.screen);
  }
}

void AnimationFrame(Pc& pc) {
  if (pc.graphicsShown) {
    pc.display->PresentGraphics(pc.graphics);
  } else {
    pc.display->AnimationFrame(pc.screen);
  }
}

// The switch is noted by the screen change that follows it.
void SetGraphicsMode(Pc& pc) {
  pc.graphicsShown = true;
  pc.graphics.Clear();
}

void SetTextMode(Pc& pc, int rows) {
  pc.graphicsShown = false;
  pc.screen.SetMode(rows);
}

void Beep(Pc& pc) { pc.display->Beep(); }

Key PollKey(Pc& pc, std::chrono::milliseconds longest) {
  Present(pc);
  Key key = pc.keyboard->Poll();
  if (key.empty()) {
    // A print job ends at the first poll that finds no key, before a sleep that may last until
    // input.
    if (pc.printer) pc.printer->EndJob();
    pc.keyboard->AwaitInput(longest);
  }
  // Still empty when a key ended the sleep; the next poll fetches it.
  return key;
}

Key WaitKey(Pc& pc) {
  for (;;) {
    Key key = PollKey(pc);
    if (!key.empty()) return key;
  }
}

MouseState ReadMouse(Pc& pc) {
  Present(pc);
  return pc.mouse->Read();
}

double SecondsSinceMidnight(const DateTime& time) {
  return time.hour * 3600.0 + time.minute * 60.0 + time.second + time.millisecond / 1000.0;
}

namespace {
// Whole days and seconds, so a pause can run across midnight.
double AbsoluteSeconds(const DateTime& t) {
  // Days from a fixed epoch (civil-from-days inverse).
  int y = t.year, m = t.month;
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Years start in March here, which puts the leap day last: 1 March gives 0, 29 February gives
  // 337 + 28 = 365.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double days = era * 146097.0 + doe;
  return days * 86400.0 + SecondsSinceMidnight(t);
}
}  // namespace

void PauseSeconds(Pc& pc, double seconds, bool keyEnds) {
  const double end = AbsoluteSeconds(pc.clock->Now()) + seconds;
  for (;;) {
    const double left = end - AbsoluteSeconds(pc.clock->Now());
    if (left <= 0) return;
    // Rounded up: 0.4 ms left would otherwise become a wait of 0 and the loop would spin.
    const auto wait = std::chrono::milliseconds(static_cast<long long>(std::ceil(left * 1000.0)));
    if (keyEnds) {
      if (!PollKey(pc, wait).empty()) return;
    } else {
      // Keys typed meanwhile stay for whoever reads next.
      Present(pc);
      pc.clock->Sleep(wait);
    }
  }
}

namespace {
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
}

std::uint32_t BiosTicks(Pc& pc) {
  return static_cast<std::uint32_t>(SecondsSinceMidnight(pc.clock->Now()) * kTicksPerSecond);
}

std::chrono::milliseconds UntilNextTick(Pc& pc) {
  const double ticks = SecondsSinceMidnight(pc.clock->Now()) * kTicksPerSecond;
  // At 100.25 ticks, 0.75 of a tick is left, about 41.2 ms, which is returned as 42 so that the
  // sleeper does not wake too early.
  const double seconds = (std::floor(ticks) + 1.0 - ticks) / kTicksPerSecond;
  return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000.0)));
}

void Randomize(Pc& pc) {
  const DateTime now = pc.clock->Now();
  pc.random.seed(static_cast<std::uint32_t>(SecondsSinceMidnight(now) * 1000.0));
}

// The generator yields at most 4294967295, so the quotient stays below 1.
double RandomUnit(Pc& pc) { return pc.random() / 4294967296.0; }
