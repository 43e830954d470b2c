/*
 * Builds the ad input form from two line tables and publishes it as one page. The settings are
 * read once and become named values: the site-wide ones first, then the form address, then what
 * each table needs. AddTopValues has to run before kFormTop is expanded and AddBottomValues before
 * kFormBottom, since using a name that was never set makes PageValues throw. Both halves go to the
 * same open page, top first, because the form element opened in the first table is closed in the
 * second.
 */
#include "web/make_input_form.h"

#include "data/activity_log.h"
#include "pc/pc.h"
#include "web/html_escape.h"
#include "web/page_file.h"
#include "web/site_files.h"
#include "web/site_pages.h"
#include "web/site_values.h"
#include "web/stylesheet.h"

namespace {

// The advertiser and payment part. "card": American Express or Visa is
// accepted; the payment lines need "commercial" as well.
// clang-format off
constexpr TemplateLine kFormTop[] = {
    {"", R"~(<html>)~"},
    {"", R"~(<head>)~"},
    {"", R"~(<meta name="viewport" content="width=device-width, initial-scale=1">)~"},
    {"", R"~(<link rel="stylesheet" href="tolvera.css">)~"},
    {"", R"~(<title>{Title}</title>)~"},
    {"", R"~(</head>)~"},
    {"", R"~(<body>)~"},
    {"", R"~(<center><h1>Classified Ad Input Form</h1></center>)~"},
    {"", R"~(<br>)~"},
    {"gif", R"~(<center>)~"},
    {"gif", R"~(<img src="{GifName}">)~"},
    {"gif", R"~(</center>)~"},
    {"gif", R"~(<br>)~"},
    {"", R"~(<hr>)~"},
    {"", R"~(<pre>)~"},
    {"", R"~(<b>ATTENTION:</b>Although most WWW Browsers can process and recognize this form,)~"},
    {"", R"~(certain non-standard browsers will not respond properly. If you are having)~"},
    {"", R"~(difficulties, (or if you are not using a forms-capable browser) you may email)~"},
    {"", R"~(your Ad to : <a href="mailto:{MailLink}">{MailLink}</a>.)~"},
    {"", R"~(</pre>)~"},
    {"", R"~(<hr>)~"},
    {"", R"~(<br>)~"},
    {"display", R"~(<pre><b><tt>)~"},
    {"display", R"~({DisplayLine})~"},
    {"display", R"~(</tt></b></pre><hr>)~"},
    {"", R"~(<p>)~"},
    {"", R"~(<FORM ACTION="{FormAction}" METHOD=POST onSubmit="return confirm('Your Advertisement is being sent to {MailShown}')" >)~"},
    {"", R"~( <p><INPUT TYPE="hidden" NAME="TOLVERA"VALUE="YES">)~"},
    {"", R"~( <p><center><b><i>Advertiser Information</i></b></center><br><br>)~"},
    {"", R"~( <p>Email Address: <INPUT TYPE="text"NAME="EMAIL"SIZE=30>)~"},
    {"", R"~( <p>Name: <INPUT TYPE="text"NAME="ADNAME"SIZE=30>)~"},
    {"address", R"~( <p>Street Address: <INPUT TYPE="text"NAME="ADDRESS"SIZE=30>)~"},
    {"address", R"~( <p>City: <INPUT TYPE="text"NAME="CITY"SIZE=30>)~"},
    {"address", R"~( <p>State: <INPUT TYPE="text"NAME="STATE"SIZE=5>)~"},
    {"address", R"~( <p>Zip: <INPUT TYPE="text"NAME="ZIP"SIZE=15>)~"},
    {"graphics", R"~( <p><center>You May enter a Picture Pertaining to your Ad. Enter Full URL:</center><br>)~"},
    {"graphics", R"~(<center><INPUT TYPE="text"NAME="GRAPHICS"SIZE=50></center>)~"},
    {"phone", R"~( <p>Telephone: <INPUT TYPE="text"NAME="PHONE"SIZE=15>)~"},
    {"phone", R"~( <p>FAX (optional): <INPUT TYPE="text"NAME="FAX"SIZE=30>)~"},
    {"", R"~(<br>)~"},
    {"free", R"~( <p><center><b>* Classified Ads Are Free! *</b></center>)~"},
    {"commercial", R"~( <p><center>* Classified Ads are <b>$ {Price4}</b> Per ad. *)~"},
    {"commercial", R"~( <B><br><I>Please Indicate Method of Payment :</I></B><br>)~"},
    {"commercial", R"~( <p><menu>)~"},
    {"commercial checks", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="CHECK" > Check)~"},
    {"commercial moneyorders", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="MONEYORDER" > Money Order)~"},
    {"commercial cash", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="CASH" > Cash)~"},
    {"commercial amex", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="AMERICANEXPRESS" > American Express)~"},
    {"commercial visa", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="VISA" > Visa)~"},
    {"commercial onlinechecks", R"~(<INPUT TYPE="radio"NAME="PAYMENT"VALUE="ONLINECHECK" > Online Check)~"},
    {"commercial", R"~( </menu></center>)~"},
    {"commercial", R"~(<p><br>)~"},
    {"commercial card", R"~(<center><b>If paying by Credit Card Please Fill out the Information Below:<br></b></center>)~"},
    {"commercial card", R"~( <p><center>Credit Card #: <INPUT TYPE="text"NAME="CARDNUMBER"SIZE=20>)~"},
    {"commercial card", R"~( Expiration Date: <INPUT TYPE="text"NAME="EXPIRE"SIZE=10></center>)~"},
    {"commercial onlinechecks", R"~(<br><center><b>If paying by Online Check Please Fill out the Information Below:</b></center><br>)~"},
    {"commercial onlinechecks", R"~( <p>Check Routing #: <INPUT TYPE="text"NAME="ROUTING"SIZE=25>)~"},
    {"commercial onlinechecks", R"~( <p>Name & Address of Bank: <INPUT TYPE="text"NAME="BANKNAME"SIZE=50>)~"},
};
// clang-format on

// The category list, keywords, texts and the closing lines. The list names
// slot 1 always and every later slot with a name of 2 characters or more.
// clang-format off
constexpr TemplateLine kFormBottom[] = {
    {"", R"~(<p><br>)~"},
    {"", R"~( <p></p><B><center>Please Select Advertisement Category from List Below:</center></B><BR><br>)~"},
    {"", R"~( <p><SELECT NAME="CATEGORY">)~"},
    {"", R"~(  <OPTION SELECTED> {FirstCategory})~"},
    {"", R"~(        <OPTION> {CategoryName})~"},
    {"", R"~(    </SELECT>)~"},
    {"", R"~(<p><br>)~"},
    {"", R"~(Please Enter <b>3 Keywords</b> for your Ad:<br>)~"},
    {"", R"~( <p><center>1. <INPUT TYPE="text"NAME="KEY1"SIZE=15> 2. <INPUT TYPE="text"NAME="KEY2"SIZE=15>)~"},
    {"", R"~( 3. <INPUT TYPE="text"NAME="KEY3"SIZE=15></center>)~"},
    {"", R"~(<p><br>)~"},
    {"", R"~(<p><B>Please Enter your Advertisement Below (rows = {AdRows3}columns = {AdColumns3})</B>)~"},
    {"", R"~(<p><TEXTAREA name="ADVERTISEMENT"rows={AdRows} cols={AdColumns}></TEXTAREA><p>)~"},
    {"", R"~(<p><br>)~"},
    {"autoresponder", R"~(You may have an AutoResponder for this Ad.  When Someone Clicks the<br>)~"},
    {"autoresponder", R"~('INFORMATION' Button to an Ad text you enter below will be emailed to them.<br>)~"},
    {"autoresponder", R"~(<p><B>Please Enter your AutoResponse (if any) Below (rows = {AutoRows3}columns = {AutoColumns3})</B>)~"},
    {"autoresponder", R"~(<p><br><TEXTAREA name="AUTORESPOND"rows={AutoRows} cols={AutoColumns}></TEXTAREA><p>)~"},
    {"autoresponder", R"~(<p><br>)~"},
    {"disclaimer", R"~(<hr><center>)~"},
    {"disclaimer", R"~(<font size = -1>)~"},
    {"disclaimer", R"~({DisclaimerLine}<br>)~"},
    {"disclaimer", R"~(</font></center>)~"},
    {"disclaimer", R"~(<p><br><hr>)~"},
    {"", R"~( <p><INPUT TYPE="submit"VALUE="Advertise It!"> <INPUT TYPE="reset"VALUE="Clear and Start Over">)~"},
    {"", R"~(</FORM>)~"},
    {"", R"~(<p>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(<center><font size = -1 color=blue>Via Zodurode Tolvera Version 1.0 WWW Classified Ads Program<br>)~"},
    {"", R"~(</font></center><br>)~"},
    {"", R"~(<font color=cool copper><a href="tolvera.htm"> Return To Tolvera Main Menu</a></font>)~"},
    {"", R"~(</body>)~"},
    {"", R"~(</html>)~"},
};
// clang-format on

void AddTopValues(PageValues& values, Disk& disk, const ConfigRecord& config) {
  using C = ConfigRecord;
  const auto on = [&config](Field flag) { return FlagOn(config.Text(flag)); };
  // The optional is empty when there is no text to show; that alone decides whether the display
  // block appears, so an existing but empty file still gives the block's frame.
  auto display = LinesOfFileNamed(disk, config.Text(C::DisplayFile));
  values.SetCondition("display", display.has_value());
  // The list is set even without a file, as an empty one, so that the name is known to the
  // template either way.
  values.SetList("DisplayLine", std::move(display).value_or(std::vector<std::string>{}));
  // One flag governs the street, city, state and zip lines together. It decides whether they
  // appear; the inputs themselves carry no check that they are filled in.
  values.SetCondition("address", on(C::RequireAddress));
  values.SetCondition("graphics", on(C::Graphics));
  // This covers both the telephone and the fax line.
  values.SetCondition("phone", on(C::RequirePhone));
  // Compared as stored: "f" or "c" is neither, and the page has no payment part.
  const std::string service = config.Text(C::FreeOrCommercial);
  // Both tests compare the same text, so at most one of the two conditions holds.
  values.SetCondition("free", service == "F");
  values.SetCondition("commercial", service == "C");
  values.Set("Price4", HtmlEscaped(config.Text(C::Price)));
  // The payment switches are set whatever the service is. On a free page "checks" may well hold,
  // but its line asks for "commercial checks", and both words must hold before it is written.
  values.SetCondition("checks", on(C::AcceptChecks));
  values.SetCondition("moneyorders", on(C::AcceptMoneyOrders));
  values.SetCondition("cash", on(C::AcceptCash));
  values.SetCondition("amex", on(C::AcceptAmex));
  values.SetCondition("visa", on(C::AcceptVisa));
  // The card number and expiry lines serve both cards: with either one accepted, or both, they
  // appear once, and with neither they are left out.
  values.SetCondition("card", on(C::AcceptAmex) || on(C::AcceptVisa));
  values.SetCondition("onlinechecks", on(C::AcceptOnlineChecks));
}

// Adds the names that only the second table uses. Names set by neither this function nor
// AddTopValues, such as DisclaimerLine, have to be in values already.
void AddBottomValues(PageValues& values, const ConfigRecord& config, const CategoryTable& categories) {
  using C = ConfigRecord;
  // Slot 1 is the preselected option and has a line of its own, so it does not pass the length
  // test below: an empty first name still gives an option.
  values.Set("FirstCategory", HtmlEscaped(categories.Trimmed(CategoryTable::CategoryName(1))));
  std::vector<std::string> names;
  for (int slot = 2; slot <= CategoryTable::kCategories; ++slot) {
    const std::string name = categories.Trimmed(CategoryTable::CategoryName(slot));
    // Skipped slots leave no gap and no trace of their number. If only slots 2 and 5 are named,
    // the list has two entries, and the form sends back the name, not a slot.
    if (name.size() > 1) names.push_back(HtmlEscaped(name));
  }
  values.SetList("CategoryName", std::move(names));
  // The heading shows the sizes as stored, the text area wants bare numbers.
  const std::pair<const char*, Field> sizes[] = {
      {"AdRows", C::AdRows}, {"AdColumns", C::AdColumns}, {"AutoRows", C::AutoRows}, {"AutoColumns", C::AutoColumns}};
  // Each size is stored under two names: a stored "10 " gives AdRows3 as "10 " and AdRows as "10".
  // The heading has no blank of its own between the row count and the word "columns", so what
  // separates them is the blank kept in the stored text.
  for (const auto& [name, field] : sizes) {
    values.Set(std::string(name) + "3", HtmlEscaped(config.Text(field)));
    values.Set(name, HtmlEscaped(Trim(config.Text(field))));
  }
  values.SetCondition("autoresponder", FlagOn(config.Text(C::AutoResponder)));
}

}  // namespace

// Reads the settings, opens the site, gathers the values and hands the writing to PublishSitePages
// as a callback. A failure reported as DosError is shown and ends here, so the caller gets a
// normal return in that case too; other exceptions, such as the one for an unset template name,
// pass through.
void MakeInputForm(Pc& pc) {
  pc.screen.Clear();
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  pc.screen.WriteAt(12, 18, "Creating Advertising Input Form (INFORM.HTM)");
  PauseSeconds(pc, 2, false);

  Disk& disk = pc.disk;
  try {
    const ConfigRecord config = ReadConfig(disk);
    const std::optional<Site> site = OpenSite(pc, config);
    // Without an opened site the run ends before the stylesheet or the form is written, and
    // nothing is logged.
    if (!site) return;
    WriteStylesheetIfMissing(disk, site->directory);
    // These come before AddTopValues because the first table also uses names it does not set, such
    // as Title, MailLink and FormAction.
    PageValues values = SiteValues(disk, config);
    AddFormAction(values, site->settings);
    AddTopValues(values, disk, config);
    // The callback works on this function's locals by reference and adds to values, so it must not
    // outlive the call.
    const bool published = PublishSitePages(pc, site->directory, [&](SitePages& pages) {
      LineWriter& form = pages.Page(kFormPage);
      WritePageLines(form, ExpandTemplate(kFormTop, values));
      // The categories are read once the top half is already written. If that throws, the
      // exception leaves the callback with the page unfinished.
      AddBottomValues(values, config, ReadCategories(disk));
      WritePageLines(form, ExpandTemplate(kFormBottom, values));
      // The image is copied in the same publishing run as the page that names it through GifName.
      CopySiteImage(pages, disk, config);
    });
    // The log line is tied to the result, so an unpublished form leaves no "written" entry.
    if (published) LogActivity(pc, "input form", std::string(kFormPage) + " written");
  } catch (const MachineStopped&) {
    // Handlers are tried in order, so this one stays first: a stopped machine goes on to the
    // caller and is not shown as a publishing failure.
    throw;
  } catch (const DosError& error) {
    ShowPublishingFailure(pc, error, false);
  }
}
