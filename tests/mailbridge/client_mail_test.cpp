// Form mail as mail clients send it (tests/fixtures/mail/clients, made by
// make_client_mail.py there): flowed at 72 and 76 with and without delsp,
// quoted-printable soft breaks, base64, HTML only, multipart/alternative,
// forwarded and quoted. Each is filed, scanned and imported, and every field
// of the ad comes out exact.
#include <gtest/gtest.h>

#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "support/records.h"

namespace {
using C = CustomerRecord;

// The ad of every fixture in the PC's character set: u-umlaut 0x81, sharp s
// 0xE1, e-acute 0x82, o-umlaut 0x94, a-grave 0x85, o-circumflex 0x93.
const FieldValues kFields = {
    {C::Validated, "NO"},
    {C::Email, "gr\x81n@example.net"},
    {C::Graphics, "http://www.example.net/twin-engine-boat.gif"},
    {C::AdName, "J\x81rgen M\x81ller"},
    {C::Address,
     "12 Quay R\x94"
     "ad"},
    {C::City, "Portsmouth"},
    {C::State, "NH"},
    {C::Zip, "03801"},
    {C::Phone, "555-0100"},
    {C::Fax, "555-0101"},
    {C::Payment, "Check"},
    {C::CardNumber, "4111111111111111"},
    {C::Expire, "12/97"},
    {C::Routing, "011000015"},
    {C::BankName, "First Harbour Bank"},
    {C::Category, "BOATS"},
    {C::Key1, "sail"},
    {C::Key2, "caf\x82"},
    {C::Key3, "r\x82sum\x82"},
};
const std::string kAdText =
    "Fast boat, twin engines & a trailer. Gr\x81\xE1"
    "e from the harbour; caf\x82 on board,\r\n"
    "sleeps four. Call evenings after six.\r\n";
const std::string kAutoText = "Moored in Harbour Bay. Viewing on weekends, \x85 bient\x93t.\r\n";

TEST(ClientMail, EveryFieldOfTheAdArrivesWhateverTheClientMadeOfTheLine) {
  const char* const kShapes[] = {"flowed72_delsp", "flowed76",    "flowed72_qp", "flowed76_base64", "qp_soft_breaks",
                                 "html_only",      "alternative", "forwarded",   "quoted_reply"};
  for (const char* shape : kShapes) {
    SCOPED_TRACE(shape);
    ScanDesk desk;
    desk.machine.clock.Set({1996, 3, 9, 10, 0, 0, 0});
    const std::string raw = ReadFileBytes(FixturePath(std::string("mail/clients/") + shape + ".eml"));
    const std::optional<std::string> entry = FolderEntry(raw);
    ASSERT_TRUE(entry.has_value());
    FileIntoFolder(desk.pc.disk, desk.mailDirectory, *entry);
    ScanMailFolder(desk.pc);
    ImportSubmissions(desk.pc);
    const auto ads = ReadCustomers(desk.dir / kCustomerFile);
    ASSERT_EQ(ads.size(), 1u);
    FieldValues fields = kFields;
    fields.emplace_back(C::AdFile, ads[0].Trimmed(C::AdFile));
    fields.emplace_back(C::AutoFile, ads[0].Trimmed(C::AutoFile));
    EXPECT_EQ(std::string(ads[0].View()), std::string(Ad(fields, JulianDayOf(1996, 3, 9)).View()));
    EXPECT_EQ(desk.Read(ads[0].Trimmed(C::AdFile)), kAdText);
    EXPECT_EQ(desk.Read(ads[0].Trimmed(C::AutoFile)), kAutoText);
  }
}
}  // namespace
