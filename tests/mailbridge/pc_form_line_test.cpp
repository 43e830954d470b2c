#include "mailbridge/pc_form_line.h"

#include <gtest/gtest.h>

namespace {
TEST(PcFormLine, BringsWhatBrowsersPostToPcEscapes) {
  struct Case {
    const char* what;
    std::string posted;
    std::string filed;
  } cases[] = {
      {"plain ASCII stays byte for byte", "TOLVERA=YES&ADNAME=Jo%27s+Shop&X=%zz%4&Y=%26%3D+",
       "TOLVERA=YES&ADNAME=Jo%27s+Shop&X=%zz%4&Y=%26%3D+"},
      // Gr\xF6\xDFe, tr\xE8s, caf\xE9, \xC6r\xF8, 20 \x80 in windows-1252 (a page without a character set).
      {"windows-1252", "A=Gr%F6%DFe+tr%E8s+caf%E9+%C6r%F8+20+%80", "A=Gr%94%E1e+tr%8As+caf%82+%92r?+20+?"},
      {"UTF-8", "A=Gr%C3%B6%C3%9Fe+tr%C3%A8s+caf%c3%a9+%C3%86r%C3%B8+20+%E2%82%AC", "A=Gr%94%E1e+tr%8As+caf%82+%92r?+20+?"},
      // Characters outside the page's set come as references: \u0141 has no PC glyph, \u00E9 has.
      {"references", "A=%26%23321%3Bukasz+%26%23233%3B", "A=?ukasz+%82"},
      {"a reference for ASCII was typed as such", "A=%26%2365%3B+%26%23%3B+%26%2399999999%3B", "A=%26%2365%3B+%26%23%3B+%26%2399999999%3B"},
      // One stray byte that is not UTF-8 makes the whole line windows-1252.
      {"mixed", "A=%C3%A9+%E9", "A=??+%82"},
      {"overlong UTF-8 is not UTF-8", "A=%C0%AF", "A=??"},
      {"raw bytes are read the same way", "A=caf\xC3\xA9&B=\xE9", "A=caf??&B=%82"},
      {"raw UTF-8", "A=caf\xC3\xA9", "A=caf%82"},
      {"box drawing and Greek have PC glyphs", "A=%E2%94%80%CE%B1", "A=%C4%E0"},
  };
  for (const Case& c : cases) EXPECT_EQ(PcFormLine(c.posted), c.filed) << c.what;
}

TEST(CarriesSubmission, NeedsAMarkerWithMoreAfterIt) {
  EXPECT_TRUE(CarriesSubmission("TOLVERA=YES&A=1"));
  EXPECT_TRUE(CarriesSubmission("x TOLVERA=SENDINFO&"));
  EXPECT_TRUE(CarriesSubmission("TOLVERA=SUBSCRIBE&E=1"));
  EXPECT_FALSE(CarriesSubmission("A=1&TOLVERA=YES   "));
  EXPECT_FALSE(CarriesSubmission("tolvera=yes&a=1"));
  EXPECT_FALSE(CarriesSubmission("TOLVERA=NO&A=1"));
}
}  // namespace
