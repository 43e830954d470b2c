/*
 * Turns the decoded content of a mail part into lines for a sink, joining form lines that were
 * wrapped on the way. Text passes from the HTML converter, if any, to the line splitter, then
 * through the flowed-text joiner, if any, to FormLines. Finish empties these stages in the same
 * order, since each may hand a last line to the next.
 */
#include "mailbridge/part_text.h"

#include <algorithm>

#include "mailbridge/pc_form_line.h"

void FormLines::Take(std::string_view line) {
  if (!pending_.empty()) {
    // Only the last physical line is tested for length, not the joined text, which would soon pass
    // any minimum.
    const std::string_view last = std::string_view(pending_).substr(pending_.size() - lastPiece_);
    if (ContinuesFormLine(last, line) && pending_.size() + line.size() <= kLongestLine) {
      // Blanks at the break are the mailer's: a form line holds none of its own.
      pending_.erase(pending_.find_last_not_of(' ') + 1);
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
  if (html_) {
    // A marker is sure to be found: pending_ begins with a line that passed CarriesSubmission.
    const std::size_t form = FirstMarker(pending_);
    pending_.erase(std::remove(pending_.begin() + static_cast<std::ptrdiff_t>(form), pending_.end(), ' '),
                   pending_.end());
  }
  line_(PcFormLine(pending_));
  pending_.clear();
}

void FormLines::Finish() {
  if (!pending_.empty()) Flush();
}

// The lambdas hold `this`, so the object must stay where it was built.
PartText::PartText(TextKind kind, LineSink line)
    : html_(kind == TextKind::kHtml), form_(html_, std::move(line)), lines_([this](std::string_view text) {
        if (flowed_) {
          flowed_->Take(text);
        } else {
          form_.Take(text);
        }
      }) {
  if (kind == TextKind::kFlowed || kind == TextKind::kFlowedDeleteSpace) {
    flowed_.emplace(kind == TextKind::kFlowedDeleteSpace,
                    [this](std::string_view paragraph) { form_.Take(paragraph); });
  }
}

void PartText::Feed(std::string_view decoded) {
  if (!html_) {
    lines_.Feed(decoded);
    return;
  }
  text_.clear();
  htmlToText_.Feed(decoded, text_);
  lines_.Feed(text_);
}

void PartText::Finish() {
  lines_.Finish();
  if (flowed_) flowed_->Finish();
  form_.Finish();
}
