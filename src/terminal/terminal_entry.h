#pragma once

// Whether the terminfo database has the entry (TERM's for nullptr). Checked
// with setupterm apart from newterm, which remembers a failed lookup.
bool HasTerminalEntry(const char* name, int fd);
