#include "mailimport/mail_folder.h"

#include "data/text_rules.h"

MailFolder MailFolderOf(const ConfigRecord& config) {
  const std::string directory = Trim(config.Text(ConfigRecord::PegasusPath));
  return MailFolder{directory + "\\tolvera.pmm", directory + "\\tolvera.pmi"};
}

std::string FreshMessageFile() {
  std::string bytes = "tolvera";
  bytes.resize(128, '\0');
  return bytes + "\r\n";
}

void RecreateMailFolder(Disk& disk, const MailFolder& folder) {
  disk.Delete(folder.messageFile);
  disk.Delete(folder.indexFile);
  disk.Create(folder.indexFile)->Close();
  auto messages = disk.Create(folder.messageFile);
  messages->Append(FreshMessageFile());
  messages->Close();
}
