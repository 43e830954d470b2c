#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Filing into the folder tolvera (tolvera.pmm, tolvera.pmi) of a mail
// directory, under the lock on that directory which the scan takes too.
// A message is filed when one of its parts carries a submission; others are
// skipped. Failures throw std::system_error; what was not filed stays where
// it was. Messages wait in unnamed files in the mail directory, so memory
// stays the same whatever their size.

// Appends folder entries and waits until they are on the disk. A write that
// fails is taken back, so a message is never half in the folder. Missing
// folder files are created empty.
void FileIntoFolder(const std::filesystem::path& mailDirectory, std::string_view entries);

// Files the message in the file `fd` (read from its start). False when it
// carries no submission and nothing was filed.
bool FileMessageFile(int fd, const std::filesystem::path& mailDirectory);
// Files the message read from `fd` to its end (a pipe will do).
bool FileMessageStream(int fd, const std::filesystem::path& mailDirectory);

// Files the lines of a file the scan held (held-submissions.txt) into the
// folder as they stand, as one message: they are the folder's lines already,
// in the PC character set. The file is then renamed to its name and
// ".filed", so that it is filed once. Gives the number of lines.
long FileHeldSubmissions(const std::filesystem::path& held, const std::filesystem::path& mailDirectory);

struct FilingCount {
  int filed = 0;
  int seen = 0;               // filed or looked at before (Maildir)
  int withoutSubmission = 0;  // carried no form
};

// Files the messages of a Maildir not yet seen (new/, and cur/ without the S
// flag), in name order; each, filed or not, is then marked seen in cur/.
FilingCount FileMaildir(const std::filesystem::path& maildir, const std::filesystem::path& mailDirectory);
// The name a Maildir message gets in cur/ once looked at: the S flag added.
std::string SeenName(const std::string& name);

// Files every message of an mbox in one go and leaves the mbox as it was.
FilingCount FileMbox(const std::filesystem::path& mbox, const std::filesystem::path& mailDirectory);

// Splits an mbox, fed in pieces of any size, into its messages: each starts
// at a "From " line that follows an empty line (or starts the file); that
// line and the empty line before it are not the message's, and ">From " is
// unquoted.
class MboxSplitter {
 public:
  MboxSplitter(std::function<void(std::string_view bytes)> bytes, std::function<void()> messageEnd)
      : bytes_(std::move(bytes)), messageEnd_(std::move(messageEnd)) {}
  void Feed(std::string_view bytes);
  void Finish();

 private:
  void Line(std::string_view line);

  std::function<void(std::string_view)> bytes_;
  std::function<void()> messageEnd_;
  std::string line_;
  std::string heldEmptyLine_;
  bool inMessage_ = false;
  bool afterEmpty_ = true;
};
