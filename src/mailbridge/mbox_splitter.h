#pragma once
#include <functional>
#include <string>
#include <string_view>

// Splits an mbox, fed in pieces of any size, into its messages: each starts
// at a "From " line that follows an empty line (or starts the file); that
// line and the empty line before it are not the message's, and ">From " is
// unquoted.
class MboxSplitter {
 public:
  MboxSplitter(std::function<void(std::string_view bytes)> bytes, std::function<void()> messageEnd)
      : bytes_(std::move(bytes)), messageEnd_(std::move(messageEnd)) {}
  void Feed(std::string_view bytes);
  void Finish();

 private:
  void Line(std::string_view line);

  std::function<void(std::string_view)> bytes_;
  std::function<void()> messageEnd_;
  std::string line_;
  std::string heldEmptyLine_;
  bool inMessage_ = false;
  bool afterEmpty_ = true;
};
