// Writes a ready demo directory's settings, categories and a mail folder with
// a few submissions, so a new operator can try every menu at once.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "data/mail_client_files.h"
#include "data/record_file.h"
#include "pc/disk.h"

namespace {

// Fills the whole record in memory, then writes it as record 1, the first number in a record file.
void WriteConfig(Disk& disk) {
  ConfigRecord config;
  // Some values depend on the other writers: PMAIL is the folder WriteMailFolder creates, and
  // DISCLAIM.TXT is the text main writes. Change them together. The display and GIF names stay
  // blank because no such files are made here.
  const std::vector<std::pair<Field, std::string>> values = {
      {ConfigRecord::PegasusPath, "PMAIL"},     {ConfigRecord::UseMouse, "Y"},
      {ConfigRecord::OnlineHelp, "N"},          {ConfigRecord::MakeMorph, "Y"},
      {ConfigRecord::MakeFind, "Y"},            {ConfigRecord::AutoResponder, "Y"},
      {ConfigRecord::RequireAddress, "Y"},      {ConfigRecord::RequirePhone, "Y"},
      {ConfigRecord::AcceptChecks, "Y"},        {ConfigRecord::AcceptMoneyOrders, "Y"},
      {ConfigRecord::AcceptCash, "N"},          {ConfigRecord::AcceptAmex, "N"},
      {ConfigRecord::AcceptVisa, "Y"},          {ConfigRecord::AcceptOnlineChecks, "N"},
      {ConfigRecord::FreeOrCommercial, "C"},    {ConfigRecord::EmailAddress, "ADS@EXAMPLE.COM"},
      {ConfigRecord::HomepageUrl, "HTTP://WWW.EXAMPLE.COM/"}, {ConfigRecord::AdDays, "30"},
      {ConfigRecord::Price, "25"},              {ConfigRecord::AdRows, "10"},
      {ConfigRecord::AdColumns, "60"},          {ConfigRecord::Graphics, "Y"},
      {ConfigRecord::AutoRows, "5"},            {ConfigRecord::AutoColumns, "60"},
      {ConfigRecord::DisplayFile, ""},          {ConfigRecord::DisclaimerFile, "DISCLAIM.TXT"},
      {ConfigRecord::GifFile, ""},              {ConfigRecord::Title, "DEMO CLASSIFIED ADS"},
  };
  for (const auto& [field, value] : values) config.SetText(field, value);
  RecordFile file(disk, kConfigFile, ConfigRecord::kLength);
  file.Write(1, config);
  file.Close();
}

// All categories share one record. Slots count from 1 and the names from 0, so slot 1 takes
// names[0], Boats, and slot 8 takes For Sale. Later slots are set to blank, and the size test
// keeps the index inside the list.
void WriteCategories(Disk& disk) {
  const std::vector<std::string> names = {"Boats", "Cars & Trucks", "Computers", "Real Estate", "Jobs",
                                          "Pets",  "Services",      "For Sale"};
  CategoryTable table;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    table.SetText(CategoryTable::CategoryName(slot), slot <= static_cast<int>(names.size()) ? names[slot - 1] : "");
  }
  RecordFile file(disk, kCategoryFile, CategoryTable::kLength);
  file.Write(1, table);
  file.Close();
}

// Writes the bytes exactly as given, so callers supply their own CR LF line ends and end marks.
// The name is looked up through the disk, relative to the demo directory.
void WriteFile(Disk& disk, const std::string& name, const std::string& bytes) {
  auto file = disk.Create(name);
  file->Append(bytes);
  file->Close();
}

// The folder must exist before WriteFile can create files in it. Both messages go into one message
// file, beside an index file with no content.
void WriteMailFolder(Disk& disk) {
  std::filesystem::create_directories(disk.Resolve("pmail"));
  // The form data is URL-encoded: + stands for a space and %2C for a comma. The ad fits the
  // settings above, with an address, a phone number and payment by check, and its category is one
  // that WriteCategories stores.
  const std::string ad =
      "From: jo@example.org\r\nTo: ads@example.com\r\nSubject: Form posted from a browser\r\n\r\n"
      "<form data follows>\r\n"
      "TOLVERA=YES&EMAIL=jo@example.org&ADNAME=Jo+Sailor&ADDRESS=1+Harbour+Road&CITY=Portsmouth&STATE=NH"
      "&ZIP=03801&PHONE=555-0100&FAX=&PAYMENT=CHECK&CATEGORY=Boats&KEY1=sail&KEY2=dinghy&KEY3=wood"
      "&ADVERTISEMENT=Wooden+sailing+dinghy%2C+twelve+feet%2C+with+oars+and+a+trailer.+Ready+to+sail."
      "&AUTORESPOND=Photos+and+the+survey+are+available+on+request.\r\n\x1a";
  // SUBSCRIBE in the TOLVERA field, where the ad has YES, marks the other kind of submission.
  const std::string subscription =
      "From: sam@example.net\r\nSubject: Subscription\r\n\r\n"
      "<subscription>\r\nTOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=sam@example.net\r\n\x1a";
  // Each message ends with its own 0x1A byte, so plain joining keeps the two apart.
  WriteFile(disk, "pmail/" + std::string(kFolderMessageFile), ad + subscription);
  WriteFile(disk, "pmail/" + std::string(kFolderIndexFile), "");
}

}  // namespace

// Needs exactly one argument and returns 2 otherwise. The directory is created first, since every
// writer works through a disk rooted there; after that the writers do not depend on each other's
// order.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_files <directory>\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  Disk disk(std::filesystem::absolute(argv[1]));
  WriteConfig(disk);
  WriteCategories(disk);
  WriteFile(disk, "disclaim.txt", "Ads are published as submitted.\r\nThe service takes no responsibility for their content.\r\n");
  WriteMailFolder(disk);
  return 0;
}
