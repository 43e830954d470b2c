#pragma once
#include "pc/pc.h"

// Copies the mail folder, keeps the submitted form lines, decodes them into
// pass.3 and leaves the folder empty, showing its progress on data.bin.
void ScanMailFolder(Pc& pc);
