#pragma once
#include <filesystem>

#include "pc/devices.h"

// Prints through the system spooler (lp) when there is one; otherwise, or
// when the spooler refuses the job, the text is appended to a file, so no
// print-out is lost. Either way the PC's characters become UTF-8. What is
// sent is collected into one job up to its form feed (or until the job is
// ended), so a page never costs the spooler a second, blank sheet.
class SpoolerPrinter : public Printer {
 public:
  explicit SpoolerPrinter(std::filesystem::path fallbackFile) : fallbackFile_(std::move(fallbackFile)) {}
  ~SpoolerPrinter() override;
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;
  void Send(const std::string& bytes) override;
  void EndJob() override;

 private:
  void Print(const std::string& job);

  std::filesystem::path fallbackFile_;
  std::string job_;
};

// Feeds `text` to the program's standard input, its output discarded;
// true when it took the text and ended with status 0.
bool PipeToProgram(const std::filesystem::path& program, const std::string& text);
