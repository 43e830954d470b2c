/*
 * Checks how template lines become page lines and how text is made fit for markup and script
 * strings. ExpandTemplate is run on one line at a time against the names set in Values(), first
 * for the lines it should give and then for the errors it should raise. HtmlEscaped, ScriptEscaped
 * and AsciiPageLine are then checked on tables of texts.
 */
#include "web/page_template.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "web/html_escape.h"

namespace {

// Line and Page have two items each so that they can be used in one template line. Empty is set to
// no text, which is allowed, unlike a name that was never set.
PageValues Values() {
  PageValues values;
  values.Set("Name", "Ann");
  values.Set("Empty", "");
  values.SetList("Line", {"one", "two"});
  values.SetList("Page", {"1.htm", "3.htm"});
  values.SetList("None", {});
  values.SetCondition("on", true);
  values.SetCondition("off", false);
  return values;
}

TEST(PageTemplate, ExpandsLinesByTheirConditionsPlaceholdersAndLists) {
  struct Case {
    TemplateLine line;
    std::vector<std::string> expected;
  };
  // Conditions are names parted by blanks and must all hold. A list repeats its line per item, and
  // two lists advance together; an empty list gives no line at all. Braces that do not enclose a
  // name stay as they are, which lets script code pass through.
  const Case cases[] = {
      {{"", "<b>{Name}</b>{Empty}!"}, {"<b>Ann</b>!"}},
      {{"", "function f (){"}, {"function f (){"}},
      {{"", "for (;;) {  x = {a b}; {} {Name"}, {"for (;;) {  x = {a b}; {} {Name"}},
      {{"", "{{Name}}"}, {"{Ann}"}},
      {{"on", "shown"}, {"shown"}},
      {{"off", "hidden"}, {}},
      {{"on off", "needs both"}, {}},
      {{"on  on", "both hold"}, {"both hold"}},
      {{"", "<tt>{Line}</tt> {Name}"}, {"<tt>one</tt> Ann", "<tt>two</tt> Ann"}},
      {{"", "<a href=\"{Page}\">{Line}</a>"}, {"<a href=\"1.htm\">one</a>", "<a href=\"3.htm\">two</a>"}},
      {{"", "{None}<br>"}, {}},
      {{"off", "{Line}"}, {}},
  };
  const PageValues values = Values();
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.line.text));
    EXPECT_EQ(ExpandTemplate(std::span(&test.line, 1), values), test.expected);
  }
}

TEST(PageTemplate, ANameNobodySetIsAnErrorNotABlank) {
  const PageValues values = Values();
  // The third line fails on its lengths: Line and Page have two items but None has none, so they
  // cannot be paired.
  for (const TemplateLine line : {TemplateLine{"", "{Unset}"}, TemplateLine{"unset", "text"},
                                  TemplateLine{"", "{Line}{Page}{None}"}}) {
    SCOPED_TRACE(std::string(line.text));
    EXPECT_THROW(ExpandTemplate(std::span(&line, 1), values), std::logic_error);
  }
}

TEST(PageTemplate, EscapesForPagesAndScriptStrings) {
  struct Case {
    std::string text, html, script;
  };
  // Script strings get \x3C for "<" because a browser ends a script at "</script>" even inside a
  // string. Escaping is not repeatable: "&lt;" becomes "&amp;lt;", so a text must be escaped just
  // once.
  const Case cases[] = {
      {"plain  text ", "plain  text ", "plain  text "},
      {"<b>", "&lt;b&gt;", "\\x3Cb>"},
      {"say \"hi\"", "say &quot;hi&quot;", "say \\\"hi\\\""},
      {"a & b", "a &amp; b", "a & b"},
      {"back\\slash", "back\\slash", "back\\\\slash"},
      {"</script>", "&lt;/script&gt;", "\\x3C/script>"},
      {"&lt;", "&amp;lt;", "&lt;"},
      {"o'neil", "o'neil", "o'neil"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(HtmlEscaped(test.text), test.html);
    EXPECT_EQ(ScriptEscaped(test.text), test.script);
  }
  // In a single-quoted string the single quote is the one escaped.
  EXPECT_EQ(ScriptEscaped("o'neil \"ann\" \\", '\''), "o\\'neil \"ann\" \\\\");
}

TEST(PageTemplate, PcCharactersBecomeUnicodeReferencesInMarkupAndEscapesInScripts) {
  struct Case {
    std::string line, html, script;
  };
  // Both forms name the same character: \x94 is 246 in the reference and 00F6, its hex value, in
  // the script. Existing markup and references stay untouched, so this step belongs after
  // HtmlEscaped, which would turn the "&" of a new reference into "&amp;".
  const Case cases[] = {
      {"plain <b>&amp;</b> \\u00E9 &#233;", "plain <b>&amp;</b> \\u00E9 &#233;", "plain <b>&amp;</b> \\u00E9 &#233;"},
      {"Gr\x94\xE1" "e", "Gr&#246;&#223;e", "Gr\\u00F6\\u00DFe"},
      {"caf\x82", "caf&#233;", "caf\\u00E9"},
      {"\x80\xFF", "&#199;&#160;", "\\u00C7\\u00A0"},           // the first and the last
      {"\xC4\xDB\xE3\xFB", "&#9472;&#9608;&#960;&#8730;", "\\u2500\\u2588\\u03C0\\u221A"},
      {"", "", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(AsciiPageLine(test.line, PageText::kHtml), test.html);
    EXPECT_EQ(AsciiPageLine(test.line, PageText::kScript), test.script);
  }
}

}  // namespace
