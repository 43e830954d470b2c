#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct Pc;

// Records in a record file, which is created empty when missing.
int CountRecords(Pc& pc, std::string_view fileName, std::size_t recordLength);
// Shows the record count and asks for a record number with `prompt`. A text
// that is no number, or one too large for the program's integers, gives 0.
int AskRecordNumber(Pc& pc, int count, std::string_view prompt);
// Shows `heading` and asks for a search keyword, returned as typed.
std::string AskKeyword(Pc& pc, std::string_view heading);
// "That Record Number Does Not Exist!" over a wiped screen, for 4 seconds or
// until a key.
void ShowNoSuchRecord(Pc& pc);
// A one-line notice over a cleared screen, for 4 seconds or until a key;
// leaves colours 15 on 0.
void ShowNotice(Pc& pc, std::string_view text);

inline constexpr std::string_view kNotFound = "The Search Word That You Entered Was Not Found.";
