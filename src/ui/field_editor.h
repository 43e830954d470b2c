#pragma once
#include <string>
#include <vector>

#include "pc/vga_palette.h"

struct Pc;

struct FormField {
  int row;
  int column;
  int length;
  int escLock = 0;  // 1: ESC is refused in this field
  // 0 any printable (ASCII and the PC's characters from 128 up), 1 digits
  // and blank, 2 digits, blank, "-" and "."
  int kind = 0;
};

enum class EditOutcome { Saved, Aborted };

// The one form editor. `texts` come back edited; after Saved each has had
// code 0 bytes turned into blanks and its trailing blanks removed.
EditOutcome EditFields(Pc& pc, const std::vector<FormField>& fields, std::vector<std::string>& texts,
                       Colour editForeground, Colour editBackground);
