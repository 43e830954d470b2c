// Every source file's project includes, and every layer's link line in
// CMakeLists.txt, checked against the layers: a folder may include its own
// headers and those of the folders listed for it here, and its library links
// exactly the layers it includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// One quoted include; file keeps the whole path between the quotes for the report, while folder is
// what gets looked up in the layer table.
struct Include {
  std::string file;
  std::string folder;  // the folder of the included header, "" for a local one
};

// Goes line by line with a pattern anchored at the line's start, so an include behind // is passed
// over, as is one in angle brackets. Block comments and #if are not understood: a matching line
// inside them counts too. A file that cannot be opened gives an empty list.
std::vector<Include> ProjectIncludes(const fs::path& file) {
  static const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    if (!std::regex_search(text, match, line)) continue;
    const std::string header = match[1];
    const auto slash = header.find('/');
    // The folder ends at the first slash: "mailbridge/mime_message.h" gives "mailbridge",
    // "a/b/c.h" gives "a" and "records.h" gives "".
    includes.push_back({header, slash == std::string::npos ? "" : header.substr(0, slash)});
  }
  return includes;
}

// The layer a file belongs to: its folder under src/, or its folder under tools/.
std::string LayerOf(const fs::path& root, const fs::path& file) {
  const fs::path relative = fs::relative(file.parent_path(), root);
  const std::string top = relative.begin()->string();
  if (top == "src") {
    // For src/main.cpp the relative path is just "src", so part is already the end and the layer
    // is "". For src/data/sub/x.h the layer is "data": deeper folders belong to the first one's
    // layer.
    auto part = std::next(relative.begin());
    return part == relative.end() ? "" : part->string();
  }
  // Under tools/ the whole path is the key, so a new folder there needs its own row in the table.
  // generic_string writes forward slashes on every platform, as the table's keys do.
  return relative.generic_string();
}

// The program's sources and headers, under src/ and tools/.
std::vector<fs::path> SourceFiles(const fs::path& root) {
  std::vector<fs::path> files;
  for (const char* tree : {"src", "tools"}) {
    // Throws when the tree is missing, so a wrong root fails the test instead of passing with no
    // files looked at.
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
      const auto extension = entry.path().extension();
      if (extension == ".cpp" || extension == ".h") files.push_back(entry.path());
    }
  }
  return files;
}

// The folders each layer's files include, other than its own.
std::map<std::string, std::set<std::string>> IncludedLayers(const fs::path& root) {
  std::map<std::string, std::set<std::string>> used;
  for (const fs::path& file : SourceFiles(root)) {
    const std::string layer = LayerOf(root, file);
    // Looked up before the includes are read, so a layer that includes nothing foreign still gets
    // an entry, an empty one.
    std::set<std::string>& folders = used[layer];
    for (const Include& include : ProjectIncludes(file)) {
      if (!include.folder.empty() && include.folder != layer) folders.insert(include.folder);
    }
  }
  return used;
}

// The project libraries each layer links, read from the tolvera_library lines
// and the executables' link lines of CMakeLists.txt.
std::map<std::string, std::set<std::string>> LinkedLayers(const fs::path& root) {
  std::ifstream in(root / "CMakeLists.txt");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Two executables share the layer "tools", so their links are merged into one set before they
  // are compared with the includes.
  const std::map<std::string, std::string> kExecutableLayer = {{"tolvera", ""},
                                                               {"tolvera-mail", "tools/mail_bridge"},
                                                               {"make_demo_files", "tools"},
                                                               {"make_screen_image", "tools"}};
  // The arguments run to the first closing parenthesis, across line breaks: tolvera_library(ui
  // tolvera_data tolvera_pc) gives "ui" and " tolvera_data tolvera_pc". An argument with
  // parentheses of its own would end the match early.
  static const std::regex library(R"re(tolvera_library\(\s*(\w+)([^)]*)\))re");
  static const std::regex executable(R"re(target_link_libraries\(\s*([\w-]+)\s+PRIVATE([^)]*)\))re");
  static const std::regex word(R"re(\btolvera_(\w+))re");
  std::map<std::string, std::set<std::string>> linked;
  const auto add = [&](const std::string& layer, const std::string& arguments) {
    std::set<std::string>& layers = linked[layer];
    for (std::sregex_iterator it(arguments.begin(), arguments.end(), word), end; it != end; ++it) {
      layers.insert((*it)[1]);
    }
  };
  for (std::sregex_iterator it(text.begin(), text.end(), library), end; it != end; ++it) add((*it)[1], (*it)[2]);
  for (std::sregex_iterator it(text.begin(), text.end(), executable), end; it != end; ++it) {
    // Link lines of targets missing from the map are passed over, so a new executable is checked
    // only once it has an entry there.
    const auto layer = kExecutableLayer.find((*it)[1]);
    if (layer != kExecutableLayer.end()) add(layer->second, (*it)[2]);
  }
  return linked;
}

std::string Named(const std::string& layer) {
  return layer.empty() ? "main.cpp" : layer;
}

// Goes through the rows of the table and reports a link the row does not allow, an allowed include
// without its link, and a link without an include. An include the row forbids is left to
// Violations, so it is not reported here as a missing link as well. A link both forbidden and
// unused gives two lines.
std::vector<std::string> LinkViolations(const fs::path& root) {
  std::vector<std::string> found;
  const auto included = IncludedLayers(root);
  // Not const, because linked[layer] below adds an empty set for a layer that has no link line.
  auto linked = LinkedLayers(root);
  for (const auto& [layer, allowed] : kMayInclude) {
    const std::set<std::string>& links = linked[layer];
    for (const std::string& link : links) {
      if (!allowed.count(link))
        found.push_back(Named(layer) + " links tolvera_" + link + ", which the table does not allow");
    }
    const auto uses = included.find(layer);
    // A named const set, so that both arms of the conditional are const lvalues and folders refers
    // to one of them without a copy.
    const std::set<std::string> none;
    const std::set<std::string>& folders = uses == included.end() ? none : uses->second;
    for (const std::string& folder : folders) {
      if (allowed.count(folder) && !links.count(folder)) {
        found.push_back(Named(layer) + " includes " + folder + "/ but does not link tolvera_" + folder);
      }
    }
    for (const std::string& link : links) {
      if (!folders.count(link)) found.push_back(Named(layer) + " links tolvera_" + link + " but includes none of it");
    }
  }
  return found;
}

std::vector<std::string> Violations(const fs::path& root) {
  std::vector<std::string> found;
  for (const fs::path& file : SourceFiles(root)) {
    const std::string layer = LayerOf(root, file);
    const auto allowed = kMayInclude.find(layer);
    // Without a row there is no set to check against, so the file itself is reported and its
    // includes are not looked at.
    if (allowed == kMayInclude.end()) {
      found.push_back(file.string() + ": the folder \"" + layer + "\" has no row in the layer table");
      continue;
    }
    for (const Include& include : ProjectIncludes(file)) {
      if (include.folder.empty() || include.folder == layer || allowed->second.count(include.folder)) continue;
      found.push_back(fs::relative(file, root).string() + " includes \"" + include.file + "\"");
    }
  }
  return found;
}

// The violations are gathered into one string, so a single failure shows them all.
TEST(IncludeLayersTest, EveryIncludeRunsDownTheLayers) {
  std::string report;
  for (const std::string& violation : Violations(TOLVERA_SOURCE_DIR)) report += violation + "\n";
  EXPECT_EQ(report, "");
}

TEST(IncludeLayersTest, EveryLayerLinksExactlyTheLayersItIncludes) {
  std::string report;
  for (const std::string& violation : LinkViolations(TOLVERA_SOURCE_DIR)) report += violation + "\n";
  EXPECT_EQ(report, "");
}

}  // namespace
