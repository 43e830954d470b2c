/*
 * Gives tests their scratch directories, write-protected files, fixtures, and screens turned into
 * strings. TempDir and WriteProtection clean up on destruction, so a WriteProtection on a file in
 * a TempDir must be declared after it: remove_all cannot delete an immutable file. Whole-file
 * reads and writes pass bytes through unchanged and throw when they fail.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp writes the unique name over the six X's, so it needs a buffer it may change.
  std::string pattern = (fs::temp_directory_path() / "tolvera-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  fs::remove_all(path_, error);
}

namespace {
// Sets or clears the immutable attribute; false when the file system has none.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first so that setting them back changes the immutable bit alone.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}
}  // namespace

WriteProtection::WriteProtection(fs::path path) : path_(std::move(path)) {
  // The mode goes first, since an immutable file refuses a change of mode; the destructor clears
  // the attribute first for the same reason.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) immutable_ = SetImmutable(path_, true);
}

WriteProtection::~WriteProtection() {
  if (immutable_) SetImmutable(path_, false);
  std::error_code error;
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
}

bool WriteProtection::Held() const {
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so `to` may contain `from`: "a-a" with "a" made
  // "aa" gives "aa-aa". `from` must not be empty, or the loop would not end.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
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
    // Two digits a cell, so column c starts at offset 2 * (c - 1).
    std::snprintf(hex, sizeof hex, "%02X", screen.Get(row, column).attr);
    text += hex;
  }
  return text;
}
