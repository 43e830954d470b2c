#pragma once
#include <string_view>

#include "data/layouts.h"
#include "pc/pc.h"

// Turns the decoded submissions of pass.3 into new ads, new subscriptions and
// answered information requests.
void ImportSubmissions(Pc& pc);

// A new ad from its form line, waiting for validation, with its ad text and
// auto-responder text written to files of their own.
CustomerRecord NewAdRecord(Pc& pc, std::string_view line);
SubscriberRecord NewSubscriberRecord(std::string_view line);
