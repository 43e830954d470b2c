/*
 * Checks that the directory index, and the Disk that looks names up, keep pace with changes made
 * behind their back. The tests alter a directory through plain file system calls or a second Disk,
 * then ask the first one again, often in other letter case. The Disk is usually asked once before
 * the change, so that a stale listing would show as a wrong answer.
 */
#include "pc/directory_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "pc/disk.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Another program at work in the same directories.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

std::string Numbered(const char* stem, std::size_t n, const char* extension) {
  std::string name = stem;
  name += std::to_string(n);
  name += extension;
  return name;
}

// Reads the kernel's limit on queued inotify events, so the overflow test can exceed it on the
// machine at hand. If the file cannot be opened, the extraction leaves the limit at 16384.
std::size_t QueuedNoticeLimit() {
  std::ifstream in("/proc/sys/fs/inotify/max_queued_events");
  std::size_t limit = 16384;
  in >> limit;
  return limit;
}

TEST(DirectoryIndex, FollowsALocalDirectoryButNotOneReachedThroughALink) {
  TempDir temp;
  // The canonical path holds no link, so a refusal by Add below can only come from the part
  // appended to it.
  const fs::path real = fs::canonical(temp.Path());
  fs::create_directory(real / "a");
  fs::create_directory_symlink(real / "a", real / "link");
  DirectoryIndex index;
  // NotIndexed says that the directory was never added; Missing, further down, says that it is
  // listed and has no such name.
  EXPECT_EQ(index.Find(real, "A").answer, DirectoryIndex::Answer::NotIndexed);
  ASSERT_TRUE(index.Add(real));
  EXPECT_EQ(index.Find(real, "A").entry.name, "a");
  EXPECT_EQ(index.Find(real, "A").entry.kind, DirectoryEntry::Kind::Directory);
  EXPECT_EQ(index.Find(real, "B").answer, DirectoryIndex::Answer::Missing);
  EXPECT_FALSE(index.Add(real / "link"));
  EXPECT_FALSE(index.Add(real / "missing"));
}

// Each step is done by another program; the disk, which has listed the
// directory once, must see its effect at once, whatever the letter case.
TEST(DirectoryIndex, TheDiskSeesWhatOthersDoInTheDirectory) {
  TempDir temp;
  const fs::path dir = fs::canonical(temp.Path());
  Disk disk(dir);
  Disk other(dir);
  ASSERT_FALSE(disk.Exists("AD1.TXT"));  // lists the directory into the index
  const struct {
    const char* what;
    std::function<void()> outside;
    const char* asked;
    bool file;
    bool directory;
    const char* found;  // the spelling resolved
  } steps[] = {
      {"created", [&] { Touch(dir / "ad1.txt"); }, "AD1.TXT", true, false, "ad1.txt"},
      {"renamed", [&] { fs::rename(dir / "ad1.txt", dir / "Ad2.Txt"); }, "AD2.TXT", true, false, "Ad2.Txt"},
      {"renamed away", [] {}, "AD1.TXT", false, false, "AD1.TXT"},
      {"deleted", [&] { fs::remove(dir / "Ad2.Txt"); }, "ad2.txt", false, false, "ad2.txt"},
      {"a directory", [&] { fs::create_directory(dir / "AD3.TXT"); }, "ad3.txt", false, true, "AD3.TXT"},
      {"a link to a file", [&] { fs::create_symlink(dir / "target", dir / "ad4.txt"); Touch(dir / "target"); },
       "AD4.TXT", true, false, "ad4.txt"},
      {"a link to a directory", [&] { fs::create_directory_symlink(dir / "AD3.TXT", dir / "ad5.txt"); }, "AD5.TXT",
       false, true, "ad5.txt"},
      {"made by another disk", [&] { other.Create("AD6.TXT")->Close(); }, "ad6.txt", true, false, "AD6.TXT"},
      {"the exact spelling first", [&] { Touch(dir / "ad6.txt"); }, "ad6.txt", true, false, "ad6.txt"},
  };
  // The steps build on one another, so their order matters. "renamed away" does nothing itself and
  // asks for the name that the step before it gave up; the last step puts ad6.txt beside AD6.TXT,
  // and the exact spelling must then win.
  for (const auto& step : steps) {
    step.outside();
    EXPECT_EQ(disk.Exists(step.asked), step.file) << step.what;
    EXPECT_EQ(disk.DirectoryExists(step.asked), step.directory) << step.what;
    // A name that is not found resolves to the directory joined with the name as it was asked.
    EXPECT_EQ(disk.Resolve(step.asked), dir / step.found) << step.what;
    if (step.file || step.directory) {
      EXPECT_EQ(disk.CreateNew(step.asked), nullptr) << step.what << ": a taken name is never overwritten";
    }
  }
  // A name that another program took in other letters is taken.
  Touch(dir / "ad7.txt");
  EXPECT_EQ(disk.CreateNew("AD7.TXT"), nullptr);
  // The "x" from Touch is still there, so the refused creation did not truncate the file either.
  EXPECT_EQ(ReadFileBytes(dir / "ad7.txt"), "x");
}

TEST(DirectoryIndex, ADirectoryReplacedOnThePathIsListedAfresh) {
  TempDir temp;
  const fs::path dir = fs::canonical(temp.Path());
  fs::create_directory(dir / "pmail");
  Touch(dir / "pmail" / "old.pmw");
  Disk disk(dir);
  ASSERT_TRUE(disk.Exists("PMAIL\\OLD.PMW"));

  // The first directory lives on under another name with old.pmw still in it. An index that
  // followed the directory instead of the path would go on finding that file.
  fs::rename(dir / "pmail", dir / "pmail.old");
  fs::create_directory(dir / "pmail");
  Touch(dir / "pmail" / "new.pmw");
  EXPECT_FALSE(disk.Exists("PMAIL\\OLD.PMW"));
  EXPECT_TRUE(disk.Exists("PMAIL\\NEW.PMW"));

  fs::remove_all(dir / "pmail");
  EXPECT_FALSE(disk.Exists("PMAIL\\NEW.PMW"));
  EXPECT_FALSE(disk.DirectoryExists("PMAIL"));
  // The directory returns in other letters, so its own name has to be looked up again, not only
  // the files in it.
  fs::create_directory(dir / "PMail");
  Touch(dir / "PMail" / "new.pmw");
  EXPECT_TRUE(disk.Exists("PMAIL\\NEW.PMW"));
}

TEST(DirectoryIndex, MoreChangesThanTheNoticesHoldListTheDirectoryAgain) {
  TempDir temp;
  const fs::path dir = fs::canonical(temp.Path());
  Disk disk(dir);
  ASSERT_FALSE(disk.Exists("F0.TXT"));
  // One creation or more beyond the limit for each queued notice: with a limit of 16384 this makes
  // 16484 files, f0.txt to f16483.txt.
  const std::size_t count = QueuedNoticeLimit() + 100;
  for (std::size_t n = 0; n < count; ++n) Touch(dir / Numbered("f", n, ".txt"));
  fs::remove(dir / "f7.txt");
  EXPECT_TRUE(disk.Exists("F0.TXT"));
  EXPECT_TRUE(disk.Exists(Numbered("F", count - 1, ".TXT")));
  EXPECT_FALSE(disk.Exists("F7.TXT"));
}

TEST(DirectoryIndex, ADirectoryReachedThroughALinkFollowsTheLink) {
  TempDir temp;
  const fs::path dir = fs::canonical(temp.Path());
  // Each directory holds one file of its own name, so the file found tells where the link led.
  for (const char* name : {"a", "b"}) {
    fs::create_directory(dir / name);
    Touch(dir / name / name);
  }
  fs::create_directory_symlink(dir / "a", dir / "link");
  Disk disk(dir);
  EXPECT_TRUE(disk.Exists("LINK\\A"));
  fs::remove(dir / "link");
  // Directory a itself has not changed, so watching it alone would not reveal that the path now
  // leads to b.
  fs::create_directory_symlink(dir / "b", dir / "link");
  EXPECT_FALSE(disk.Exists("LINK\\A"));
  EXPECT_TRUE(disk.Exists("LINK\\B"));
}

}  // namespace
