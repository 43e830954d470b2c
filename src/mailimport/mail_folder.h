#pragma once
#include <string>
#include <string_view>

#include "data/layouts.h"
#include "pc/pc.h"

// The mail client's folder that the form mail is filed into.
struct MailFolder {
  std::string messageFile;  // tolvera.pmm
  std::string indexFile;    // tolvera.pmi
};

// The folder in a mail directory, and in the settings' one (blanks on both
// sides dropped).
MailFolder MailFolderIn(std::string_view directory);
MailFolder MailFolderOf(const ConfigRecord& config);
// The directory the folder lies in, ending in "\" ("\" alone for the root).
std::string FolderDirectory(const MailFolder& folder);

// Leaves the folder empty the way the mail client expects it: a message file
// of "tolvera", NUL bytes up to 128 and CR LF, and an empty index.
void RecreateMailFolder(Disk& disk, const MailFolder& folder);
std::string FreshMessageFile();
