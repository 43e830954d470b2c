#pragma once
#include "mailing/queued_message.h"
#include "pc/pc.h"

// Answers each request of pass.4 (address, then file name), numbered from 1,
// from request `from` on, whose file is the auto-responder file of a validated
// ad and still exists, by queueing that file's lines to the address (the
// queue's last batch waits for its Finish). The progress screen counts them.
// Gives how many requests are answered, those before `from` included.
long AnswerInformationRequests(Pc& pc, MessageQueue& queue, long from);
