/*
 * Copies the text screen, from row 1 down, to the printer.
 */
#include "screens/print_screen.h"

#include "pc/pc.h"

void PrintScreen(Pc& pc) {
  std::string rows;
  for (int row = 1; row <= pc.screen.Rows(); ++row) rows += pc.screen.RowText(row) + "\r\n";
  pc.printer->Send(rows);
  pc.printer->Send("\f");
}
