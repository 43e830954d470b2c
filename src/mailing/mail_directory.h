#pragma once
#include <string>

#include "data/layouts.h"
#include "pc/pc.h"

// The settings' mail directory (`PegasusPath`) without its trailing blanks;
// empty when none is set. A blank path would put the queue into the root
// directory, so whatever works in the mail directory refuses an empty one.
std::string MailDirectory(const ConfigRecord& config);

// Says that no mail directory is set and where it is set, from `row` on,
// for a few seconds or until a key.
void ShowMailDirectoryMissing(Pc& pc, int row);
