#pragma once
#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "pc/devices.h"
#include "terminal/frame_writer.h"
#include "terminal/job_control.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_restore.h"

struct screen;  // ncurses

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// The terminal itself: set-up and hand-back through ncursesw, what kind of
// terminal it is, its size, writing bytes, and reading keys and mouse
// events. The Pc's keyboard, mouse, display and shell all work through one
// of these. Input is read by the program's own thread only; the kind, the
// size, Write and the repaint and view marks may be used from the display's
// presenting thread as well, which never calls ncurses.
class TerminalDevice {
 public:
  TerminalDevice();
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  const TerminalKind& Kind() const { return kind_; }
  bool XtermLike() const { return xtermLike_; }
  const std::string& TermName() const { return termName_; }
  // The pixel size of one cell, or 0 by 0 when the terminal does not say.
  std::pair<int, int> CellPixels() const;
  // Asks for the primary device attributes and returns the reply, empty
  // when none came in time. Keys typed meanwhile stay queued.
  std::string AskDeviceAttributes(std::chrono::milliseconds timeout);
  // The window's size as the kernel has it now, so that a resize is seen
  // before the program has read its signal.
  TerminalSize Size() const;
  std::chrono::milliseconds Monotonic() const;

  // Whole, never mixed with another thread's bytes; nothing while another
  // program has the terminal or after Close.
  void Write(const std::string& bytes);

  // Reads whatever the terminal has sent, without waiting.
  void ReadInput();
  // Sleeps until input arrives, the terminal is resized or `timeout` has
  // passed (kUntilInput: no limit), then reads it. A key sequence in
  // progress shortens the wait to its end.
  void WaitForInput(std::chrono::milliseconds timeout);
  // Something read is still to be taken: a key, a mouse change, a wheel
  // notch, a resize.
  bool InputWaiting() const {
    return decoder_.HasKey() || mouseChanged_ || wheel_ != 0 || scrollLines_ != 0 || scrollPages_ != 0 ||
           scrollEnds_ != 0 || repaint_;
  }
  // The next key for the program. While the screen is taller than the
  // terminal, the view keys (ViewMoveForKey) move the view instead; Ctrl-L
  // draws the whole screen again, wherever the program waits.
  Key TakeKey();
  // Keys handed to the program so far.
  unsigned KeysTaken() const { return keysTaken_; }
  // Mouse reports are asked for only once the program uses the mouse.
  void EnableMouse();
  // Buttons held now or clicked since the last read; position in screen
  // coordinates.
  MouseState TakeMouse();
  // Rows the operator asked the view to move since the last call, negative
  // towards the top: a wheel notch three, a row key one, a page key
  // `pageRows`, Shift+Home or Shift+End more than any screen has.
  int TakeViewScroll(int pageRows);
  // True once after the terminal changed its size or lost its contents.
  bool TakeRepaint() { return repaint_.exchange(false); }
  bool RepaintPending() const { return repaint_; }
  // Called, from any thread, when the terminal lost its contents while the
  // program may not be presenting (it came back from a stop); empty: none.
  void OnRepaint(std::function<void()> listener);

  // Which screen row the terminal's top row shows, for mouse positions.
  void SetView(int top, int screenRows) {
    viewTop_ = top;
    screenRows_ = screenRows;
  }

  // Hands the terminal over to another program and takes it back.
  void Suspend();
  void Resume();

  // Gives the terminal back as it was found; safe to call twice.
  void Close();

 private:
  void EnterProgramModes();
  std::string ProgramModeBytes() const;
  // Ctrl-L: the modes set again and the whole screen sent.
  void Redraw();
  void TellRepaint();
  // Job control's steps, on its own thread.
  void LeaveForStop();
  void ComeBack();
  std::string LeaveModesBytes() const;
  std::string LeaveScreenBytes() const;
  // Write with outputMutex_ held.
  void Send(const std::string& bytes);
  void OnMouse(const MouseEvent& event);
  void CheckSize();
  KeyDecoderSettings DecoderSettings() const;
  // Runs ncurses output (which goes through output_) between our frames.
  template <typename Action>
  void WithOutput(Action&& action) {
    std::lock_guard lock(outputMutex_);
    std::fflush(output_);
    action();
    std::fflush(output_);
  }

  screen* screen_ = nullptr;
  FILE* output_ = nullptr;
  termios original_{};
  termios programModes_{};
  TerminalKind kind_;
  std::string termName_;
  bool xtermLike_ = true;
  TerminalSize size_;  // as last looked at, so that a resize is seen
  KeyDecoder decoder_;
  bool mouseReports_ = false;  // the terminal has them
  bool mouseOn_ = false;
  // GNU screen holds back a lone ESC while it looks out for mouse reports,
  // until the next byte comes; a status request answered by the terminal
  // outside sends that byte.
  bool gnuScreen_ = false;
  bool escapeAsked_ = false;
  std::chrono::milliseconds lastNudge_{0};
  MouseState mouse_;
  int held_ = 0;
  int clicked_ = 0;
  bool mouseChanged_ = false;
  int wheel_ = 0;
  int scrollLines_ = 0;
  int scrollPages_ = 0;
  int scrollEnds_ = 0;  // -1 to the top, 1 to the bottom
  unsigned keysTaken_ = 0;
  std::string enterCharacterSets_;
  std::atomic<bool> repaint_ = true;
  std::atomic<int> viewTop_ = 1;
  std::atomic<int> screenRows_ = 25;
  std::mutex outputMutex_;
  bool writing_ = true;   // false while another program has the terminal
  bool stopped_ = false;  // the terminal was handed back for a stop
  std::mutex listenerMutex_;
  std::function<void()> repaintListener_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastRead_{};
  std::unique_ptr<TerminalGuard> guard_;
  std::unique_ptr<JobControl> jobControl_;
};
