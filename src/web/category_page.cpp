/*
 * Supplies the HTML templates of a category page and the values for their {Name} placeholders. The
 * header and footer frame the page and the ad block repeats between them, so AddSlotValues serves
 * a whole category while AddAdValues has to run again for each ad. The names set here must match
 * those in the tables letter for letter. FormAction, MailShown and MailLink also appear in the
 * tables but are set by neither function, so the caller's values must get them elsewhere.
 */
#include "web/category_page.h"

#include "data/julian_day.h"
#include "web/html_escape.h"
#include "web/site_values.h"

namespace {

// Written once, before the first ad of the category.
// clang-format off
constexpr TemplateLine kHeader[] = {
    {"", R"~(<html>)~"},
    {"", R"~(<head>)~"},
    {"", R"~(<meta name="viewport" content="width=device-width, initial-scale=1">)~"},
    {"", R"~(<link rel="stylesheet" href="tolvera.css">)~"},
    {"", R"~(<title>{CategoryTitle}</title>)~"},
    {"", R"~(</head>)~"},
    {"", R"~(<center><h1>{CategoryTitle}</h1></center>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(<p>)~"},
    {"", R"~(<center>)~"},
    {"", R"~(<FORM ACTION="{FormAction}" METHOD=POST onSubmit="return confirm('Your Subscription is being sent to {MailShown}')" >)~"},
    {"", R"~( <p><INPUT TYPE="hidden" NAME="TOLVERA"VALUE="SUBSCRIBE">)~"},
    {"", R"~( <p><INPUT TYPE="hidden" NAME="SUBSCRIBED"VALUE="{CategoryKey}">)~"},
    {"", R"~( <p><center><b><i><font color=red>Subscribe to Receive New Ads This Category by Email</font></i></b></center>)~"},
    {"", R"~( <p><center>To Unsubscribe send email to <a href="mailto:{MailLink}">{MailLink}</a>.)~"},
    {"", R"~( <p><pre>Email Address: <INPUT TYPE="text"NAME="EMAIL"SIZE=30> <INPUT TYPE="submit"VALUE="Subscribe"></pre></center>)~"},
    {"", R"~( </FORM>)~"},
    {"", R"~(<p>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(<hr></center>)~"},
};
// clang-format on

// One block per published ad. "picture": the ad's picture address is longer
// than 2 characters and the pages show pictures; "adtext": the ad's text file
// exists; "request": its auto-responder file exists and the pages offer it.
// clang-format off
constexpr TemplateLine kAdBlock[] = {
    {"", R"~(<br>)~"},
    {"", ""},
    {"picture", R"~(<IMG SRC="{Picture}" HEIGHT = 50 WIDTH = 50 >)~"},
    {"adtext", R"~(<a name="{RecordNumber}"></a>)~"},
    {"adtext", R"~(<b>Name:</b><i> {AdName30}</i><br>)~"},
    {"adtext", R"~(<b>Email:</b><i> {Email30}</i><br>)~"},
    {"adtext", R"~(<b>From:</b><i> {City}, {State5}</i><br>)~"},
    {"adtext", R"~(<b>Date:</b><i><font color=green> {Date}</font></i><br><br>)~"},
    {"adtext", R"~(<center>)~"},
    {"adtext", R"~(<tt>{TextLine}</tt>)~"},
    {"adtext", R"~(</center>)~"},
    {"request", R"~(<br>)~"},
    {"request", R"~(<center>)~"},
    {"request", R"~(<FORM ACTION="{FormAction}" METHOD=POST onSubmit="return confirm('Your Request is being sent to {MailShown}')" >)~"},
    {"request", R"~( <p><INPUT TYPE="hidden" NAME="TOLVERA"VALUE="SENDINFO">)~"},
    {"request", R"~( <p><INPUT TYPE="hidden" NAME="AUTOFILE"VALUE="{AutoFileName}">)~"},
    {"request", R"~( <p><center><b><i>More Information on This Ad can be Sent to you via Email</i></b></center><br>)~"},
    {"request", R"~( <p><PRE>Email Address: <INPUT TYPE="text"NAME="EMAIL"SIZE=30> <INPUT TYPE="submit"VALUE="Request Information"></pre>)~"},
    {"request", R"~(</FORM>)~"},
    {"request", R"~(<p>)~"},
    {"request", R"~(<br></center>)~"},
    {"", R"~(<br><hr>)~"},
};
// clang-format on

// Closes every category page that exists at the end of a run.
// clang-format off
constexpr TemplateLine kFooter[] = {
    {"", R"~(<br><font size=-1 color=aquamarine><center>Via Zodurode Tolvera WWW Classified Ads Program<br>)~"},
    {"", R"~(</center></font><br><br>)~"},
    {"", R"~(<font color=cadet blue><a href="tolvera.htm"> Return To Tolvera Main Menu</a></font>)~"},
};
// clang-format on

}  // namespace

// The spans view constant tables with static storage, so callers may keep them for the whole run.
std::span<const TemplateLine> CategoryPageHeader() { return kHeader; }
std::span<const TemplateLine> CategoryAdBlock() { return kAdBlock; }
std::span<const TemplateLine> CategoryPageFooter() { return kFooter; }

void AddSlotValues(PageValues& values, int slot, std::string_view slotName) {
  // The heading keeps the name's case, while the key sent by the subscribe form is the upper-cased
  // name. Both are trimmed before they are escaped.
  values.Set("CategoryTitle", HtmlEscaped(TrimRight(slotName)));
  values.Set("CategoryKey", HtmlEscaped(UpperTrimmed(slotName)));
  values.Set("PageName", PageName(slot));
}

void AddAdValues(PageValues& values, Disk& disk, const ConfigRecord& config, const CustomerRecord& ad,
                 long recordNumber) {
  using R = CustomerRecord;
  // Trimmed first, because the length test below would otherwise count padding blanks as part of
  // the address.
  const std::string picture = ad.Trimmed(R::Graphics);
  values.SetCondition("picture", picture.size() > 2 && FlagOn(config.Text(ConfigRecord::Graphics)));
  values.Set("Picture", HtmlEscaped(picture));
  // Becomes the ad's anchor, so record 12 can be linked to as #12 on its page. The anchor line
  // stands under "adtext", so an ad without its text file has none.
  values.Set("RecordNumber", std::to_string(recordNumber));
  values.Set("AdName30", HtmlEscaped(ad.Text(R::AdName)));
  values.Set("Email30", HtmlEscaped(ad.Text(R::Email)));
  // Trimmed, unlike the state, because the template puts a comma straight after it.
  values.Set("City", HtmlEscaped(ad.Trimmed(R::City)));
  values.Set("State5", HtmlEscaped(ad.Text(R::State)));
  values.Set("Date", FormatJulianDay(ad.Int32(R::Entered)));

  const auto adText = LinesOfFileNamed(disk, ad.Text(R::AdFile));
  // Tests that the file was found, not that it has lines: an empty file still brings the name,
  // email, place and date.
  values.SetCondition("adtext", adText.has_value());
  std::vector<std::string> textLines;
  if (adText) {
    for (const std::string& line : *adText) textLines.push_back(HtmlEscaped(line));
  }
  // Set even without a text file, so that such an ad does not show the lines of the ad before it
  // when the same values are reused.
  values.SetList("TextLine", std::move(textLines));

  // Only the file's existence matters here; its contents are not read. It is looked up before the
  // flag is tested, so the disk is consulted even when the pages do not offer the auto-responder.
  values.SetCondition("request", ExistingFileNamed(disk, ad.Text(R::AutoFile)).has_value() &&
                                     FlagOn(config.Text(ConfigRecord::AutoResponder)));
  // Sent back in the hidden AUTOFILE field of the request form, which is how a request names the
  // file it wants.
  values.Set("AutoFileName", HtmlEscaped(ad.Trimmed(R::AutoFile)));
}
