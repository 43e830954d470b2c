/*
 * Turns a table of template lines into finished page lines. For each line, ExpandTemplate first
 * checks the conditions, then works out from the lists how often the line is written, and then
 * fills in the placeholders once per entry. Names are looked up as lists first and as single
 * values second, so a list hides a single value of the same name.
 */
#include "web/page_template.h"

#include <optional>
#include <stdexcept>

namespace {

bool IsNameCharacter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// The placeholder that starts at `open` (a "{"), or nothing when the brace is text.
std::optional<std::string_view> PlaceholderAt(std::string_view text, std::size_t open) {
  std::size_t end = open + 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  // An empty name, an unclosed one or any other character before the "}" makes the brace plain
  // text: "{}" and "{ x" stay as they are.
  if (end == open + 1 || end >= text.size() || text[end] != '}') return std::nullopt;
  return text.substr(open + 1, end - open - 1);
}

// The lists a line uses and how many times it is written (1 without lists).
std::size_t Repetitions(std::string_view text, const PageValues& values) {
  std::optional<std::size_t> count;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const auto name = PlaceholderAt(text, at);
    if (!name) continue;
    const std::vector<std::string>* list = values.List(*name);
    if (!list) continue;
    // Lists are read side by side by one index, so unequal lengths would run past the end of the
    // shorter one.
    if (count && *count != list->size()) {
      throw std::logic_error("lists of different lengths on one template line: " + std::string(text));
    }
    count = list->size();
  }
  // No list gives 1, while an empty list gives 0 and drops the line.
  return count.value_or(1);
}

std::string ExpandLine(std::string_view text, const PageValues& values, std::size_t entry) {
  std::string line;
  // Start of the text not yet copied. A brace that is plain text is passed over and copied later
  // with its surroundings.
  std::size_t from = 0;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const auto name = PlaceholderAt(text, at);
    if (!name) continue;
    line.append(text, from, at - from);
    const std::vector<std::string>* list = values.List(*name);
    line += list ? (*list)[entry] : values.Value(*name);
    // Steps past the name and its two braces. In "a{City}b" the brace is at 1, so copying resumes
    // at 1 + 4 + 2 = 7, the "b".
    from = at + name->size() + 2;
    at = from - 1;
  }
  line.append(text, from);
  return line;
}

}  // namespace

namespace {
template <typename Map, typename T>
void Store(Map& map, std::string_view name, T value) {
  // An existing entry is overwritten; emplace alone would keep the old value, and the values of an
  // earlier ad would survive.
  const auto found = map.find(name);
  if (found != map.end()) {
    found->second = std::move(value);
  } else {
    map.emplace(std::string(name), std::move(value));
  }
}
}  // namespace

void PageValues::Set(std::string_view name, std::string value) { Store(values_, name, std::move(value)); }

void PageValues::SetList(std::string_view name, std::vector<std::string> values) {
  Store(lists_, name, std::move(values));
}

void PageValues::SetCondition(std::string_view name, bool holds) { Store(conditions_, name, holds); }

bool PageValues::Holds(std::string_view conditions) const {
  bool all = true;
  std::size_t start = 0;
  while (start < conditions.size()) {
    std::size_t end = conditions.find(' ', start);
    if (end == std::string_view::npos) end = conditions.size();
    // Skips the empty pieces that repeated blanks produce; an empty condition string therefore
    // holds.
    if (end > start) {
      const auto found = conditions_.find(conditions.substr(start, end - start));
      if (found == conditions_.end()) {
        throw std::logic_error("template condition never set: " + std::string(conditions.substr(start, end - start)));
      }
      // There is no early exit on false, so a misspelt later condition is still reported.
      all = all && found->second;
    }
    start = end + 1;
  }
  return all;
}

const std::string& PageValues::Value(std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) throw std::logic_error("template placeholder never set: " + std::string(name));
  return found->second;
}

const std::vector<std::string>* PageValues::List(std::string_view name) const {
  const auto found = lists_.find(name);
  return found == lists_.end() ? nullptr : &found->second;
}

std::vector<std::string> ExpandTemplate(std::span<const TemplateLine> lines, const PageValues& values) {
  std::vector<std::string> page;
  for (const TemplateLine& line : lines) {
    // Placeholders on a line left out here are not looked up and need no value.
    if (!values.Holds(line.when)) continue;
    const std::size_t times = Repetitions(line.text, values);
    for (std::size_t entry = 0; entry < times; ++entry) page.push_back(ExpandLine(line.text, values, entry));
  }
  return page;
}
