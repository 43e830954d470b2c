#pragma once
#include <string>

// Form mail as mail servers hand it over, with the folder entries they must
// give: header lines kept, body decoded, CR LF line ends, byte 26 at the end.
struct MailSample {
  const char* what;
  std::string raw;
  std::string entry;
};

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
    "multipart with an HTML part first, the form part quoted-printable",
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
    "<p>TOLVERA=YES&amp;nothing</p>\r\n"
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
