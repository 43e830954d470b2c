#pragma once
// Databases for the page tests, built from readable field values.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "data/record_file.h"
#include "pc/disk.h"
#include "support/records.h"
#include "support/test_support.h"

namespace page_fixture {

using Values = FieldValues;

// The records go through the program's own record files, on its disk.
template <typename Record>
void WriteRecordFile(Disk& disk, const char* name, const std::vector<Record>& records) {
  RecordFile file(disk, name, Record::kLength);
  for (std::size_t i = 0; i < records.size(); ++i) file.Write(static_cast<long>(i + 1), records[i]);
  file.Close();
}

inline void WriteConfig(Disk& disk, const Values& values) {
  WriteRecordFile(disk, kConfigFile, std::vector{Config(values)});
}

inline void WriteCategories(Disk& disk, const std::map<int, std::string>& names) {
  WriteRecordFile(disk, kCategoryFile, std::vector{CategoriesBySlot(names)});
}

inline void WriteCustomers(Disk& disk, const std::vector<CustomerRecord>& ads) {
  WriteRecordFile(disk, kCustomerFile, ads);
}

// A text file of lines ended by CR LF.
inline void WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileBytes(path, bytes);
}

// The database of most page tests: several categories, ads in every state,
// with and without text files, a category renamed after its ads came in,
// and submitted texts that need escaping. The settings are the caller's.
inline void WriteAdDatabase(const std::filesystem::path& directory, Disk& disk) {
  using R = CustomerRecord;
  WriteCategories(disk, {{1, "For Sale"}, {2, "TV"}, {3, "BOATS"}, {5, "Renamed Pets"}, {6, "X"}});
  WriteCustomers(disk, {
      // 1: published on 1.htm with picture, text and auto-responder.
      Ad({{R::Validated, "YES"}, {R::Email, "john@example.com"}, {R::Graphics, "http://pics.example/bike.gif"},
          {R::AdName, "JOHN SMITH"}, {R::City, "Oslo"}, {R::State, "NO"}, {R::Category, "FOR SALE"},
          {R::Key1, "bike"}, {R::Key2, "red"}, {R::AdFile, "AD1.TXT"}, {R::AutoFile, "AD1A.TXT"}}),
      // 2 and 3: new and deleted, never published.
      Ad({{R::Validated, "NO"}, {R::AdName, "NEW ONE"}, {R::Category, "BOATS"}, {R::Key1, "sail"},
          {R::AdFile, "AD2.TXT"}}),
      Ad({{R::Validated, "DEL"}, {R::AdName, "GONE"}, {R::Category, "BOATS"}, {R::Key1, "sail"},
          {R::AdFile, "AD3.TXT"}}),
      // 4: texts with the characters that must be escaped; a 1-character picture.
      Ad({{R::Validated, "YES"}, {R::Email, "jo&co@example.com"}, {R::Graphics, "x"},
          {R::AdName, "Jo & \"Co\" <Ltd>"}, {R::City, "Bergen<"}, {R::State, "AB"}, {R::Category, "boats"},
          {R::Key1, "say \"hi\""}, {R::Key2, "<b>"}, {R::Key3, "back\\slash"}, {R::AdFile, "ad4.txt"}},
         JulianDayOf(1996, 12, 25)),
      // 5: "yes" in lower case, no ad text, an auto-responder, a 2-character picture.
      Ad({{R::Validated, "yes"}, {R::Email, "sea@example.com"}, {R::Graphics, "ab"}, {R::AdName, "SEA DOG"},
          {R::City, "Kiel"}, {R::Category, "BOATS   "}, {R::Key1, "sail"}, {R::Key2, "sailing"},
          {R::AutoFile, "AD5.TXT"}},
         JulianDayOf(1997, 1, 2)),
      // 6: its category was renamed after the import; 7: names a 2-character slot.
      Ad({{R::Validated, "YES"}, {R::AdName, "PET SHOP"}, {R::Category, "PETS"}, {R::Key1, "sail"},
          {R::AdFile, "AD6.TXT"}}),
      Ad({{R::Validated, "YES"}, {R::AdName, "TV SHOP"}, {R::Category, "TV"}, {R::Key1, "sail"},
          {R::AdFile, "AD7.TXT"}}),
      // 8: no category; its text file is missing; a 3-character picture.
      Ad({{R::Validated, "YES"}, {R::Email, "who@example.com"}, {R::Graphics, "abc"}, {R::AdName, "NOBODY"},
          {R::City, "Rome"}, {R::State, "IT"}, {R::Key3, "sail boat"}, {R::AdFile, "AD8.TXT"}},
         JulianDayOf(1998, 10, 31)),
      // 9: blank keywords.
      Ad({{R::Validated, "YES "}, {R::Email, "ann@example.com"}, {R::AdName, "ANN"}, {R::City, "Paris"},
          {R::State, "FR"}, {R::Category, "For Sale"}, {R::AdFile, "AD9.TXT"}},
         JulianDayOf(1999, 2, 28)),
  });
  WriteTextFile(directory / "AD1.TXT", {"Blue bike, 3 gears.", "Call after 6 <b>&\"now\"</b>."});
  WriteTextFile(directory / "AD1A.TXT", {"The bike is still for sale."});
  for (const char* name : {"AD2.TXT", "AD3.TXT", "AD6.TXT", "AD7.TXT"}) WriteTextFile(directory / name, {"hidden"});
  WriteTextFile(directory / "AD4.TXT", {"  Sail boat,  two masts  "});
  WriteTextFile(directory / "AD5.TXT", {"Ask me about sailing."});
  WriteTextFile(directory / "AD9.TXT", {"Old piano.", "", "Free to collect."});
}

// The settings with everything the category pages can show switched on.
inline Values AllPageSettings() {
  using C = ConfigRecord;
  return {{C::MakeFind, "Y"}, {C::MakeMorph, "Y"}, {C::AutoResponder, "Y"}, {C::Graphics, "Y"},
          {C::EmailAddress, "ADS@TOLVERA.EXAMPLE"}, {C::Title, "TOLVERA CLASSIFIEDS"},
          {C::GifFile, "LOGO.GIF"}, {C::DisclaimerFile, "DISCLAIM.TXT"}};
}

inline void WriteOperatorFiles(const std::filesystem::path& directory) {
  WriteFileBytes(directory / "logo.gif", "GIF89a");
  WriteTextFile(directory / "disclaim.txt", {"Ads are the advertisers' own.", "No <b>warranty</b> & no refunds."});
}

// The ad database with every page setting on and the operator's files; and
// `siteSettings` as tolvera.conf, unless it is empty.
inline void WriteFullSite(const std::filesystem::path& directory, Disk& disk, const std::string& siteSettings = "") {
  WriteConfig(disk, AllPageSettings());
  WriteAdDatabase(directory, disk);
  WriteOperatorFiles(directory);
  if (!siteSettings.empty()) WriteFileBytes(directory / "tolvera.conf", siteSettings);
}

}  // namespace page_fixture
