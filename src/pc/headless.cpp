/*
 * Runs the program without real devices: time moves only when it is told to, and input comes from
 * queues filled beforehand. HeadlessPc puts the scripted parts into a Pc. Waiting for a key
 * advances the shared clock instead of blocking, and polling an empty queue too often throws.
 */
#include "pc/headless.h"

namespace {
// Days in a month of the virtual calendar.
int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}
}  // namespace

DateTime HeadlessClock::Now() {
  DateTime t = start_;
  // The elapsed time is carried up unit by unit: 23:59:59.500 plus 1000 ms leaves 500 ms and
  // carries through to hour 24, which becomes hour 0 and one day more.
  long long ms = t.millisecond + elapsedMs_;
  t.millisecond = static_cast<int>(ms % 1000);
  long long seconds = t.second + ms / 1000;
  t.second = static_cast<int>(seconds % 60);
  long long minutes = t.minute + seconds / 60;
  t.minute = static_cast<int>(minutes % 60);
  long long hours = t.hour + minutes / 60;
  t.hour = static_cast<int>(hours % 24);
  long long days = hours / 24;
  while (days-- > 0) {
    if (++t.day > DaysIn(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

Key HeadlessKeyboard::Poll() {
  if (keys_.empty()) {
    // With a patience of 20000 the 20001st empty poll in a row throws. A queued empty key takes
    // the other path and starts the count afresh.
    if (++emptyPolls_ > patience) throw ScriptExhausted();
    return {};
  }
  emptyPolls_ = 0;
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void HeadlessKeyboard::AwaitInput(std::chrono::milliseconds longest) {
  // A queued empty key stands for a poll that finds nothing.
  if (!keys_.empty() && !keys_.front().empty()) return;
  clock_.Advance(longest == kUntilInput ? std::chrono::milliseconds(10) : longest);
}

MouseState HeadlessMouse::Read() {
  if (states_.empty()) {
    last_.buttons = 0;
    return last_;
  }
  last_ = states_.front();
  states_.pop_front();
  return last_;
}

// The references point to objects that pc owns, so its parts must not be replaced later. Members
// are built in declaration order, so the clock exists before the keyboard takes it.
HeadlessPc::HeadlessPc(const std::filesystem::path& directory)
    : pc(directory),
      clock(*static_cast<HeadlessClock*>((pc.clock = std::make_unique<HeadlessClock>()).get())),
      keyboard(*static_cast<HeadlessKeyboard*>((pc.keyboard = std::make_unique<HeadlessKeyboard>(clock)).get())),
      mouse(*static_cast<HeadlessMouse*>((pc.mouse = std::make_unique<HeadlessMouse>()).get())),
      printer(*static_cast<RecordingPrinter*>((pc.printer = std::make_unique<RecordingPrinter>()).get())),
      shell(*static_cast<RecordingShell*>((pc.shell = std::make_unique<RecordingShell>()).get())),
      display(*static_cast<NullDisplay*>((pc.display = std::make_unique<NullDisplay>()).get())) {}

void HeadlessPc::Type(std::string_view text) {
  for (char ch : text) keyboard.Queue(Key(1, ch));
}

void HeadlessPc::Press(int scanCode) { keyboard.Queue(ExtendedKey(scanCode)); }
