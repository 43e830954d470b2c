/*
 * Turns the decoded bytes of a part into filed lines. PartText sends them, through HtmlText for an
 * HTML part, to LineSplitter, whose lines go on to FormLines and from there to the caller's sink.
 * The stages hold back what is unfinished, so Finish must follow the last Feed, and it ends the
 * splitter before the form lines.
 */
#include "mailbridge/part_text.h"

#include "mailbridge/pc_form_line.h"

void LineSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    // The CR may have been the last byte of the piece before; an LF that comes now belongs to the
    // same line end.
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

void FormLines::Take(std::string_view line) {
  if (!pending_.empty()) {
    // Only the piece added last is compared with the new line, not the whole joined line.
    const std::string_view last = std::string_view(pending_).substr(pending_.size() - lastPiece_);
    if (ContinuesFormLine(last, line) && pending_.size() + line.size() <= kLongestLine) {
      pending_ += line;
      lastPiece_ = line.size();
      return;
    }
    Flush();
  }
  if (CarriesSubmission(line)) {
    sawSubmission_ = true;
    pending_ = line;
    lastPiece_ = line.size();
  } else {
    line_(line);
  }
}

void FormLines::Flush() {
  line_(PcFormLine(pending_));
  pending_.clear();
}

void FormLines::Finish() {
  if (!pending_.empty()) Flush();
}

// The lambda keeps `this`, so a PartText has to stay where it was made; a copy would send its
// lines to the first object.
PartText::PartText(bool html, LineSink line)
    : html_(html), form_(std::move(line)), lines_([this](std::string_view text) { form_.Take(text); }) {}

void PartText::Feed(std::string_view decoded) {
  if (!html_) {
    lines_.Feed(decoded);
    return;
  }
  text_.clear();
  htmlText_.Feed(decoded, text_);
  lines_.Feed(text_);
}

void PartText::Finish() {
  lines_.Finish();
  form_.Finish();
}
