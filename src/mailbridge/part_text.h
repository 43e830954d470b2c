#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "mailbridge/flowed_text.h"
#include "mailbridge/html_to_text.h"
#include "mailbridge/line_splitter.h"
#include "mailbridge/mime_message.h"

// The lines of a part as they are filed: a form line that a mailer wrapped
// is joined again and takes PC escapes (pc_form_line.h); the other lines
// pass as they are.
// In HTML every blank in a form line was a line break of the source (a
// browser's form has none of its own), and goes.
class FormLines {
 public:
  FormLines(bool html, LineSink line) : html_(html), line_(std::move(line)) {}
  void Take(std::string_view line);
  void Finish();
  // True once a line carried a submission marker.
  bool SawSubmission() const { return sawSubmission_; }

 private:
  void Flush();

  bool html_;
  LineSink line_;
  std::string pending_;  // a form line that may go on in the next line
  std::size_t lastPiece_ = 0;
  bool sawSubmission_ = false;
};

// The decoded content of a part, fed in pieces, to its filed lines; an HTML
// part gives its text, a flowed one its paragraphs.
class PartText {
 public:
  PartText(TextKind kind, LineSink line);
  void Feed(std::string_view decoded);
  void Finish();
  bool SawSubmission() const { return form_.SawSubmission(); }

 private:
  bool html_;
  HtmlToText htmlToText_;
  std::string text_;
  FormLines form_;
  std::optional<FlowedLines> flowed_;
  LineSplitter lines_;
};
