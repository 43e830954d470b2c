#include "mailimport/import_submissions.h"

#include <array>
#include <optional>
#include <utility>

#include "data/julian_day.h"
#include "data/line_file.h"
#include "mailimport/ad_text_file.h"
#include "mailimport/form_line.h"
#include "mailimport/information_replies.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailing/mail_directory.h"

namespace {
using C = CustomerRecord;

// The text fields of a new ad, in the order they are filled.
const std::array<std::pair<Field, std::string_view>, 18> kAdFields{{
    {C::Email, "EMAIL="},       {C::Graphics, "GRAPHICS="}, {C::AdName, "ADNAME="},
    {C::Address, "ADDRESS="},   {C::City, "CITY="},         {C::State, "STATE="},
    {C::Zip, "ZIP="},           {C::Phone, "PHONE="},       {C::Fax, "FAX="},
    {C::Payment, "PAYMENT="},   {C::CardNumber, "CARDNUMBER="}, {C::Expire, "EXPIRE="},
    {C::Routing, "ROUTING="},   {C::BankName, "BANKNAME="}, {C::Category, "CATEGORY="},
    {C::Key1, "KEY1="},         {C::Key2, "KEY2="},         {C::Key3, "KEY3="},
}};

template <typename Record>
void AppendRecord(Disk& disk, const char* name, const Record& record) {
  RecordFile file(disk, name, Record::kLength);
  file.Write(file.Count() + 1, record);
  file.Close();
}

// Calls `act` for every line of pass.3 that is a submission of the kind.
template <typename Act>
void ForEachSubmission(Disk& disk, std::string_view marker, Act act) {
  LineReader reader(disk, kPass3);
  std::string line;
  while (reader.Next(line)) {
    if (IsSubmission(line, marker)) act(line);
  }
}
}  // namespace

CustomerRecord NewAdRecord(Pc& pc, std::string_view line) {
  CustomerRecord ad;
  ad.SetText(C::Validated, "NO");
  for (const auto& [field, key] : kAdFields) ad.SetText(field, FindFormValue(line, key));
  // The file names come from the name as stored, so it is set first.
  const std::string adName = ad.Text(C::AdName);
  ad.SetText(C::AdFile, WriteAdTextFile(pc, WrapText(FindFormValue(line, "ADVERTISEMENT="), kWrapWidth), adName));
  ad.SetText(C::AutoFile, WriteAdTextFile(pc, WrapText(FindFormValue(line, "AUTORESPOND="), kWrapWidth), adName));
  ad.SetInt32(C::Entered, static_cast<std::int32_t>(TodayJulianDay(pc)));
  return ad;
}

SubscriberRecord NewSubscriberRecord(std::string_view line) {
  SubscriberRecord subscription;
  subscription.SetText(SubscriberRecord::Email, FindFormValue(line, "EMAIL="));
  subscription.SetText(SubscriberRecord::Category, FindFormValue(line, "SUBSCRIBED="));
  return subscription;
}

void ImportSubmissions(Pc& pc) {
  // The scan before it has said so: the work files are an earlier run's.
  const ConfigRecord config = ReadConfig(pc.disk);
  if (MailDirectoryFaultOf(pc.disk, config)) return;
  const std::string mailDirectory = MailDirectory(config);
  MarkStepRunning(pc, ImportStep::Import);
  if (pc.disk.Exists(kPass3)) {
    ForEachSubmission(pc.disk, kAdMarker,
                      [&](const std::string& line) { AppendRecord(pc.disk, kCustomerFile, NewAdRecord(pc, line)); });
    ForEachSubmission(pc.disk, kSubscriptionMarker, [&](const std::string& line) {
      AppendRecord(pc.disk, kSubscriberFile, NewSubscriberRecord(line));
    });
    {
      std::optional<LineWriter> requests;  // pass.4 comes with the first request
      ForEachSubmission(pc.disk, kInformationMarker, [&](const std::string& line) {
        if (!requests) requests.emplace(pc.disk, kPass4);
        requests->Write(FindFormValue(line, "EMAIL="));
        requests->Write(FindFormValue(line, "AUTOFILE="));
      });
      if (requests) requests->Close();
    }
    AnswerInformationRequests(pc, mailDirectory);
  }
  MarkStepFinished(pc, ImportStep::Import);
  MarkStepFinished(pc, ImportStep::Finished);
  PauseSeconds(pc, 3, false);
}
