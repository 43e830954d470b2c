#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "mailbridge/html_text.h"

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

// The lines of a part as they are filed: a form line that a mailer wrapped
// is joined again and takes PC escapes (pc_form_line.h); the other lines
// pass as they are.
class FormLines {
 public:
  explicit FormLines(LineSink line) : line_(std::move(line)) {}
  void Take(std::string_view line);
  void Finish();
  // True once a line carried a submission marker.
  bool SawSubmission() const { return sawSubmission_; }

 private:
  void Flush();

  LineSink line_;
  std::string pending_;  // a form line that may go on in the next line
  std::size_t lastPiece_ = 0;
  bool sawSubmission_ = false;
};

// The decoded content of a part, fed in pieces, to its filed lines; an HTML
// part gives its text.
class PartText {
 public:
  PartText(bool html, LineSink line);
  void Feed(std::string_view decoded);
  void Finish();
  bool SawSubmission() const { return form_.SawSubmission(); }

 private:
  bool html_;
  HtmlText htmlText_;
  std::string text_;
  FormLines form_;
  LineSplitter lines_;
};
