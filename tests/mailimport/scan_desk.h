/*
 * Sets up a desk ready for a scan: building one stores an encoded picture and the configuration,
 * while the mail folder stays absent until WriteFolder makes it.
 */
#pragma once
#include <string>

#include "mailing/mail_fixture.h"
#include "ui/screen_image.h"

// A desk with the progress picture and, when given, a mail folder.
struct ScanDesk : MailDesk {
  ScreenImage picture{};

  ScanDesk() {
    for (int cell = 0; cell < 2000; ++cell) {
      // Character first, attribute second: cell 27 puts 'b' at byte 54 and 0x1F at byte 55.
      picture[2 * cell] = static_cast<std::uint8_t>('a' + cell % 26);
      picture[2 * cell + 1] = 0x1F;
    }
    WriteText("data.bin", EncodeScreenImage(picture));
    WriteConfig();
  }
  void WriteFolder(const std::string& bytes) { WriteFileBytes(mailDirectory / "tolvera.pmm", bytes); }
  std::string Folder() const { return ReadFileBytes(mailDirectory / "tolvera.pmm"); }
  std::string Index() const { return ReadFileBytes(mailDirectory / "tolvera.pmi"); }
  bool Has(const std::string& name) const { return std::filesystem::exists(dir / name); }
};
