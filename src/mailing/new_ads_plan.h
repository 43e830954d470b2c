#pragma once
#include <optional>
#include <string_view>

#include "data/record_file.h"
#include "pc/disk.h"

// The messages of one mailing, planned before the first is queued: one record
// per message, with the subscriber's address and the ad's category and text
// files. Sending goes through the plan by number, so a mailing cut off goes on
// at the same message whatever changed in the data files meanwhile.
struct PlannedMessage : FixedRecord<84> {
  static constexpr Field Email{0, 30};
  static constexpr Field Category{30, 30};
  static constexpr Field AdFile{60, 12};
  static constexpr Field AutoFile{72, 12};
  static constexpr std::array<Field, 4> kFields{Email, Category, AdFile, AutoFile};
};
static_assert(CoversExactly(PlannedMessage::kFields, PlannedMessage::kLength));

// The list being planned: update.dat under another name, so that ads
// validated meanwhile start a list of their own.
inline constexpr const char* kListInMailing = "update.$$$";
inline constexpr const char* kMailingPlan = "mailing.dat";
inline constexpr const char* kMailingPlanInWriting = "mailing.$$$";

// Plans one message for every subscription (in record order) to the category
// of every ad listed in `list` (in list order) whose text file exists, and
// fsyncs the plan, then renames it into place atomically.
void WriteMailingPlan(Disk& disk, std::string_view list);

// The record number a line of update.dat names, or nothing when the line names
// no record from 1 to `count`.
std::optional<long> ListedRecordNumber(std::string_view line, long count);
