#pragma once
#include <cstdint>
#include <string_view>

#include "pc/pc.h"

// The work files of the scan, in the current directory.
inline constexpr const char* kPass1 = "pass.1";
inline constexpr const char* kPass2 = "pass.2";
inline constexpr const char* kPass3 = "pass.3";
inline constexpr const char* kPass4 = "pass.4";

class ProgressBar;

// The folder is read in large blocks (it can hold hundreds of megabytes);
// tests give small ones, so that lines and markers cross block ends.
inline constexpr std::size_t kScanBlock = std::size_t{1} << 20;
inline constexpr std::size_t kSmallestScanBlock = 64;

// Copies the first `size` bytes of the message file, from its first "<" on,
// to pass.1 behind LF CR LF, with every LF and every byte 26 turned into a
// CR; nothing when there is no "<". Appends to pass.1. Every byte read
// advances the bar.
void CopyFolderToPass1(Pc& pc, std::string_view messageFile, std::int64_t size, ProgressBar& bar,
                       std::size_t blockSize = kScanBlock);

// Appends the lines of `from` that hold a submission marker to `to`, which is
// created even when none does. A line is read up to a CR; an LF right after
// the CR belongs to the line end. Lines without a marker are never held in
// memory, however long they are.
void SelectSubmissionLines(Disk& disk, std::string_view from, std::string_view to, std::size_t blockSize = kScanBlock);
