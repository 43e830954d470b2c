#include "mailbridge/flowed_text.h"

#include <algorithm>

#include "data/submission_markers.h"
#include "mailbridge/pc_form_line.h"

namespace {
constexpr std::size_t kLongestMarker = kSubscriptionMarker.size();

bool HoldsMarker(std::string_view text) {
  return FirstMarker(text) != std::string_view::npos;
}

// The end of `text` in which a marker that reaches into `next` would start.
std::string_view Tail(std::string_view text, std::size_t next) {
  const std::size_t keep = std::min(text.size(), next + kLongestMarker - 1);
  return text.substr(text.size() - keep);
}
}  // namespace

void FlowedLines::Take(std::string_view line) {
  const std::size_t depth = std::min(line.find_first_not_of('>'), line.size());
  std::string_view content = line.substr(depth);
  if (content.starts_with(' ')) content.remove_prefix(1);
  const bool flowed = content.ends_with(' ') && content != "-- ";
  if (open_ && depth != depth_) Flush();
  if (!open_) {
    // The quote marks stay in front of the paragraph, as a reader shows it.
    paragraph_.assign(line.substr(0, depth));
    if (depth > 0) paragraph_ += ' ';
    depth_ = depth;
    marked_ = false;
  } else {
    paragraph_.pop_back();
    // A marker cut at this break is a form line's too.
    const std::string_view tail = Tail(paragraph_, 0);
    const bool markerCut =
        FirstMarker(std::string(tail) + std::string(content.substr(0, kLongestMarker - 1))) < tail.size();
    if (!deleteSpace_ && !marked_ && !markerCut) paragraph_ += ' ';
  }
  if (paragraph_.size() + content.size() > kLongestLine) Flush();
  paragraph_ += content;
  marked_ = marked_ || HoldsMarker(Tail(paragraph_, content.size()));
  open_ = flowed;
  if (!open_) Flush();
}

void FlowedLines::Flush() {
  line_(paragraph_);
  paragraph_.clear();
  open_ = false;
  marked_ = false;
}

void FlowedLines::Finish() {
  if (open_) Flush();
}
