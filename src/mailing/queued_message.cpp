#include "mailing/queued_message.h"

#include "data/mail_client_files.h"
#include "data/text_rules.h"

namespace {
std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)}; }
}  // namespace

std::string QueueFileName(Pc& pc) {
  const DateTime now = pc.clock->Now();
  const std::string name = TwoDigits(now.second) + TwoDigits(now.hour) + TwoDigits(now.minute) + TwoDigits(now.day) +
                           std::string(kQueuedMessageExtension);
  PauseSeconds(pc, 1, false);
  return name;
}

std::unique_ptr<DiskFile> CreateQueuedMessage(Pc& pc, std::string_view mailDirectory) {
  const std::string directory = TrimRight(mailDirectory);
  for (;;) {
    if (auto file = pc.disk.CreateNew(directory + "\\" + QueueFileName(pc))) return file;
  }
}

std::string QueuedMessageHeader(std::string_view recipient) {
  const std::string to = TrimRight(recipient);
  std::string header;
  header += to + ", New Advertisement             \r\r\n";
  header += "SY:0\r\n";
  header += std::string(kQueuedTo) + to + "\r\n";
  header += std::string(kQueuedSubject) + "New Advertisement       \r\n";
  header += std::string(kQueuedCc) + "\r\n";
  for (const char* line : {"EN:0", "CS:0", "RC:0", "DC:1", "UR:0", "SS:0", "SG:0", "EX:0", "FL:0", ""}) {
    header += line;
    header += "\r\n";
  }
  return header;
}

void WriteQueuedMessageHeader(DiskFile& file, std::string_view recipient) { file.Append(QueuedMessageHeader(recipient)); }

void WriteTextLines(DiskFile& file, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  file.Append(bytes);
}
