#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

using LineSink = std::function<void(std::string_view line)>;

// Lines end at CR LF, LF or CR. A line longer than this is cut into lines of
// this length, so that what is held stays small whatever the message.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// Splits bytes, fed in pieces of any size, into lines.
class LineSplitter {
 public:
  explicit LineSplitter(LineSink line) : line_(std::move(line)) {}
  void Feed(std::string_view bytes);
  // The last line, when it has no line end.
  void Finish();

 private:
  LineSink line_;
  std::string current_;
  bool afterCr_ = false;
};
