#include "support/test_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tolvera-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

fs::path FixturePath(const std::string& name) { return fs::path(TOLVERA_SOURCE_DIR) / "tests" / "fixtures" / name; }

void CopyFixture(const std::string& fixture, const fs::path& to) {
  fs::copy(FixturePath(fixture), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string RowText(const TextScreen& screen, int row, int fromColumn, int toColumn) {
  std::string text;
  for (int column = fromColumn; column <= toColumn; ++column) text += static_cast<char>(screen.Get(row, column).ch);
  return text;
}

std::string ScreenText(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.Rows(); ++row) text += RowText(screen, row) + "\n";
  return text;
}

std::string RowAttributesHex(const TextScreen& screen, int row) {
  std::string text;
  char hex[4];
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    std::snprintf(hex, sizeof hex, "%02X", screen.Get(row, column).attr);
    text += hex;
  }
  return text;
}
