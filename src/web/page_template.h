#pragma once
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A page is kept as a table of its lines. Each line is written as it stands,
// with every {Name} replaced by its value; a brace that does not close a name
// ("{" at the end of a script line) is plain text.
struct TemplateLine {
  // Blank-separated conditions that must all hold; empty for a line that is
  // always written.
  std::string_view when;
  std::string_view text;
};

// What fills a template: single values, lists and conditions. A line holding
// list placeholders is written once per entry, its lists taken side by side.
class PageValues {
 public:
  void Set(std::string_view name, std::string value);
  void SetList(std::string_view name, std::vector<std::string> values);
  void SetCondition(std::string_view name, bool holds);

  // A name the template uses but nobody set is a mistake in the program,
  // never a blank on the page: these throw std::logic_error.
  bool Holds(std::string_view conditions) const;
  const std::string& Value(std::string_view name) const;
  const std::vector<std::string>* List(std::string_view name) const;

 private:
  // Looked up by string_view, many times a page line.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  template <typename T>
  using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
  ByName<std::string> values_;
  ByName<std::vector<std::string>> lists_;
  ByName<bool> conditions_;
};

std::vector<std::string> ExpandTemplate(std::span<const TemplateLine> lines, const PageValues& values);
