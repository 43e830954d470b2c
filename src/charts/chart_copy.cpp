/*
 * Ends a chart by saving the graphics screen as a PNG, waiting for a key and going back to text
 * mode. A failed save travels as a string, empty for success, and is shown only once the text
 * screen is back.
 */
#include "charts/chart_copy.h"

#include <memory>

#include "pc/dos_error.h"
#include "pc/pc.h"
#include "png/graphics_png.h"

std::string SaveChartCopy(Pc& pc, std::string_view name) {
  const std::string bytes = GraphicsPng(pc.graphics);
  std::unique_ptr<DiskFile> file;
  try {
    file = pc.disk.Create(name);
    file->Append(bytes);
    file->Close();
    return "";
  } catch (const DosError& error) {
    // A partly written PNG of ours is deleted; when Create itself failed,
    // the file there is left alone.
    if (file) {
      // A failing clean-up must not replace the first error, which is the one returned.
      try {
        file.reset();
        pc.disk.Delete(name);
      } catch (const DosError&) {
      }
    }
    return error.what();
  }
}

void ShowChartUntilKey(Pc& pc, std::string_view copyName) {
  const std::string failure = SaveChartCopy(pc, copyName);
  WaitKey(pc);
  SetTextMode(pc, 25);
  if (failure.empty()) return;
  pc.screen.Clear();
  pc.screen.SetColors(Colour::kLightRed, Colour::kBlack);
  pc.screen.WriteAt(12, 10, "The picture of the chart could not be saved:");
  // Seventy characters from column 10 end at column 79.
  pc.screen.WriteAt(13, 10, failure.substr(0, 70));
  PauseSeconds(pc, 5);
}
