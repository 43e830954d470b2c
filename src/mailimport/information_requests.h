#pragma once
#include "data/progress_log.h"
#include "pc/pc.h"

// At most one reply a day to one address for one ad file: the requests
// answered today are listed in replied.txt (the day's number on its first
// line, then an address and a file name a line, upper-cased).
inline constexpr const char* kRepliedFile = "replied.txt";

// pass.4: the address and the file name of every information request in
// pass.3 that asks for a file no earlier request of today asked for to the
// same address; those are added to replied.txt. The file's length before is
// noted in the log (REQUESTING), so that a rerun after a crash truncates back
// to it and lists each request once.
void WriteRequests(Pc& pc, ProgressLog& log);
