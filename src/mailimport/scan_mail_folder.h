#pragma once
#include "mailimport/submission_limits.h"
#include "pc/pc.h"

// Copies the mail folder, keeps the submitted form lines, decodes them into
// pass.3 and leaves the folder empty, showing its progress on data.bin.
// Mail for which customer.dat or sub.dat has no record number up to
// `mostRecords` left stays in the folder (tests give a smaller number).
void ScanMailFolder(Pc& pc, long mostRecords = kMostRecords);
