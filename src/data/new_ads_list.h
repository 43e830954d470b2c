#pragma once
#include <cstdint>

#include "pc/disk.h"

// Validating an ad changes two files: the ad's record ("YES" and the day, in
// one write) and update.dat (its number appended). An intent file
// (validate.$$$), fsynced first, lets the next run complete a validation
// interrupted between the two, so that an ad is either validated and listed
// once, or neither.

// Validates ad `number` on day `today`.
void ValidateAd(Disk& disk, long number, std::int32_t today);

// Completes a validation that a crash left half done: an ad that was marked
// "YES" is listed; one that was not stays as it is, unlisted. Whatever reads
// update.dat, appends to it or renumbers the ads calls this first.
void FinishInterruptedValidation(Disk& disk);
