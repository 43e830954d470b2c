#pragma once
#include <string>
#include <string_view>

// A form as a browser posts it to the receiver (the body of an
// application/x-www-form-urlencoded request), made into the one form line a
// mailed form carries. Between the "&" and "=" that split it, the text is
// decoded and encoded again as browsers encode (letters, digits and "*-._"
// as they stand, a blank as "+", every other byte as "%XX"), with the letters
// beyond ASCII in UTF-8 whatever character set they came in. So the line is plain ASCII, reads the same to
// the scan as the body did, and reaches the PC character set unambiguously
// when it is filed (pc_form_line.h), by hand or through mail.

enum class FormCharset { kWindows1252, kUtf8, kUnknown };

// The character set a request's charset parameter names, by the labels
// browsers know; none is windows-1252, what browsers post these pages in
// when the web server declares no character set.
FormCharset FormCharsetNamed(std::string_view label);

struct PostedForm {
  std::string line;     // the form line, when the body is form data
  std::string refusal;  // else why it is not
};

// A body of anything but printable ASCII (a blank, a line break, a raw
// letter beyond ASCII) or with a "%" not followed by two hexadecimal digits
// is no form a browser posts. Bytes that are not of the character set
// become U+FFFD, which the PC character set writes as "?".
PostedForm ReadPostedForm(std::string_view body, FormCharset charset);
