#pragma once
// Runs the shell on a headless machine with the shipped main picture and
// recording stand-ins for the operations, so that tests see which operation
// a key script reaches and in what state of the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/record_file.h"
#include "pc/headless.h"
#include "shell/shell_operations.h"
#include "shell/start_up.h"
#include "support/records.h"
#include "support/test_support.h"
#include "ui/screen_image.h"
#include "ui/screen_picture_source.h"

inline ScreenImage ShippedPicture(const std::string& name) {
  return ParsePictureSource(ReadFileBytes(std::filesystem::path(TOLVERA_SOURCE_DIR) / "assets" / (name + ".txt")));
}

// Counts how often a text appears on the presented screen (each time it
// comes into view counts once).
class TextWatcher : public Display {
 public:
  explicit TextWatcher(std::vector<std::string> texts) : texts_(std::move(texts)), visible_(texts_.size()), count_(texts_.size()) {}
  void Present(const TextScreen& screen) override { Look(screen); }
  void AnimationFrame(const TextScreen& screen) override { Look(screen); }
  int Appearances(const std::string& text) const {
    for (std::size_t i = 0; i < texts_.size(); ++i)
      if (texts_[i] == text) return count_[i];
    return -1;
  }

 private:
  void Look(const TextScreen& screen) {
    const std::string all = ScreenText(screen);
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const bool now = all.find(texts_[i]) != std::string::npos;
      if (now && !visible_[i]) ++count_[i];
      visible_[i] = now;
    }
  }
  std::vector<std::string> texts_;
  std::vector<bool> visible_;
  std::vector<int> count_;
};

struct OperationCall {
  std::string name;
  int foreground, background;
  bool screenBlank;  // every cell a blank when the operation started
};

inline const char* const kOperationNames[] = {
    "EditCategories",   "EditSettings",          "MakeInputForm",       "MakeClassifiedPages",
    "RunMaintenance",   "ScanMailFolder",        "ImportSubmissions",
    "SendNewAds",       "BrowseCustomers",       "EditCustomerByNumber", "SearchCustomers",
    "BrowseUnvalidatedCustomers", "BrowseSubscribers", "SearchSubscribers", "ShowMonthlyPieChart",
    "ShowCategoryBarChart",
};

enum class Ending { kQuit, kScriptRanOut };

class ShellRun {
 public:
  ShellRun() {
    WriteFileBytes(dir / "main.bin", EncodeScreenImage(ShippedPicture("main")));
    operations = DefaultOperations();
    for (int i = 0; i < static_cast<int>(Operation::kOnlineManual); ++i) {
      operations[i] = [this, i](Pc& running) {
        bool blank = true;
        for (int r = 1; r <= 25; ++r) blank = blank && running.screen.RowText(r) == std::string(80, ' ');
        calls.push_back({kOperationNames[i], running.screen.Foreground(), running.screen.Background(), blank});
        // Operations leave any screen behind.
        running.screen.SetColors(Colour::kYellow, Colour::kGreen);
        running.screen.Move(12, 30);
        running.screen.Write("left behind");
      };
    }
  }

  void Settings(char useMouse, char onlineHelp) {
    RecordFile file(pc.disk, kConfigFile, ConfigRecord::kLength);
    file.Write(1, Config({{ConfigRecord::UseMouse, std::string(1, useMouse)},
                          {ConfigRecord::OnlineHelp, std::string(1, onlineHelp)}}));
    file.Close();
  }

  // The key that opens a menu, then empty polls for the pause before it
  // opens (a key in the pause would be lost).
  void Open(char letter) {
    machine.Type(std::string(1, letter));
    WaitOutPause();
  }
  void WaitOutPause() {
    for (int i = 0; i < 60; ++i) machine.keyboard.Queue("");
  }
  void Keys(std::initializer_list<int> scanCodes) {
    for (int code : scanCodes) machine.Press(code);
  }
  void Enter() { machine.Type("\r"); }
  // Configure, Up to its last entry, Quit Program.
  void Quit() {
    Open('C');
    Keys({scan::kUp});
    Enter();
  }
  void Click(int column, int row, int buttons = 1) { machine.mouse.Queue({buttons, column, row}); }
  void NoClick() { machine.mouse.Queue({0, 1, 1}); }

  TextWatcher& Watch(std::vector<std::string> texts) {
    auto watcher = std::make_unique<TextWatcher>(std::move(texts));
    TextWatcher& ref = *watcher;
    pc.display = std::move(watcher);
    return ref;
  }

  Ending Run() {
    try {
      StartUp(pc, operations);
    } catch (const ProgramExit&) {
      return Ending::kQuit;
    } catch (const ScriptExhausted&) {
      return Ending::kScriptRanOut;
    }
  }

  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
  }

  TempDir dir;
  HeadlessPc machine{dir.Path()};
  Pc& pc = machine.pc;
  OperationTable operations;
  std::vector<OperationCall> calls;
};
