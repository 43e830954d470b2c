/*
 * Turns HTML into text one character at a time, moving between plain text, a tag and a character
 * reference. All progress is kept in members, so a piece may end in the middle of a tag or
 * reference and the next call carries on there. Feed gathers the tag or reference; EndTag then
 * decides on line breaks and hidden content, and EndReference writes the decoded character.
 * midLine_ ties them together: it keeps neighbouring block tags from producing empty lines.
 */
#include "mailbridge/html_to_text.h"

#include <algorithm>
#include <cctype>

#include "pc/cp437.h"

namespace {
// Characters past this are dropped while the scan for the closing ">" goes on, so long attributes
// take no memory.
constexpr std::size_t kLongestTagKept = 64;
constexpr std::size_t kLongestReference = 10;

// "/DIV" gives "div" and "br/" gives "br"; a tag such as "!doctype" gives an empty name, which
// matches nothing.
std::string TagName(std::string_view tag) {
  std::size_t i = tag.starts_with('/') ? 1 : 0;
  std::string name;
  for (; i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])); ++i) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
  }
  return name;
}

bool BreaksLine(const std::string& name) {
  static constexpr std::string_view kBlocks[] = {
      "br",         "p",   "div", "tr", "li", "h1", "h2", "h3", "h4",      "h5",      "h6",     "table",
      "blockquote", "pre", "hr",  "ul", "ol", "dl", "dt", "dd", "section", "article", "header", "footer"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

bool HidesContent(const std::string& name) {
  return name == "script" || name == "style" || name == "head";
}

// The character a reference stands for, as UTF-8; "" when unknown.
std::string ReferenceText(std::string_view name) {
  if (name.starts_with('#')) {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return "";
    char32_t value = 0;
    for (const char c : digits) {
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1;
      if (digit < 0) return "";
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      // Checked after each digit, so value cannot overflow however many digits follow.
      if (value > 0x10FFFF) return "";
    }
    // Zero and the UTF-16 surrogates count as unknown, so EndReference leaves the reference as it
    // was written.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return "";
    std::string text;
    AppendUtf8(text, value);
    return text;
  }
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  for (const auto& [known, text] : kNamed) {
    if (name == known) return std::string(text);
  }
  return "";
}
}  // namespace

// "a<div>b</div><div>c" gives a, b and c on three lines: the second <div> finds midLine_ already
// false and adds no break.
void HtmlToText::EndTag(std::string& text) {
  const std::string name = TagName(tag_);
  const bool closing = tag_.starts_with('/');
  if (name == "pre" && skipping_.empty()) preformatted_ = !closing;
  if (!skipping_.empty()) {
    // Only the matching end tag stops the skipping, so "</style>" inside the head does not bring
    // the rest of the head into the text.
    if (closing && name == skipping_) skipping_.clear();
  } else if (!closing && HidesContent(name) && !tag_.ends_with('/')) {
    skipping_ = name;
  } else if (name == "br" || (BreaksLine(name) && midLine_)) {
    // Blocks only end a line that has text; "<div><br></div>" is one break.
    text += '\n';
    midLine_ = false;
  }
  tag_.clear();
}

// `next` is the character that ended the reference. "&lt;" becomes "<", but "&T " has no semicolon
// and stays as written.
void HtmlToText::EndReference(char next, std::string& text) {
  const std::string decoded = next == ';' ? ReferenceText(reference_) : "";
  if (skipping_.empty()) {
    text += decoded.empty() ? "&" + reference_ + (next == ';' ? ";" : "") : decoded;
    midLine_ = true;
  }
  reference_.clear();
  state_ = State::kText;
}

void HtmlToText::Feed(std::string_view html, std::string& text) {
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (state_ == State::kReference) {
      if ((std::isalnum(static_cast<unsigned char>(c)) || (c == '#' && reference_.empty())) &&
          reference_.size() < kLongestReference) {
        reference_ += c;
        continue;
      }
      EndReference(c, text);
      // The semicolon was dealt with by EndReference; another character still has to be handled
      // below, as it may itself be "<" or "&".
      if (c == ';') continue;
    }
    if (state_ == State::kText) {
      if (c == '<') {
        // Tags are followed even inside hidden content, or its end tag would never be found.
        state_ = State::kTag;
        comment_ = quoted_ = false;
      } else if (c == '&') {
        state_ = State::kReference;
      } else if (!skipping_.empty()) {
      } else if ((c == '\n' || c == '\r') && !preformatted_) {
        // A line break of the source is a blank, as a reader shows it.
        if (c == '\n' && midLine_) text += ' ';
      } else {
        text += c;
        midLine_ = c != '\n' && c != '\r';
      }
      continue;
    }
    // In a tag. A "<" that starts none is text ("a < b").
    if (tag_.empty() && !std::isalpha(static_cast<unsigned char>(c)) && c != '/' && c != '!' && c != '?') {
      state_ = State::kText;
      if (skipping_.empty()) {
        text += '<';
        midLine_ = true;
      }
      // Reads the same character again as text. At i == 0 the unsigned index wraps and the loop's
      // ++i brings it back to 0.
      --i;
      continue;
    }
    if (comment_) {
      // A comment ends at "-->", whatever it holds; only its end is kept.
      tag_ += c;
      // Keeps "!--" and the last three characters, enough to recognize the end. The size check
      // below stops "<!-->" from closing with its own opening dashes.
      if (tag_.size() > 6) tag_.erase(3, tag_.size() - 6);
      if (c == '>' && tag_.size() >= 5 && tag_.ends_with("-->")) {
        tag_.clear();
        state_ = State::kText;
      }
      continue;
    }
    // A ">" inside quotes, as in title="x > y", does not end the tag.
    if (quoted_) {
      if (c == quote_) quoted_ = false;
    } else if (c == '"' || c == '\'') {
      quoted_ = true;
      quote_ = c;
    } else if (c == '>') {
      EndTag(text);
      state_ = State::kText;
      continue;
    }
    if (tag_.size() < kLongestTagKept) tag_ += c;
    // From here on quotes mean nothing, so an apostrophe in a comment cannot hide its end.
    if (tag_ == "!--") comment_ = true;
  }
}
