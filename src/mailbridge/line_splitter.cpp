/*
 * Collects bytes in current_ until a line end or the length limit, then hands the sink a view that
 * holds only during the call, as the buffer is cleared right after.
 */
#include "mailbridge/line_splitter.h"

#include <algorithm>

void LineSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    if (afterCr_) {
      afterCr_ = false;
      if (bytes.front() == '\n') {
        bytes.remove_prefix(1);
        continue;
      }
    }
    const std::size_t room = kLongestLine - current_.size();
    const std::size_t end = bytes.substr(0, room).find_first_of("\r\n");
    if (end == std::string_view::npos) {
      const std::size_t taken = std::min(room, bytes.size());
      current_.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      if (current_.size() == kLongestLine) {
        line_(current_);
        current_.clear();
      }
      continue;
    }
    current_.append(bytes.substr(0, end));
    // A CR ends the line at once; an LF after it is dropped, even when it opens the next piece.
    afterCr_ = bytes[end] == '\r';
    bytes.remove_prefix(end + 1);
    line_(current_);
    current_.clear();
  }
}

void LineSplitter::Finish() {
  if (!current_.empty()) line_(current_);
  current_.clear();
  afterCr_ = false;
}
