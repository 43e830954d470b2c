// Every source file's project includes, checked against the layers: a folder
// may include its own headers and those of the folders listed for it here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one table of which folder may use which. "" is src/ itself (main.cpp).
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"pc", {}},
    {"png", {"pc"}},
    {"terminal", {"png", "pc"}},
    {"data", {"pc"}},
    {"ui", {"data", "pc"}},
    {"screens", {"ui", "data", "pc"}},
    {"config", {"ui", "data", "pc"}},
    {"mailing", {"ui", "data", "pc"}},
    {"mailimport", {"mailing", "ui", "data", "pc"}},
    {"web", {"ui", "data", "pc"}},
    {"maintenance", {"ui", "data", "pc"}},
    {"charts", {"png", "ui", "data", "pc"}},
    {"shell", {"screens", "config", "mailimport", "web", "mailing", "maintenance", "charts", "ui", "data", "pc"}},
    {"mailbridge", {"data", "pc"}},
    {"", {"shell", "terminal", "pc"}},
    {"tools", {"ui", "data", "pc"}},
    {"tools/mail_bridge", {"mailbridge", "data", "pc"}},
};

struct Include {
  std::string file;
  std::string folder;  // the folder of the included header, "" for a local one
};

std::vector<Include> ProjectIncludes(const fs::path& file) {
  static const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    if (!std::regex_search(text, match, line)) continue;
    const std::string header = match[1];
    const auto slash = header.find('/');
    includes.push_back({header, slash == std::string::npos ? "" : header.substr(0, slash)});
  }
  return includes;
}

// The layer a file belongs to: its folder under src/, or its folder under tools/.
std::string LayerOf(const fs::path& root, const fs::path& file) {
  const fs::path relative = fs::relative(file.parent_path(), root);
  const std::string top = relative.begin()->string();
  if (top == "src") {
    auto part = std::next(relative.begin());
    return part == relative.end() ? "" : part->string();
  }
  return relative.generic_string();
}

std::vector<std::string> Violations(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* tree : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string layer = LayerOf(root, entry.path());
      const auto allowed = kMayInclude.find(layer);
      if (allowed == kMayInclude.end()) {
        found.push_back(entry.path().string() + ": the folder \"" + layer + "\" has no row in the layer table");
        continue;
      }
      for (const Include& include : ProjectIncludes(entry.path())) {
        if (include.folder.empty() || include.folder == layer || allowed->second.count(include.folder)) continue;
        found.push_back(fs::relative(entry.path(), root).string() + " includes \"" + include.file + "\"");
      }
    }
  }
  return found;
}

TEST(IncludeLayersTest, EveryIncludeRunsDownTheLayers) {
  std::string report;
  for (const std::string& violation : Violations(TOLVERA_SOURCE_DIR)) report += violation + "\n";
  EXPECT_EQ(report, "");
}

}  // namespace
