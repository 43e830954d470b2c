#pragma once
#include <string_view>

#include "data/layouts.h"
#include "data/progress_log.h"
#include "mailing/queued_message.h"
#include "pc/pc.h"

// Turns the decoded submissions of pass.3 into new ads, new subscriptions and
// answered information requests; the scan's log, when there is one, says how
// far that got.
void ImportSubmissions(Pc& pc, const QueueOptions& replyOptions = {});

// The import from the log's last entry to its end, when the log goes.
void ImportFromLog(Pc& pc, std::string_view mailDirectory, ProgressLog& log, const QueueOptions& replyOptions = {});

// A new ad from its form line, waiting for validation, with its ad text and
// auto-responder text written to files of their own.
CustomerRecord NewAdRecord(Pc& pc, std::string_view line);
SubscriberRecord NewSubscriberRecord(std::string_view line);
