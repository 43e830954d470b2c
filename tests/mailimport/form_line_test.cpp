/*
 * Fixes how a posted form line is decoded, how a value is taken out of it and how its kind is
 * recognised. Decoding comes first and leaves 01h and 02h in place of an escaped "&" and "=", so
 * that the later searches see only real separators. FindFormValue turns the two marks back into
 * the typed characters when it returns a value. The third test runs the whole chain on one line.
 */
#include <gtest/gtest.h>

#include "mailimport/form_line.h"

namespace {
using namespace std::string_literals;

TEST(DecodeFormLine, UndoesTheFormEncoding) {
  // An escape takes two characters but reads hex digits only up to the first other character:
  // "%4z" gives 04h, "%zz" gives 0. Trailing blanks are dropped before decoding, so "+++" still
  // yields three blanks. Decoding happens once, which leaves "%2525" as "%25". A 01h or 02h that
  // was sent does not reach the result, so it cannot pass for a typed "&" or "=".
  struct Case {
    std::string line;
    std::string decoded;
  } cases[] = {
      {"Jo%27s+Shop", "Jo's Shop"},
      {"%0D%0A", "  "},
      {"a%0db%0Ac", "a b c"},
      {"end%4", "end\x04"},
      {"%zz", "\0"s},
      {"%zzx", "\0x"s},
      {"%4z!", "\x04!"},          // the two characters are taken, whatever they are
      {"%F", "\x0F"},
      {"%e9t%E9", "\xE9t\xE9"},
      {"100%", "100"},            // a "%" at the very end gives nothing
      {"100%   ", "100"},         // ... also before trailing blanks
      {"%01a%02b", "a b"},
      {"\x01x\x02y", "x y"},
      {"%2B%25%2525", "+%%25"},  // escaped "+" and "%" stay themselves
      {"A%26B%3DC", "A\x01" "B\x02" "C"},  // a typed "&" and "=" are told from the separators
      {"A&B=C", "A&B=C"},
      {"keep  inner  blanks   ", "keep  inner  blanks"},
      {"%00", "\0"s},
      {"%1A", "\x1A"},
      {"", ""},
      {"+++", "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeFormLine(c.line), c.decoded) << c.line;
}

TEST(FindFormValue, TakesTheFirstKeyWithTextAfterItUpToTheNextAmpersand) {
  const std::string ad = "TOLVERA=YES&EMAIL=jo&ADNAME=JOHN SMITH&CATEGORY=BOATS&KEY1=sail&ADVERTISEMENT=Fast boat";
  // The first match decides even when its value is empty, so "EMAIL=&EMAIL=second" gives "" and
  // not "second". The key is compared with its real "=", so "EMAIL" followed by 02h is passed
  // over. The value is cut at the next real "&" before the marks are turned back; otherwise "Smith
  // & Sons" would end after "Smith ".
  struct Case {
    std::string line;
    std::string key;
    std::string value;
  } cases[] = {
      {ad, "EMAIL=", "jo"},
      {ad, "ADNAME=", "JOHN SMITH"},
      {ad, "ADVERTISEMENT=", "Fast boat"},
      {ad, "KEY2=", ""},
      {"ADNAME=&EMAIL=x", "ADNAME=", ""},
      {"A=1&EMAIL=", "EMAIL=", ""},                // key at the very end
      {"A=1&EMAIL=   ", "EMAIL=", ""},             // ... trailing blanks do not count
      {"A=1&EMAIL=jo   ", "EMAIL=", "jo"},
      {"A=x EMAIL=first&EMAIL=second", "EMAIL=", "first"},  // found inside a value too
      {"A=1&EMAIL=&EMAIL=second", "EMAIL=", ""},
      {"NOTE=Tom & Jerry&EMAIL=x", "NOTE=", "Tom "},
      {"email=lower&EMAIL=upper", "EMAIL=", "upper"},
      {"EMAIL=a=b", "EMAIL=", "a=b"},
      // An "&" or "=" that was typed into a value.
      {"ADNAME=Smith \x01 Sons&EMAIL=x", "ADNAME=", "Smith & Sons"},
      {"NOTE=x\x02" "EMAIL\x02y&EMAIL=real", "EMAIL=", "real"},
      {"NOTE=\x01" "EMAIL=x\x01&EMAIL=real", "EMAIL=", "x&"},
      {"Q=a\x02" "b\x01" "c\x01", "Q=", "a=b&c&"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFormValue(c.line, c.key), c.value) << c.line << " / " << c.key;
}

TEST(FormLine, ATypedAmpersandOrEqualsSignStaysInItsValue) {
  // After decoding, the address reads a, 02h, b, 01h, TOLVERA, 02h, YES and so on, so it holds
  // neither a separator nor the text "TOLVERA=YES".
  const std::string line = DecodeFormLine(
      "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS+%26+TRUCKS&EMAIL=a%3Db%26TOLVERA%3DYES%26EMAIL%3Dx%40y&ADNAME=X%2BY+%26+Z");
  EXPECT_EQ(FindFormValue(line, "SUBSCRIBED="), "CARS & TRUCKS");
  EXPECT_EQ(FindFormValue(line, "EMAIL="), "a=b&TOLVERA=YES&EMAIL=x@y");
  EXPECT_EQ(FindFormValue(line, "ADNAME="), "X+Y & Z");
  // What was typed is no marker.
  EXPECT_TRUE(IsSubmission(line, kSubscriptionMarker));
  EXPECT_FALSE(IsSubmission(line, kAdMarker));
}

TEST(IsSubmission, NeedsTheMarkerFollowedByMoreText) {
  // The marker may stand anywhere in the line and is compared as a plain, case-sensitive piece of
  // text, so "YESTERDAY" satisfies the ad marker. Something must follow it: an "&" is enough,
  // trailing blanks are not. One line can satisfy several markers, as the one with the NOTE value
  // shows.
  struct Case {
    std::string line;
    std::string_view marker;
    bool is;
  } cases[] = {
      {"TOLVERA=YES&EMAIL=jo", kAdMarker, true},
      {"EMAIL=jo&TOLVERA=YES", kAdMarker, false},
      {"EMAIL=jo&TOLVERA=YES   ", kAdMarker, false},
      {"EMAIL=jo&TOLVERA=YES&", kAdMarker, true},
      {"tolvera=yes&EMAIL=jo", kAdMarker, false},
      {"TOLVERA=YESTERDAY", kAdMarker, true},
      {"TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=jo&NOTE=TOLVERA=YES&", kAdMarker, true},
      {"TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS", kSubscriptionMarker, true},
      {"TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS", kInformationMarker, false},
      {"TOLVERA=SENDINFO&AUTOFILE=AD1.TXT", kInformationMarker, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSubmission(c.line, c.marker), c.is) << c.line << " / " << c.marker;
}

}  // namespace
