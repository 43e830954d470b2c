#include "mailbridge/mbox_splitter.h"

#include "mailbridge/line_splitter.h"

void MboxSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    line_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    // A line without its end yet waits, unless it grew too long to be an
    // envelope or an empty line.
    if (end != std::string_view::npos || line_.size() >= kLongestLine) {
      Line(line_);
      line_.clear();
    }
  }
}

void MboxSplitter::Finish() {
  if (!line_.empty()) Line(line_);
  line_.clear();
  if (inMessage_) messageEnd_();
  inMessage_ = false;
}

void MboxSplitter::Line(std::string_view line) {
  const bool empty = line == "\n" || line == "\r\n";
  const bool envelope = afterEmpty_ && line.starts_with("From ");
  afterEmpty_ = empty;
  if (envelope) {
    // The empty line before the envelope separates; it is not the message's.
    heldEmptyLine_.clear();
    if (inMessage_) messageEnd_();
    inMessage_ = true;
    return;
  }
  if (!inMessage_) return;
  if (!heldEmptyLine_.empty()) {
    bytes_(heldEmptyLine_);
    heldEmptyLine_.clear();
  }
  if (empty) {
    heldEmptyLine_ = line;
    return;
  }
  const std::size_t quotes = line.find_first_not_of('>');
  if (quotes != 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with("From "))
    line.remove_prefix(1);
  bytes_(line);
}
