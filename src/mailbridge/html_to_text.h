#pragma once
#include <string>
#include <string_view>

// The text of an HTML part, as a mail reader shows it, fed in pieces of any
// size: tags dropped (line breaks and block ends become line breaks),
// comments, scripts, styles and the head left out, the common character
// references undone. The source's own line breaks are blanks, as HTML has
// them, but in <pre>.
class HtmlToText {
 public:
  // Appends the text of `html` to `text`.
  void Feed(std::string_view html, std::string& text);

 private:
  void EndTag(std::string& text);
  void EndReference(char next, std::string& text);

  enum class State { kText, kTag, kReference } state_ = State::kText;
  std::string tag_;        // the tag so far, cut short when long
  std::string reference_;  // after "&"
  bool comment_ = false;
  bool quoted_ = false;
  bool midLine_ = false;  // text written since the last line break
  bool preformatted_ = false;
  char quote_ = 0;
  std::string skipping_;  // "script", "style" or "head" while inside one
};
