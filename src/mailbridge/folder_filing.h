#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Filing into the folder tolvera (tolvera.pmm, tolvera.pmi) of a mail
// directory, under the lock on that directory which the scan takes too.
// Failures throw std::system_error; what was not filed stays where it was.

// Appends folder entries and waits until they are on the disk. A write that
// fails is taken back, so a message is never half in the folder. Missing
// folder files are created empty.
void FileIntoFolder(const std::filesystem::path& mailDirectory, std::string_view entries);

// Files the messages of a Maildir not yet seen (new/, and cur/ without the S
// flag), in name order; each, once filed, is marked seen in cur/. Returns how
// many were filed.
int FileMaildir(const std::filesystem::path& maildir, const std::filesystem::path& mailDirectory);
// The name a filed Maildir message gets in cur/: the S flag added.
std::string SeenName(const std::string& name);

// Files every message of an mbox in one go and leaves the mbox as it was.
int FileMbox(const std::filesystem::path& mbox, const std::filesystem::path& mailDirectory);
// The messages of an mbox without their "From " lines, ">From" unquoted.
std::vector<std::string> SplitMbox(std::string_view bytes);
