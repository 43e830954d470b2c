#pragma once
#include "mailing/queued_message.h"
#include "pc/pc.h"

// Queues one message per subscriber of the category of every ad listed in
// update.dat, and the list is gone. A run cut off goes on at the next run
// where it stopped, so every message is queued once. The screen counts the
// messages queued of those planned.
void SendNewAds(Pc& pc, const QueueOptions& options = {});
