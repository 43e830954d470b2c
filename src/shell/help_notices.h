#pragma once

struct ConfigRecord;
struct Pc;

enum class Notice { kStart, kSend, kForm, kHtml, kBrowse };

// An "ALERT: ONLINE HELP" window that waits for a key; nothing unless the
// OnlineHelp setting is on.
void ShowHelpNotice(Pc& pc, const ConfigRecord& config, Notice notice);
