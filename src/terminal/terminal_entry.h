#pragma once

// Whether the terminal database has the entry (TERM's for nullptr). Asked
// apart from newterm, which keeps memory of a failed attempt.
bool HasTerminalEntry(const char* name, int fd);
