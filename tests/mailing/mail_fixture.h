/*
 * Gives the mailing tests a temporary working directory with a mail directory in it and a headless
 * PC running on top. Tests first fill config.dat, the record files and the texts, then run the
 * code under test on pc and read back the queue.
 */
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/text_lines.h"
#include "pc/headless.h"
#include "support/records.h"
#include "support/test_support.h"

// A working directory with a mail directory beside it, on the headless PC.
struct MailDesk {
  // The order of these members matters: the mail directory and the PC are both built from dir, and
  // pc and faults refer into machine.
  TempDir dir;
  std::filesystem::path mailDirectory = dir / "pmail";
  HeadlessPc machine{dir.Path()};
  Pc& pc = machine.pc;
  FaultInjector& faults = machine.faults;

  MailDesk() { std::filesystem::create_directory(mailDirectory); }

  // config.dat with the mail directory as the settings editor stores it,
  // written by the desk's PC or by another one on the same directory.
  static void WriteConfig(Pc& on, const std::string& pegasusPath) {
    // The configuration is a single record, so it is always written as number 1.
    RecordFile file(on.disk, kConfigFile, ConfigRecord::kLength);
    file.Write(1, Config({{ConfigRecord::PegasusPath, pegasusPath}}));
    file.Close();
  }
  void WriteConfig(const std::string& pegasusPath) { WriteConfig(pc, pegasusPath); }
  void WriteConfig() { WriteConfig(mailDirectory.string()); }

  // Records are numbered from 1, so the new one goes to Count() + 1, which is 1 in an empty file.
  template <typename Record>
  void Append(const char* name, const Record& record) {
    RecordFile file(pc.disk, name, Record::kLength);
    file.Write(file.Count() + 1, record);
    file.Close();
  }

  void AddSubscription(const std::string& email, const std::string& category) {
    Append(kSubscriberFile, Subscription(email, category));
  }

  void AddAd(const std::string& category, const std::string& adFile, const std::string& autoFile) {
    using R = CustomerRecord;
    Append(kCustomerFile,
           Ad({{R::Validated, "YES"}, {R::Category, category}, {R::AdFile, adFile}, {R::AutoFile, autoFile}}));
  }

  void WriteText(const std::string& name, const std::string& bytes) { WriteFileBytes(dir / name, bytes); }
  std::string Read(const std::string& name) const { return ReadFileBytes(dir / name); }

  // The queued messages, by name.
  std::vector<std::string> Queue() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mailDirectory)) {
      const std::string name = entry.path().filename().string();
      // Eight digits and the extension in capitals make 12 characters; temporary files do not
      // match. Sorting makes up for the unspecified order of a directory listing.
      if (name.size() == 12 && name.ends_with(".PMW")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Queued(const std::string& name) const { return ReadFileBytes(mailDirectory / name); }
};

