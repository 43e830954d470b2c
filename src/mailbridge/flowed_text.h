#pragma once
#include <string>
#include <string_view>

#include "mailbridge/line_splitter.h"

// Text sent as format=flowed (RFC 3676) made into its paragraphs again: a
// line that ends in a blank goes on in the next line of the same quote
// depth, a space put in front by the sender ("space-stuffing") is taken off,
// and with delsp=yes the blank before a break is the sender's and goes too.
// A form-encoded form line never holds a blank of its own, so in a line that
// carries a submission marker every such blank goes, delsp or not: a percent
// escape cut at the break comes whole again. "-- " (a signature's start) is
// never flowed. A paragraph longer than kLongestLine is handed on in pieces.
class FlowedLines {
 public:
  FlowedLines(bool deleteSpace, LineSink line) : deleteSpace_(deleteSpace), line_(std::move(line)) {}
  void Take(std::string_view line);
  void Finish();

 private:
  void Flush();

  bool deleteSpace_;
  LineSink line_;
  std::string paragraph_;
  std::size_t depth_ = 0;  // quote depth of the paragraph under way
  bool open_ = false;      // a flowed line is waiting for the next
  bool marked_ = false;    // the paragraph holds a submission marker
};
