#pragma once
#include <string_view>

#include "pc/pc.h"

// Answers each request of pass.4 (address, then file name) whose file is the
// auto-responder file of a validated ad and still exists, by queueing that
// file's lines to the address in the mail directory.
void AnswerInformationRequests(Pc& pc, std::string_view mailDirectory);
