/*
 * Runs the page writers and WriteStylesheetIfMissing on a headless machine over a temporary
 * directory, then looks at tolvera.css there. A missing stylesheet has to come out equal to
 * DefaultStylesheet(), and one that is already there has to keep its bytes. The last test counts
 * the operations of one stylesheet write, then repeats that write on a fresh machine for each of
 * them, cut off at that operation.
 */
#include "web/stylesheet.h"

#include <gtest/gtest.h>

#include <functional>

#include "pc/dos_error.h"
#include "pc/headless.h"
#include "pc/pc.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using namespace page_fixture;

struct Writer {
  const char* name;
  std::function<void(Pc&)> run;
};
const Writer kWriters[] = {{"Make HTML", MakeClassifiedPages}, {"input form", MakeInputForm}};

void Prepare(const TempDir& dir, Disk& disk) {
  WriteConfig(disk, AllPageSettings());
  WriteAdDatabase(dir.Path(), disk);
}

TEST(Stylesheet, EachPageWriterPutsTheDefaultWhereNoneIsAndLeavesTheOperatorsOwn) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    TempDir dir;
    HeadlessPc machine(dir.Path());
    Prepare(dir, machine.pc.disk);
    writer.run(machine.pc);
    EXPECT_EQ(ReadFileBytes(dir / "tolvera.css"), DefaultStylesheet());
    EXPECT_FALSE(std::filesystem::exists(dir / "tolvera.css~"));

    WriteFileBytes(dir / "tolvera.css", "body { color: navy; }\n");
    for (const Writer& again : kWriters) again.run(machine.pc);
    EXPECT_EQ(ReadFileBytes(dir / "tolvera.css"), "body { color: navy; }\n");
  }
}

TEST(Stylesheet, WithoutCategoriesMakeHtmlWritesNoStylesheetEither) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  MakeClassifiedPages(machine.pc);
  EXPECT_FALSE(std::filesystem::exists(dir / "tolvera.css"));
}

// Cut off at any file operation: there is no stylesheet or the whole one,
// and the next run completes it.
TEST(Stylesheet, ARunCutOffLeavesNoPartialStylesheet) {
  std::int64_t operations = 0;
  {
    TempDir dir;
    HeadlessPc machine(dir.Path());
    Prepare(dir, machine.pc.disk);
    const std::int64_t before = machine.faults.OperationCount();
    WriteStylesheetIfMissing(machine.pc.disk, SiteDirectory{});
    // Counting from after Prepare leaves out the operations spent on the settings and the
    // advertisements.
    operations = machine.faults.OperationCount() - before;
  }
  // Without this the loop below could run no round at all and the test would pass having checked
  // nothing.
  ASSERT_GT(operations, 2);
  for (std::int64_t n = 1; n <= operations; ++n) {
    SCOPED_TRACE(n);
    TempDir dir;
    HeadlessPc machine(dir.Path());
    Prepare(dir, machine.pc.disk);
    machine.faults.FailOperation(n, FaultInjector::Cut::kPowerLoss);
    EXPECT_THROW(WriteStylesheetIfMissing(machine.pc.disk, SiteDirectory{}), DosError);
    if (std::filesystem::exists(dir / "tolvera.css")) {
      EXPECT_EQ(ReadFileBytes(dir / "tolvera.css"), DefaultStylesheet());
    }
    // The same directory is kept, so the full run starts from whatever the cut left there.
    machine.faults.Revive();
    MakeClassifiedPages(machine.pc);
    EXPECT_EQ(ReadFileBytes(dir / "tolvera.css"), DefaultStylesheet());
  }
}

}  // namespace
