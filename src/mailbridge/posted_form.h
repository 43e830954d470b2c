#pragma once
#include <string>
#include <string_view>

// A form as a browser posts it to the receiver (the body of an
// application/x-www-form-urlencoded request), made into the one form line a
// mailed form carries. Between the "&" and "=" that split it, the text is
// decoded and encoded again as browsers encode (letters, digits and "*-._"
// as they stand, a blank as "+", every other byte as "%XX"). So the line is
// plain ASCII and reads the same to the scan as the body did. A declared
// character set is undone here, the letters beyond ASCII then written in
// UTF-8; browsers declare none, and those bytes stay as posted, for the
// filing to read them as it reads a mailed form's (pc_form_line.h).

enum class FormCharset { kUndeclared, kWindows1252, kUtf8, kUnknown };

// The character set a request's charset parameter names, by the labels
// browsers know for windows-1252 and UTF-8, the two they post these pages in.
FormCharset FormCharsetNamed(std::string_view label);

struct PostedForm {
  std::string line;     // the form line, when the body is form data
  std::string refusal;  // else why it is not
};

// A body of anything but printable ASCII (a blank, a line break, a raw
// letter beyond ASCII) or with a "%" not followed by two hexadecimal digits
// is no form a browser posts. Bytes that are not of a declared character set
// become U+FFFD, which the PC character set writes as "?".
PostedForm ReadPostedForm(std::string_view body, FormCharset charset);
