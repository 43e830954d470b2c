#pragma once
#include <array>

#include "data/record_file.h"

// config.dat: the settings, one record.
struct ConfigRecord : FixedRecord<259> {
  // Each offset is the sum of the widths before it: 0 + 50 puts UseMouse at 50. Widening one field
  // moves all that follow and the record length.
  static constexpr Field PegasusPath{0, 50};
  static constexpr Field UseMouse{50, 1};
  static constexpr Field OnlineHelp{51, 1};
  static constexpr Field MakeMorph{52, 1};
  static constexpr Field MakeFind{53, 1};
  static constexpr Field AutoResponder{54, 1};
  static constexpr Field RequireAddress{55, 1};
  static constexpr Field RequirePhone{56, 1};
  static constexpr Field AcceptChecks{57, 1};
  static constexpr Field AcceptMoneyOrders{58, 1};
  static constexpr Field AcceptCash{59, 1};
  static constexpr Field AcceptAmex{60, 1};
  static constexpr Field AcceptVisa{61, 1};
  static constexpr Field AcceptOnlineChecks{62, 1};
  static constexpr Field FreeOrCommercial{63, 1};
  static constexpr Field EmailAddress{64, 50};
  static constexpr Field HomepageUrl{114, 50};
  // Kept as text, as Price is; the pie chart converts both with NumericValue.
  static constexpr Field AdDays{164, 6};
  static constexpr Field Price{170, 4};
  static constexpr Field AdRows{174, 3};
  static constexpr Field AdColumns{177, 3};
  static constexpr Field Graphics{180, 1};
  static constexpr Field AutoRows{181, 3};
  static constexpr Field AutoColumns{184, 3};
  // Twelve characters hold a DOS name of eight, a point and three.
  static constexpr Field DisplayFile{187, 12};
  static constexpr Field DisclaimerFile{199, 12};
  static constexpr Field GifFile{211, 12};
  static constexpr Field Title{223, 36};
  // In record order, which is also the settings editor's field order.
  static constexpr std::array<Field, 28> kFields{
      PegasusPath, UseMouse,     OnlineHelp,  MakeMorph,   MakeFind,       AutoResponder, RequireAddress,
      RequirePhone, AcceptChecks, AcceptMoneyOrders, AcceptCash, AcceptAmex, AcceptVisa, AcceptOnlineChecks,
      FreeOrCommercial, EmailAddress, HomepageUrl, AdDays, Price, AdRows, AdColumns,
      Graphics, AutoRows, AutoColumns, DisplayFile, DisclaimerFile, GifFile, Title};
};
// The build stops here if an edit leaves the list and the record length at odds; the last field
// ends at 223 + 36 = 259.
static_assert(CoversExactly(ConfigRecord::kFields, ConfigRecord::kLength));

// class.dat: thirty category names, one record. Slot 1 to 30.
constexpr Field CategoryNameField(int slot) { return Field{static_cast<std::size_t>(slot - 1) * 30, 30}; }

// Slot 1 starts at byte 0, slot 2 at 30 and slot 30 at 870, which ends the record at 900. Slot 0
// would wrap round to a huge offset, because the difference is made unsigned.
struct CategoryTable : FixedRecord<900> {
  static constexpr int kCategories = 30;
  static constexpr Field CategoryName(int slot) { return CategoryNameField(slot); }
  // Filled through the free function because a member function cannot be called in a constant
  // expression before the class is complete.
  static constexpr std::array<Field, 30> kFields = [] {
    std::array<Field, 30> fields{};
    for (int slot = 1; slot <= 30; ++slot) fields[slot - 1] = CategoryNameField(slot);
    return fields;
  }();
};
static_assert(CoversExactly(CategoryTable::kFields, CategoryTable::kLength));

// What an ad's Validated field holds: waiting for the operator, validated,
// or deleted. A deleted subscription's Email holds the same mark, and so
// does the recipient of a message queued for it.
inline constexpr std::string_view kValidatedNo = "NO";
inline constexpr std::string_view kValidatedYes = "YES";
inline constexpr std::string_view kDeletedMark = "DEL";

// customer.dat: one record per ad.
struct CustomerRecord : FixedRecord<451> {
  static constexpr Field Validated{0, 3};
  // A day number; adding AdDays gives the expiry day. Offset 3 is not aligned for a four-byte
  // integer, so it is read through Int32 and not by casting a pointer.
  static constexpr Field Entered{3, 4};  // int32
  static constexpr Field Email{7, 30};
  static constexpr Field Graphics{37, 50};
  static constexpr Field AdName{87, 30};
  static constexpr Field Address{117, 30};
  static constexpr Field City{147, 30};
  static constexpr Field State{177, 5};
  static constexpr Field Zip{182, 15};
  static constexpr Field Phone{197, 15};
  static constexpr Field Fax{212, 15};
  static constexpr Field Payment{227, 20};
  static constexpr Field CardNumber{247, 20};
  static constexpr Field Expire{267, 10};
  static constexpr Field Routing{277, 25};
  static constexpr Field BankName{302, 50};
  // As wide as a name in class.dat, so a category name fits uncut.
  static constexpr Field Category{352, 30};
  static constexpr Field Key1{382, 15};
  static constexpr Field Key2{397, 15};
  static constexpr Field Key3{412, 15};
  static constexpr Field AdFile{427, 12};
  static constexpr Field AutoFile{439, 12};
  static constexpr std::array<Field, 22> kFields{
      Validated, Entered, Email, Graphics, AdName,  Address,  City, State, Zip,  Phone, Fax,
      Payment,   CardNumber, Expire, Routing, BankName, Category, Key1, Key2, Key3, AdFile, AutoFile};
};
static_assert(CoversExactly(CustomerRecord::kFields, CustomerRecord::kLength));

// sub.dat: one record per subscription.
struct SubscriberRecord : FixedRecord<60> {
  static constexpr Field Email{0, 30};
  static constexpr Field Category{30, 30};
  static constexpr std::array<Field, 2> kFields{Email, Category};
};
static_assert(CoversExactly(SubscriberRecord::kFields, SubscriberRecord::kLength));

// The files by their names in the current directory.
inline constexpr const char* kConfigFile = "config.dat";
inline constexpr const char* kCategoryFile = "class.dat";
inline constexpr const char* kCustomerFile = "customer.dat";
inline constexpr const char* kSubscriberFile = "sub.dat";
inline constexpr const char* kNewAdsList = "update.dat";  // NewAdsList
inline constexpr const char* kArchiveLog = "archive.dat";  // ArchiveLog

// Record 1 of config.dat, or a blank record when the file holds none. Opening
// creates the file empty when it is missing, as every reader of it did.
ConfigRecord ReadConfig(Disk& disk);
// The same without creating a missing file; all zero bytes when missing.
ConfigRecord ReadConfigIfExists(Disk& disk);
// Gives a blank record when class.dat holds none and, like ReadConfig, creates a missing file; a
// caller that must not do so tests Exists first.
CategoryTable ReadCategories(Disk& disk);
