/*
 * Supplies the line tables and the per-ad values of the two search pages. The caller writes a
 * header once, then for each published ad calls AddSearchValues and expands the entry tables, and
 * at the end writes the footer that morph.htm needs; find.htm has none. PageName, RecordNumber,
 * Date and AdName30 are used by the entries but not set here, so the slot's and the ad's own
 * values have to be added as well. The same PageValues also fills the category page's ad block, so
 * a new name here must not clash with one used there.
 */
#include "web/search_pages.h"

#include "data/julian_day.h"
#include "web/html_escape.h"

namespace {

// find.htm: a plain list to search with the browser's own find command.
// clang-format off
constexpr TemplateLine kFindHeader[] = {
    {"", R"~(<HTML>)~"},
    {"", R"~(<HEAD>)~"},
    {"", R"~(<meta name="viewport" content="width=device-width, initial-scale=1">)~"},
    {"", R"~(<link rel="stylesheet" href="tolvera.css">)~"},
    {"", R"~(<TITLE>Classified Ads Search Engine Using Find</TITLE>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(This document contains KeyWords to Ads entered.  Use the 'FIND' Option on <br>)~"},
    {"", R"~(Your Browser to Search for a KeyWord.<br><br>)~"},
};
// clang-format on

// clang-format off
constexpr TemplateLine kFindEntry[] = {
    {"", R"~({Key1_15} {Key2_15} {Key3_15}<br>)~"},
    {"", R"~(Name: {AdName30}<br>)~"},
    {"", R"~(Date: {Date}<br>)~"},
    {"", R"~(Category: {Category30}<br>)~"},
    {"", R"~(<a href="{PageName}#{RecordNumber}"> Goto Ad </a><br><br>)~"},
};
// clang-format on

// morph.htm: the same facts as script arrays; the script asks for a keyword
// and lists the ads whose keywords hold it.
// clang-format off
constexpr TemplateLine kMorphHeader[] = {
    {"", R"~(<HTML>)~"},
    {"", R"~(<HEAD>)~"},
    {"", R"~(<meta name="viewport" content="width=device-width, initial-scale=1">)~"},
    {"", R"~(<link rel="stylesheet" href="tolvera.css">)~"},
    {"", R"~(<TITLE>Search Classified Ads Using JavaScript</TITLE>)~"},
    {"", R"~(<script language="javascript">)~"},
    {"", R"~(     function makeentry (){)~"},
    {"", R"~(              this.key1 = "";)~"},
    {"", R"~(              this.key2 = "";)~"},
    {"", R"~(              this.key3 = "";)~"},
    {"", R"~(              this.date = "";)~"},
    {"", R"~(              this.adname = "";)~"},
    {"", R"~(              this.category = "";)~"},
    {"", R"~(              this.url = "";)~"},
    {"", R"~(              return this;)~"},
    {"", R"~(    })~"},
    {"", R"~(     function makearray(n) {)~"},
    {"", R"~(                  this.length = n;)~"},
    {"", R"~(                  for (var k = 1; k <=n; k++) {)~"},
    {"", R"~(                                  this[k] = "";)~"},
    {"", R"~(                  })~"},
    {"", R"~(                       return this;)~"},
    {"", R"~(    })~"},
    {"", R"~(     function makelinks (size) {)~"},
    {"", R"~(              this.length = size;)~"},
    {"", R"~(              for (var r=1; r<= size; r++) {)~"},
    {"", R"~(                   this[r] = new makeentry();)~"},
    {"", R"~(                   this[r].key1 = key1array[r];)~"},
    {"", R"~(                   this[r].key2 = key2array[r];)~"},
    {"", R"~(                   this[r].key3 = key3array[r];)~"},
    {"", R"~(                   this[r].date = datearray[r];)~"},
    {"", R"~(                   this[r].adname = adnamearray[r];)~"},
    {"", R"~(                   this[r].category = categoryarray[r];)~"},
    {"", R"~(                   this[r].url = urlarray[r];)~"},
    {"", R"~(                                                        })~"},
    {"", R"~(                                               return this;)~"},
    {"", R"~(                               })~"},
    {"", R"~(var linksize=0)~"},
    {"", R"~(key1array = new makearray(linksize);)~"},
    {"", R"~(key2array = new makearray(linksize);)~"},
    {"", R"~(key3array = new makearray(linksize);)~"},
    {"", R"~(datearray = new makearray(linksize);)~"},
    {"", R"~(adnamearray = new makearray(linksize);)~"},
    {"", R"~(categoryarray = new makearray(linksize);)~"},
    {"", R"~(urlarray = new makearray(linksize);)~"},
    {"", R"~(var arraycount=0)~"},
};
// clang-format on

// clang-format off
constexpr TemplateLine kMorphEntry[] = {
    {"", R"~(arraycount += 1)~"},
    {"", R"~(key1array[arraycount] ="{Key1}")~"},
    {"", R"~(key2array[arraycount] ="{Key2}")~"},
    {"", R"~(key3array[arraycount] ="{Key3}")~"},
    {"", R"~(datearray[arraycount] ="{Date}")~"},
    {"", R"~(adnamearray[arraycount] ="{AdName}")~"},
    {"", R"~(categoryarray[arraycount] = "{Category}")~"},
    {"", R"~(urlarray[arraycount] = "{PageName}#{RecordNumber}")~"},
};
// clang-format on

// clang-format off
constexpr TemplateLine kMorphFooter[] = {
    {"", R"~(linksize=arraycount;)~"},
    {"", R"~(function showall(linkobj)  {)~"},
    {"", R"~(                for (var s=1; s<=linkobj.length; s++)  {)~"},
    {"", R"~(                           showlink (linkobj,s);)~"},
    {"", R"~(                              })~"},
    {"", R"~(                        })~"},
    {"", R"~(function showlink (links, index)  {)~"},
    {"", R"~(document.write("<tr><td>"+ links[index].category +"</td>");)~"},
    {"", R"~(document.write("<td>"+ links[index].date +" </td>");)~"},
    {"", R"~(document.write("<td>"+ links[index].adname + "</td>");)~"},
    {"", R"~(document.write("<td><a href="+ links[index].url +"> Goto Ad </a></td></tr>");)~"},
    {"", R"~(})~"},
    {"", R"~(function searchlinks(links, keyword){)~"},
    {"", R"~(   document.write("Found the Following Ads:<br>");)~"},
    {"", R"~(      document.write("<table border>");)~"},
    {"", R"~(for (var q=1; q<=links.length; q++)  {)~"},
    {"", R"~(      if (links[q].key1.indexOf(keyword) != -1){)~"},
    {"", R"~(         showlink(links,q);)~"},
    {"", R"~(         continue;)~"},
    {"", R"~(      })~"},
    {"", R"~(      if (links[q].key2.indexOf(keyword) != -1){)~"},
    {"", R"~(         showlink(links,q);)~"},
    {"", R"~(         continue;)~"},
    {"", R"~(      })~"},
    {"", R"~(      if (links[q].key3.indexOf(keyword) != -1){)~"},
    {"", R"~(         showlink(links,q);)~"},
    {"", R"~(         continue;)~"},
    {"", R"~(      })~"},
    {"", R"~(})~"},
    {"", R"~( document.write("</table>");)~"},
    {"", R"~( })~"},
    {"", R"~( ksi = new makelinks(linksize);)~"},
    {"", R"~( document.write("<title>Search Ads</title>");)~"},
    {"", R"~( searchlinks(ksi, prompt("Search All Classifications \rEnter KeyWord (lower case) to Search :","keyword"));)~"},
    {"", R"~(document.write("<hr>");)~"},
    {"", R"~(document.write("Click on Search Button for Another Search.<hr>");)~"},
    {"", R"~(document.write("<form><input type=button onclick='history.go(0)' value='Search Again'></form>");)~"},
    {"", R"~(</script>)~"},
    // The script has written the visible page by here, so the head is long
    // over: an end tag for it would have nothing to close.
    {"", ""},
    {"", R"~(<p></p>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(</BODY>)~"},
    {"", R"~(</HTML>)~"},
};
// clang-format on

// A keyword for the script: a blank one still has to show in the list.
std::string ScriptKeyword(std::string_view stored) {
  // Only the right end is trimmed, so a field of nothing but blanks becomes empty and turns into
  // "n/a", while leading blanks stay part of the keyword.
  const std::string keyword = TrimRight(stored);
  // Keywords are escaped for the script string but not as markup, because the script compares them
  // and does not write them to the page. With entities, "r&b" would be stored as "r&amp;b" and a
  // search for "r&b" would miss it; an escaped "<" is read back by the script as "<" and still
  // matches.
  return keyword.empty() ? "n/a" : ScriptEscaped(keyword);
}

}  // namespace

// The spans returned here and below view constant tables that live as long as the program, so
// nothing is copied and a caller may keep them.
std::span<const TemplateLine> FindPageHeader() { return kFindHeader; }
// The link joins page and record number: record 17 in slot 3 leads to 3.htm#17.
std::span<const TemplateLine> FindPageEntry() { return kFindEntry; }
// The header leaves its script element open until the footer closes it, so whatever is written in
// between must be script statements. The arrays start with length 0 and grow as the entries assign
// to them.
std::span<const TemplateLine> MorphPageHeader() { return kMorphHeader; }
std::span<const TemplateLine> MorphPageEntry() { return kMorphEntry; }
// The footer can only follow the last entry, because it takes linksize from the final arraycount
// and then copies entries 1 to linksize into link objects. With no ads that is 0 and the search
// loop does not run. A keyword matches anywhere inside a stored one, with upper and lower case
// told apart, and after the first match the loop continues with the next ad, so an ad with two
// matching keywords is listed once.
std::span<const TemplateLine> MorphPageFooter() { return kMorphFooter; }

// Sets each keyword twice, because the two pages need different forms: find.htm shows it as
// markup, while morph.htm holds it in a script string. Every name is set on every call, so nothing
// from the previous ad remains when the caller reuses one PageValues.
void AddSearchValues(PageValues& values, const CustomerRecord& ad) {
  using R = CustomerRecord;
  // The find page takes the stored text without trimming, so a blank keyword stays blank there and
  // does not become "n/a".
  values.Set("Key1_15", HtmlEscaped(ad.Text(R::Key1)));
  values.Set("Key2_15", HtmlEscaped(ad.Text(R::Key2)));
  values.Set("Key3_15", HtmlEscaped(ad.Text(R::Key3)));
  values.Set("Category30", HtmlEscaped(ad.Text(R::Category)));
  values.Set("Key1", ScriptKeyword(ad.Text(R::Key1)));
  values.Set("Key2", ScriptKeyword(ad.Text(R::Key2)));
  values.Set("Key3", ScriptKeyword(ad.Text(R::Key3)));
  // The script writes name and category into the page as markup, so they are
  // escaped for the page first and then for the script string.
  values.Set("AdName", ScriptEscaped(HtmlEscaped(ad.Trimmed(R::AdName))));
  // A category of A<B first becomes A&lt;B, which the script string holds unchanged and the
  // browser shows as A<B. In the other order the "<" would become \x3C, pass the markup step
  // untouched, and be written into the page by the script as a real "<".
  values.Set("Category", ScriptEscaped(HtmlEscaped(ad.Trimmed(R::Category))));
}
