#pragma once
#include <optional>
#include <string_view>

#include "pc/pc.h"

// Queues one message per subscriber of the category of every ad listed in
// update.dat, then deletes the list.
void SendNewAds(Pc& pc);

// The record number a line of update.dat names, or nothing when the line names
// no record from 1 to `count`.
std::optional<long> ListedRecordNumber(std::string_view line, long count);
