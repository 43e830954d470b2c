#include "mailimport/mail_folder.h"

#include "data/mail_client_files.h"
#include "mailing/mail_directory.h"

MailFolder MailFolderIn(std::string_view directory) {
  const std::string prefix = std::string(directory) + "\\";
  return MailFolder{prefix + std::string(kFolderMessageFile), prefix + std::string(kFolderIndexFile)};
}

MailFolder MailFolderOf(const ConfigRecord& config) { return MailFolderIn(MailDirectory(config)); }

std::string FolderDirectory(const MailFolder& folder) {
  return folder.messageFile.substr(0, folder.messageFile.rfind('\\') + 1);
}

std::string FreshMessageFile() {
  std::string bytes(kFolderName);
  bytes.resize(kFolderNameField, '\0');
  return bytes + "\r\n";
}

void RecreateMailFolder(Disk& disk, const MailFolder& folder) {
  // The mail server delivers into the folder as its own user: the fresh
  // files stay its files, whoever scans (either file stands in for the other
  // when only one is there).
  const std::optional<FileOwnership> messageOwnership = disk.OwnershipOf(folder.messageFile);
  const std::optional<FileOwnership> indexOwnership = disk.OwnershipOf(folder.indexFile);
  disk.Delete(folder.messageFile);
  disk.Delete(folder.indexFile);
  auto index = disk.Create(folder.indexFile);
  if (const auto ownership = indexOwnership ? indexOwnership : messageOwnership) index->TakeOwnership(*ownership);
  index->Close();
  auto messages = disk.Create(folder.messageFile);
  if (const auto ownership = messageOwnership ? messageOwnership : indexOwnership) messages->TakeOwnership(*ownership);
  messages->Append(FreshMessageFile());
  messages->Close();
}
