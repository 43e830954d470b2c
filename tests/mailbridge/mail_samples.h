/*
 * Supplies form mails paired with the exact bytes each must become in the mail folder, so that
 * several tests share one set of expectations. The entry tests convert every listed sample
 * directly, the lock tests file or write single entries, and the Postfix test sends the raw mails
 * through a real server and compares what the scan finds. A changed sample therefore changes what
 * all of these expect.
 */
#pragma once
#include <string>

// Form mail as mail servers hand it over, with the folder entries they must
// give: header lines kept, body decoded, CR LF line ends, byte 26 at the end.
struct MailSample {
  const char* what;
  // Line ends are deliberately mixed, CR LF in some samples and bare LF in others; the entry has
  // CR LF either way.
  std::string raw;
  // Compared byte for byte. The header still names the original type and encoding although the
  // body below it is already decoded.
  std::string entry;
};

// Here =3D stands for "=", and the "=" at the line end is a soft break that vanishes, so "BOA" and
// "TS" become BOATS. The two blanks after "boat" must go too: in quoted-printable, blanks at a
// line's end count as added on the way.
inline const MailSample kQuotedPrintableAd{
    "quoted-printable, a soft break inside the form line, blanks added at its end",
    "From: Jo <jo@example.com>\r\n"
    "To: ads@example.org\r\n"
    "Subject: Form posted\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "TOLVERA=3DYES&EMAIL=3Djo%40example.com&ADNAME=3DJOHN+SMITH&CATEGORY=3DBOA=\r\n"
    "TS&ADVERTISEMENT=3DFast+boat  \r\n",
    "From: Jo <jo@example.com>\r\n"
    "To: ads@example.org\r\n"
    "Subject: Form posted\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=JOHN+SMITH&CATEGORY=BOATS&ADVERTISEMENT=Fast+boat\r\n"
    "\x1A"};

// The envelope line is dropped from the entry, and the encoding's name is matched whatever its
// case. A line break inside base64 means nothing, so both lines decode to a single form line.
inline const MailSample kBase64Subscription{
    "base64 over two lines, LF line ends, an mbox envelope line first",
    "From sub@example.net Sat Jun 21 14:05:09 1997\n"
    "Message-ID: <1@example.net>\n"
    "Subject: subscribe\n"
    "Content-Transfer-Encoding: BASE64\n"
    "\n"
    "VE9MVkVSQT1TVUJTQ1JJQkUmU1VCU0NSSUJFRD1CT0FUUyZF\n"
    "TUFJTD1zdWIlNDBleGFtcGxlLm5ldA0K\n",
    "Message-ID: <1@example.net>\r\n"
    "Subject: subscribe\r\n"
    "Content-Transfer-Encoding: BASE64\r\n"
    "\r\n"
    "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=sub%40example.net\r\n"
    "\x1A"};

// No "<" anywhere in the header: the folder entry gets one.
inline const MailSample kMultipartAd{
    "multipart with an HTML note first, the form part quoted-printable",
    "From: web@example.com\r\n"
    "Subject: ad\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed;\r\n"
    " boundary=\"=_frontier 1\"\r\n"
    "\r\n"
    "This is a multi-part message.\r\n"
    "--=_frontier 1\r\n"
    "Content-Type: text/html\r\n"
    "\r\n"
    "<p>Sent from the form: TOLVERA=</p>\r\n"
    "--=_frontier 1\r\n"
    "Content-Type: application/x-www-form-urlencoded; charset=us-ascii\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "TOLVERA=3DYES&EMAIL=3Dann&ADNAME=3DANN+LEE&CATEGORY=3DCARS&ADVERTISEMENT=3D=\r\n"
    "Red+car\r\n"
    "--=_frontier 1--\r\n"
    "epilogue\r\n",
    "From: web@example.com\r\n"
    "Subject: ad\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed;\r\n"
    " boundary=\"=_frontier 1\"\r\n"
    "X-Tolvera-Filed: <tolvera-mail>\r\n"
    "\r\n"
    "TOLVERA=YES&EMAIL=ann&ADNAME=ANN+LEE&CATEGORY=CARS&ADVERTISEMENT=Red+car\r\n"
    "\x1A"};

// The part is kept whole once it is found to carry a form, so the sentence before the form line is
// filed as well. The picture after it and the headers of the inner parts are not.
inline const MailSample kNestedMultipartRequest{
    "text/plain in base64 inside an alternative inside a mixed multipart",
    "From: <visitor@example.net>\n"
    "Content-Type: multipart/mixed; boundary=outer\n"
    "\n"
    "--outer\n"
    "Content-Type: multipart/alternative; boundary=\"inner\"\n"
    "\n"
    "--inner\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "UGxlYXNlIHNlbmQgZGV0YWlscy4NClRPTFZFUkE9U0VORElORk8mRklMRT1BRDQwMDc2My5UWFQNCg==\n"
    "--inner--\n"
    "--outer\n"
    "Content-Type: image/gif\n"
    "\n"
    "R0lGODlh\n"
    "--outer--\n",
    "From: <visitor@example.net>\r\n"
    "Content-Type: multipart/mixed; boundary=outer\r\n"
    "\r\n"
    "Please send details.\r\n"
    "TOLVERA=SENDINFO&FILE=AD400763.TXT\r\n"
    "\x1A"};

// The shapes in which mail programs and browsers hand a form over.
inline const MailSample kAttachedFormAd{
    "the form as a text/plain attachment after a note",
    "From: Bo <bo@example.com>\n"
    "Subject: my ad\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\n"
    "\n"
    "--b1\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "\n"
    "Please find my ad attached.\n"
    "--b1\n"
    "Content-Type: text/plain; name=\"form.txt\"\n"
    "Content-Disposition: attachment; filename=\"form.txt\"\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    // TOLVERA=YES&EMAIL=bo%40example.com&ADNAME=BO+BERG&CATEGORY=BOATS&ADVERTISEMENT=Canoe\r\n
    "VE9MVkVSQT1ZRVMmRU1BSUw9Ym8lNDBleGFtcGxlLmNvbSZBRE5BTUU9Qk8rQkVSRyZDQVRFR09S\n"
    "WT1CT0FUUyZBRFZFUlRJU0VNRU5UPUNhbm9lDQo=\n"
    "--b1--\n",
    "From: Bo <bo@example.com>\r\n"
    "Subject: my ad\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "TOLVERA=YES&EMAIL=bo%40example.com&ADNAME=BO+BERG&CATEGORY=BOATS&ADVERTISEMENT=Canoe\r\n"
    "\x1A"};

// The transfer encoding has to be undone before the markup is read, since a soft break cuts the
// tag "<div>" in two. Then &amp;amp; becomes "&", the style sheet disappears, and the form inside
// the HTML comment must not be taken for a submission. The div that holds only a line break leaves
// the empty line at the end of the entry.
inline const MailSample kHtmlOnlySubscription{
    "the form only in an HTML part, quoted-printable, with markup and references",
    "From: <h@example.net>\r\n"
    "Subject: subscribe\r\n"
    "Content-Type: text/html; charset=UTF-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "<html><head><style>div { color: red }</style></head><body><div dir=3D\"ltr\">=\r\n"
    "TOLVERA=3DSUBSCRIBE&amp;SUBSCRIBED=3DCARS&amp;EMAIL=3Dh%40example.net</div><d=\r\n"
    "iv><br></div><!-- TOLVERA=YES&ADNAME=hidden --></body></html>\r\n",
    "From: <h@example.net>\r\n"
    "Subject: subscribe\r\n"
    "Content-Type: text/html; charset=UTF-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=h%40example.net\r\n"
    "\r\n"
    "\x1A"};

// Only the outer header is filed. It has no "<" of its own, and the one in the forwarded message's
// From line does not count, so the X-Tolvera-Filed line is added.
inline const MailSample kForwardedAd{
    "a forwarded message (message/rfc822) carrying the form",
    "From: op@example.org\n"
    "Subject: Fwd: Form posted\n"
    "Content-Type: multipart/mixed; boundary=fwd\n"
    "\n"
    "--fwd\n"
    "Content-Type: text/plain\n"
    "\n"
    "This one went to the wrong address.\n"
    "--fwd\n"
    "Content-Type: message/rfc822\n"
    "\n"
    "From: Cy <cy@example.com>\n"
    "Subject: Form posted\n"
    "Content-Type: application/x-www-form-urlencoded\n"
    "\n"
    "TOLVERA=YES&EMAIL=cy%40example.com&ADNAME=CY+COX&CATEGORY=CARS&ADVERTISEMENT=Van\n"
    "--fwd--\n",
    "From: op@example.org\r\n"
    "Subject: Fwd: Form posted\r\n"
    "Content-Type: multipart/mixed; boundary=fwd\r\n"
    "X-Tolvera-Filed: <tolvera-mail>\r\n"
    "\r\n"
    "TOLVERA=YES&EMAIL=cy%40example.com&ADNAME=CY+COX&CATEGORY=CARS&ADVERTISEMENT=Van\r\n"
    "\x1A"};

// The end of the input has to close the open part; a reader that waited for "--cut--" would lose
// the form.
inline const MailSample kCutOffMultipart{
    "a multipart whose closing boundary was cut off",
    "From: <dee@example.com>\n"
    "Content-Type: multipart/alternative; boundary=cut\n"
    "\n"
    "--cut\n"
    "Content-Type: text/plain\n"
    "\n"
    "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=dee%40example.com\n",
    "From: <dee@example.com>\r\n"
    "Content-Type: multipart/alternative; boundary=cut\r\n"
    "\r\n"
    "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=dee%40example.com\r\n"
    "\x1A"};

// The first line is 76 characters long and the second 74, and both count as wrapped, so
// "ADVERTISEM" and "ENT" join up, as do "ove" and "r+200". The empty line ends the form, which
// keeps the greeting a separate text line.
inline const MailSample kWrappedAd{
    "a 7bit body hard-wrapped at 76 by the mailer, a greeting after it",
    "From: <eve@example.com>\n"
    "Subject: ad\n"
    "\n"
    "TOLVERA=YES&EMAIL=eve%40example.com&ADNAME=EVE+ENG&CATEGORY=BOATS&ADVERTISEM\n"
    "ENT=Dinghy+with+oars+and+a+trailer%2C+kept+indoors+since+new%2C+offers+ove\n"
    "r+200\n"
    "\n"
    "Regards\n",
    "From: <eve@example.com>\r\n"
    "Subject: ad\r\n"
    "\r\n"
    "TOLVERA=YES&EMAIL=eve%40example.com&ADNAME=EVE+ENG&CATEGORY=BOATS&ADVERTISEMENT=Dinghy+with+oars+and+a+trailer%2C+kept+indoors+since+new%2C+offers+over+200\r\n"
    "\r\n"
    "Regards\r\n"
    "\x1A"};

// A new sample is tested by the loops over this list only once it is added here. Each must yield
// exactly one submission, because the Postfix test expects as many scanned lines as it sent mails
// with a form.
inline const MailSample* const kAllSamples[] = {&kQuotedPrintableAd, &kBase64Subscription, &kMultipartAd, &kNestedMultipartRequest,
                                               &kAttachedFormAd, &kHtmlOnlySubscription, &kForwardedAd, &kCutOffMultipart,
                                               &kWrappedAd};
