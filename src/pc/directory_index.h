#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

struct DirectoryEntry {
  // What the directory listing or the change notice said the entry is.
  enum class Kind { Unknown, File, Directory };
  std::string name;  // as spelled on the disk
  Kind kind = Kind::Unknown;
};

// The key under which a name is found whatever the case of its letters:
// names with equal keys are the same DOS name.
std::string FoldedName(std::string_view name);

// The entries of the directories that DOS name lookups search, each listed
// once and then kept current through inotify, so that finding a name among
// thousands of files costs no listing. What other programs create, delete or
// rename is seen as soon as their call has returned. A directory is only
// indexed where the change notices are complete: a local file system, a path
// without symbolic links; a renamed or deleted directory on the path, or
// notices lost to an overflow, drop the whole index, which then fills again.
class DirectoryIndex {
 public:
  DirectoryIndex() = default;
  DirectoryIndex(const DirectoryIndex&) = delete;
  DirectoryIndex& operator=(const DirectoryIndex&) = delete;
  ~DirectoryIndex();

  enum class Answer { NotIndexed, Missing, Found };
  struct Lookup {
    Answer answer = Answer::NotIndexed;
    DirectoryEntry entry;  // when Found
  };
  // The entry of `directory` named `name` in any letter case, the exact
  // spelling first; NotIndexed when the directory is not in the index.
  Lookup Find(const std::filesystem::path& directory, std::string_view name);
  // Lists the directory into the index; false when its changes could not be
  // followed, and the directory stays out.
  bool Add(const std::filesystem::path& directory);

 private:
  struct Directory {
    int watch = -1;
    // By folded name; names that differ only in case are rare, so each entry
    // is kept whole in its own node.
    std::unordered_multimap<std::string, DirectoryEntry> entries;
  };
  void ApplyNotices();
  void Forget();
  bool Watch(const std::filesystem::path& directory, std::uint32_t mask, int& watch);

  int notices_ = -1;                            // the inotify descriptor
  std::map<std::string, Directory> directories_;  // by path
};
