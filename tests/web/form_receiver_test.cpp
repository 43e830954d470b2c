#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/line_file.h"
#include "pc/headless.h"
#include "support/golden_files.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using namespace page_fixture;

const std::string kReceiver = R"(https://ads.example.org/cgi-bin/receive?site=1&from="web")";
const std::string kEscapedReceiver = "https://ads.example.org/cgi-bin/receive?site=1&amp;from=&quot;web&quot;";

// The input form and the first category page (both of its forms: the
// subscription and an ad's information request), with or without a receiver.
struct FormPages {
  std::vector<std::string> inputForm;
  std::vector<std::string> categoryPage;
};

FormPages MakeFormPages(const TempDir& dir, const std::string& settings) {
  HeadlessPc machine(dir.Path());
  WriteFullSite(dir.Path(), machine.pc.disk);
  WriteFileBytes(dir / "tolvera.conf", settings);  // empty too: an empty file sets nothing
  MakeInputForm(machine.pc);
  MakeClassifiedPages(machine.pc);
  return {ReadLines(machine.pc.disk, "inform.htm"), ReadLines(machine.pc.disk, "1.htm")};
}

TEST(FormReceiver, TheThreeFormsPostToItAndNothingElseChanges) {
  TempDir mailed;
  const FormPages byMail = MakeFormPages(mailed, "");
  TempDir dir;
  const FormPages received = MakeFormPages(dir, "form-receiver = " + kReceiver + "\n");
  golden::ExpectFileMatches(dir / "inform.htm", "web/inform_receiver.htm");
  golden::ExpectFileMatches(dir / "1.htm", "web/category_page_receiver.htm");

  // Line for line the pages that post by mail, the action of each form apart.
  const std::string mailAction = R"(<FORM ACTION="mailto:ads@tolvera.example" METHOD=POST)";
  const std::string receiverAction = R"(<FORM ACTION=")" + kEscapedReceiver + R"(" METHOD=POST)";
  int forms = 0;
  for (const auto& [mail, receiver] :
       {std::pair{&byMail.inputForm, &received.inputForm}, std::pair{&byMail.categoryPage, &received.categoryPage}}) {
    ASSERT_EQ(mail->size(), receiver->size());
    for (std::size_t i = 0; i < mail->size(); ++i) {
      if ((*mail)[i] == (*receiver)[i]) continue;
      ++forms;
      std::string expected = (*mail)[i];
      ASSERT_TRUE(expected.starts_with(mailAction)) << expected;
      expected.replace(0, mailAction.size(), receiverAction);
      EXPECT_EQ((*receiver)[i], expected);
    }
  }
  EXPECT_EQ(forms, 3);
}

}  // namespace
