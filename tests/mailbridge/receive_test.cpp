// The form receiver: what it decides for each request, what it files, and
// that the folder then holds what the same form mailed in gives.
#include <gtest/gtest.h>

#include <sstream>

#include "data/text_rules.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/form_receiver.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/submission_counts.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "support/processes.h"
#include "support/smtp_sink.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
using Action = RequestDecision::Action;

// Post uses this as its content type unless a case names another, so most forms here arrive with
// no character set declared.
constexpr std::string_view kForm = "application/x-www-form-urlencoded";
// 2027-01-02 17:13:20 UTC. The Message-ID in the byte-for-byte test repeats it as 20270102171320,
// so the two change together.
constexpr std::time_t kNow = 1798910000;

// Builds the request a browser's form would cause, with a length that matches the body. Cases that
// need a contradiction start from this and change one field with the helpers below.
CgiRequest Post(std::string body, std::string contentType = std::string(kForm)) {
  CgiRequest request;
  request.method = "POST";
  request.contentType = std::move(contentType);
  // Taken before the last assignment moves the body away, after which its size could no longer be
  // relied on. It is text because CGI hands the length over as text, which is also what lets a
  // case pass "19x".
  request.contentLength = std::to_string(body.size());
  request.remoteAddress = "192.0.2.7";
  request.scriptName = "/cgi-bin/receive";
  request.body = std::move(body);
  return request;
}

// Sets nothing but the method and the query, so no body, length or content type is given with it.
CgiRequest Get(std::string query) {
  CgiRequest request;
  request.method = "GET";
  request.query = std::move(query);
  return request;
}

// Takes its request by value, as the next two helpers do, so that a table row can wrap a fresh
// Post or Get and leave no shared request changed.
CgiRequest WithoutLength(CgiRequest request) {
  request.contentLength.clear();
  return request;
}

// The length need not agree with the body: "30" on the 19 bytes of "TOLVERA=YES&EMAIL=a" gives the
// form that breaks off early, and "65537" on an empty body gives one refused by its length alone.
CgiRequest WithLength(CgiRequest request, std::string length) {
  request.contentLength = std::move(length);
  return request;
}

// Keeps the rest of the request, so that a refused PUT differs from an accepted POST in the method
// only.
CgiRequest With(CgiRequest request, std::string method) {
  request.method = std::move(method);
  return request;
}

// A mark, not a count: the largest size_t, which no row expects as a real number of bytes. The
// loop below puts the size of the row's own body in its place.
constexpr std::size_t kItsLength = static_cast<std::size_t>(-1);
// The 26 is the length of "TOLVERA=YES&ADVERTISEMENT=" (12 + 14), so the whole form is exactly
// kLargestForm bytes. One row takes it as it is, and another adds a single "b" to pass the limit.
const std::string kLongAd = "TOLVERA=YES&ADVERTISEMENT=" + std::string(kLargestForm - 26, 'a');

// Each row is put to two functions: BodyBytesToRead, which sees the request before its body is
// read, and DecideRequest, which sees all of it. A refused row that expects 0 bytes is one whose
// headers already settle the matter, or whose body is empty; a refusal that needs the form's text
// expects the body's length.
TEST(DecideRequest, AnswersEveryKindOfRequestAsTheFormsAndTheScanNeed) {
  struct Case {
    const char* what;
    CgiRequest request;
    std::size_t read;  // BodyBytesToRead: kItsLength for CONTENT_LENGTH
    int status;
    Action action;
    // Compared only where the action is not kRefuse; refused rows carry kAd just to fill the
    // column.
    SubmissionKind kind;
    // Rows that show a thank-you page leave this empty, and the loop does not look at it for them.
    std::string lineOrRefusal;  // the form line filed, or a word of the refusal
  } cases[] = {
      {"an ad from a page without a declared character set: the bytes stay for the filing to read",
       Post("TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=J%F6RG+M%DCLLER&CATEGORY=Fahrr%E4der&ADVERTISEMENT=%80+5%0D%"
            "0Aok"),
       kItsLength, 303, Action::kFile, SubmissionKind::kAd,
       "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=J%F6RG+M%DCLLER&CATEGORY=Fahrr%E4der&ADVERTISEMENT=%80+5%0D%0Aok"},
      {"an ad declared windows-1252: its letters in UTF-8",
       Post("TOLVERA=YES&ADNAME=J%F6RG+M%DCLLER&CATEGORY=Fahrr%E4der&ADVERTISEMENT=%80+5%0D%0Aok",
            "application/x-www-form-urlencoded; charset=windows-1252"),
       kItsLength, 303, Action::kFile, SubmissionKind::kAd,
       "TOLVERA=YES&ADNAME=J%C3%B6RG+M%C3%9CLLER&CATEGORY=Fahrr%C3%A4der&ADVERTISEMENT=%E2%82%AC+5%0D%0Aok"},
      {"a subscription posted in UTF-8, as a page served as UTF-8 posts",
       Post("TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=%C3%A5sa%40example.se",
            "application/x-www-form-urlencoded; charset=UTF-8"),
       kItsLength, 303, Action::kFile, SubmissionKind::kSubscription,
       "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=%C3%A5sa%40example.se"},
      {"a request, the charset quoted and the type in capitals; bytes that are no UTF-8 become U+FFFD",
       Post("TOLVERA=SENDINFO&AUTOFILE=AD400763.TXT&EMAIL=x%FFy%C3",
            "Application/X-WWW-Form-URLencoded ; charset=\"utf-8\""),
       kItsLength, 303, Action::kFile, SubmissionKind::kRequest,
       "TOLVERA=SENDINFO&AUTOFILE=AD400763.TXT&EMAIL=x%EF%BF%BDy%EF%BF%BD"},
      {"a byte windows-1252 lacks, lower-case escapes, blanks and a typed plus sign",
       Post("TOLVERA=YES&ADNAME=a%81b&KEY1=x+y%2bz%7e&KEY2=a*b-c.d_e",
            "application/x-www-form-urlencoded;charset=ISO-8859-1"),
       kItsLength, 303, Action::kFile, SubmissionKind::kAd,
       "TOLVERA=YES&ADNAME=a%EF%BF%BDb&KEY1=x+y%2Bz%7E&KEY2=a*b-c.d_e"},
      {"a letter outside windows-1252 as the browser's reference, empty fields and one without =",
       Post("TOLVERA=YES&&ADNAME=%26%231071%3B&X&EMAIL="), kItsLength, 303, Action::kFile, SubmissionKind::kAd,
       "TOLVERA=YES&&ADNAME=%26%231071%3B&X&EMAIL="},
      {"a raw = inside a value stays one, as the scan splits the line at it", Post("TOLVERA=YES&KEY1=a=b~&KEY2=%3D"),
       kItsLength, 303, Action::kFile, SubmissionKind::kAd, "TOLVERA=YES&KEY1=a=b%7E&KEY2=%3D"},
      {"a form of exactly 64 KiB", Post(kLongAd), kLargestForm, 303, Action::kFile, SubmissionKind::kAd, kLongAd},
      {"a form without CONTENT_LENGTH", WithoutLength(Post("TOLVERA=YES&EMAIL=a")), kLargestForm + 1, 303,
       Action::kFile, SubmissionKind::kAd, "TOLVERA=YES&EMAIL=a"},

      {"the thank-you page of an ad", Get("thanks=ad"), 0, 200, Action::kShowThanks, SubmissionKind::kAd, ""},
      {"the thank-you page of a subscription", Get("thanks=subscription"), 0, 200, Action::kShowThanks,
       SubmissionKind::kSubscription, ""},
      {"the thank-you page of a request, asked with HEAD", With(Get("thanks=request"), "HEAD"), 0, 200,
       Action::kShowThanks, SubmissionKind::kRequest, ""},
      {"a GET of the receiver", Get(""), 0, 405, Action::kRefuse, SubmissionKind::kAd, "only takes the forms"},
      {"a GET of another query", Get("thanks=other"), 0, 405, Action::kRefuse, SubmissionKind::kAd,
       "only takes the forms"},
      {"a PUT of a form", With(Post("TOLVERA=YES&EMAIL=a"), "PUT"), 0, 405, Action::kRefuse, SubmissionKind::kAd,
       "only takes"},
      {"a method in lower case", With(Post("TOLVERA=YES&EMAIL=a"), "post"), 0, 405, Action::kRefuse,
       SubmissionKind::kAd, "only"},

      {"a length over 64 KiB, refused unread", WithLength(Post(""), "65537"), 0, 413, Action::kRefuse,
       SubmissionKind::kAd, "64 KiB"},
      {"a length of twenty digits", WithLength(Post(""), "99999999999999999999"), 0, 413, Action::kRefuse,
       SubmissionKind::kAd, "64 KiB"},
      {"a body without a length that runs over 64 KiB", WithoutLength(Post(kLongAd + "b")), kLargestForm + 1, 413,
       Action::kRefuse, SubmissionKind::kAd, "64 KiB"},

      {"plain text", Post("TOLVERA=YES&EMAIL=a", "text/plain"), 0, 400, Action::kRefuse, SubmissionKind::kAd,
       "not the data of a form"},
      {"multipart form data", Post("TOLVERA=YES&EMAIL=a", "multipart/form-data; boundary=x"), 0, 400, Action::kRefuse,
       SubmissionKind::kAd, "not the data of a form"},
      {"no content type", Post("TOLVERA=YES&EMAIL=a", ""), 0, 400, Action::kRefuse, SubmissionKind::kAd,
       "not the data of a form"},
      {"a character set the receiver does not read",
       Post("TOLVERA=YES&EMAIL=a", std::string(kForm) + "; charset=Shift_JIS"), 0, 400, Action::kRefuse,
       SubmissionKind::kAd, "character set"},
      {"a length that is no number", WithLength(Post("TOLVERA=YES&EMAIL=a"), "19x"), 0, 400, Action::kRefuse,
       SubmissionKind::kAd, "no number"},
      {"a body shorter than its length", WithLength(Post("TOLVERA=YES&EMAIL=a"), "30"), 30, 400, Action::kRefuse,
       SubmissionKind::kAd, "incomplete"},
      {"an empty body", Post(""), 0, 400, Action::kRefuse, SubmissionKind::kAd, "empty"},
      {"a raw blank", Post("TOLVERA=YES&EMAIL=a b"), kItsLength, 400, Action::kRefuse, SubmissionKind::kAd,
       "unencoded"},
      {"a raw line break that would start a second line in the folder", Post("EMAIL=a\r\nTOLVERA=YES&EMAIL=b"),
       kItsLength, 400, Action::kRefuse, SubmissionKind::kAd, "unencoded"},
      {"a raw letter beyond ASCII", Post("TOLVERA=YES&EMAIL=\xE9"), kItsLength, 400, Action::kRefuse,
       SubmissionKind::kAd, "unencoded"},
      {"a broken escape", Post("TOLVERA=YES&EMAIL=%zz"), kItsLength, 400, Action::kRefuse, SubmissionKind::kAd,
       "percent escape"},
      {"an escape cut at the end", Post("TOLVERA=YES&EMAIL=%4"), kItsLength, 400, Action::kRefuse, SubmissionKind::kAd,
       "percent escape"},

      {"no marker", Post("EMAIL=a&ADNAME=b"), kItsLength, 400, Action::kRefuse, SubmissionKind::kAd,
       "not an advertisement"},
      {"a marker in lower case", Post("tolvera=yes&EMAIL=a"), kItsLength, 400, Action::kRefuse, SubmissionKind::kAd,
       "not an advertisement"},
      {"a marker that ends the form, which the scan passes over", Post("EMAIL=a&TOLVERA=YES"), kItsLength, 400,
       Action::kRefuse, SubmissionKind::kAd, "not an advertisement"},
      {"a marker typed into a value", Post("EMAIL=TOLVERA%3DYES&ADNAME=b"), kItsLength, 400, Action::kRefuse,
       SubmissionKind::kAd, "not an advertisement"},
      {"a marker value with more after it", Post("TOLVERA=YESNO&EMAIL=a"), kItsLength, 400, Action::kRefuse,
       SubmissionKind::kAd, "not an advertisement"},
      {"two kinds in one form", Post("TOLVERA=YES&TOLVERA=SUBSCRIBE&EMAIL=a"), kItsLength, 400, Action::kRefuse,
       SubmissionKind::kAd, "not an advertisement"},
  };
  for (const Case& c : cases) {
    // All rows fail at the same few lines, so the row's description has to go with each failure.
    SCOPED_TRACE(c.what);
    // The number of bytes to read must follow from the headers alone, since a CGI program has to
    // know it before it reads standard input. Emptying the copy's body makes sure that no answer
    // can lean on it.
    CgiRequest head = c.request;
    head.body.clear();
    // Without a length the expected count is kLargestForm + 1: the one extra byte is what tells a
    // form that is too large from one that just fits.
    EXPECT_EQ(BodyBytesToRead(head), c.read == kItsLength ? c.request.body.size() : c.read);
    const RequestDecision decision = DecideRequest(c.request);
    EXPECT_EQ(decision.status, c.status);
    EXPECT_EQ(decision.action, c.action);
    // The line is compared whole, because the filing works on exactly this text: "%F6" stays as
    // posted when no character set was declared and becomes "%C3%B6" when windows-1252 was.
    if (c.action == Action::kFile) {
      EXPECT_EQ(decision.formLine, c.lineOrRefusal);
    }
    if (c.action != Action::kRefuse) {
      EXPECT_EQ(decision.kind, c.kind);
    } else {
      // Looks for a few words and not the whole sentence, so the wording around them may change
      // without touching the table.
      EXPECT_NE(decision.refusal.find(c.lineOrRefusal), std::string::npos) << decision.refusal;
    }
  }
}

// The first header with exactly this name, upper and lower case included. A missing header and one
// with an empty value both give "", so compare the result with a text that is not empty.
std::string Header(const CgiAnswer& answer, const std::string& name) {
  for (const auto& [field, value] : answer.headers) {
    if (field == name) return value;
  }
  return "";
}

// The lines the program's scan takes from a desk's folder.
std::string Scanned(ScanDesk& desk) {
  // Runs the scan anew on each call and then reads its result from pass.3. If the scan leaves no
  // such file the result is "", so comparing two desks proves something only when the lines
  // themselves are checked too.
  ScanMailFolder(desk.pc);
  return desk.Has("pass.3") ? desk.Read("pass.3") : "";
}

// Joins both ends of the path: the receiver files into the mail directory of the same desk that
// Scanned later scans. ScanDesk is constructed first, so its mailDirectory is ready when the
// constructor copies it into the options.
struct ReceiverDesk : ScanDesk {
  ReceiverOptions options;
  // Gathers the messages of all calls on this desk and is not cleared between them, so a text
  // found in it may come from an earlier request.
  std::ostringstream log;

  ReceiverDesk() {
    options.mailDirectory = mailDirectory;
    options.now = kNow;
    // Together with the fixed time this makes the Message-ID predictable:
    // <20270102171320.77.1@localhost>.
    options.runId = "77";
  }
  // The options are read at each call, so a test can change the clock, the limit or the
  // directories between two requests to the same desk.
  CgiAnswer Answer(const CgiRequest& request) { return Receive(pc.disk, options, request, log); }
};

// A browser's post as a mail program would mail the same form: the body as
// it is, in the page's character set.
std::string MailedForm(const std::string& body) {
  // The header names neither a character set nor a transfer encoding, just as the posted forms in
  // the test below name no character set. The empty line ends the header, and the last line break
  // ends the form line.
  return "From: <visitor@example.net>\r\nSubject: Form posted\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\n\r\n" +
         body + "\r\n";
}

// Sends each body down two roads, through the receiver into one desk and as a mail into another,
// and then compares what the scan takes from the two folders.
TEST(Receive, FilesTheFormAsTheSameFormMailedInIsFiled) {
  const std::string bodies[] = {
      "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=J%F6RG+M%DCLLER&CATEGORY=Fahrr%E4der&ADVERTISEMENT=Gr%FC%DFe%0D%0A%A3+"
      "5",
      "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=%E5sa%40example.se",
      "TOLVERA=SENDINFO&AUTOFILE=AD400763.TXT&EMAIL=%26%231071%3B%40example.ru",
      // From a page served as UTF-8: browsers name no character set.
      "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=%C3%BCnal%40example.tr",
  };
  ReceiverDesk received;
  ScanDesk mailed;
  for (const std::string& body : bodies) {
    EXPECT_EQ(received.Answer(Post(body)).status, 303) << received.log.str();
    // The entry is used without asking whether there is one, so a body added to the list must be a
    // form that FolderEntry accepts.
    FileIntoFolder(mailed.pc.disk, mailed.mailDirectory, *FolderEntry(MailedForm(body)));
  }
  // The whole entry of the ad, byte for byte: the header is the receiver's,
  // the line is in the PC character set.
  const std::string folder = received.Folder();
  // Cuts the folder after the first \x1A, which ends the first entry, so the three later forms do
  // not matter here. Were there no such byte, npos + 1 would wrap to 0 and the comparison would
  // fail on an empty string. The letter posted as %F6 is %94 in the filed line, and the pound sign
  // %A3 is %9C.
  EXPECT_EQ(folder.substr(0, folder.find('\x1A') + 1),
            "Subject: Advertisement posted on the web site\r\n"
            "Date: " +
                MailDate(kNow) +
                "\r\n"
                "Message-ID: <20270102171320.77.1@localhost>\r\n"
                "X-Tolvera-Posted-From: 192.0.2.7\r\n"
                "MIME-Version: 1.0\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n"
                "\r\n"
                "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=J%94RG+M%9ALLER&CATEGORY=Fahrr%84der&ADVERTISEMENT=Gr%81%"
                "E1e%0D%0A%9C+5\r\n"
                "\x1A");
  const std::string scanned = Scanned(received);
  EXPECT_EQ(scanned, Scanned(mailed));
  // The comparison above would also hold if both scans found nothing, so the lines are spelled
  // out. The scan has undone the escapes: %94 is now the byte \x94, "+" is a blank, and the line
  // break %0D%0A in the ad has become two blanks. The reference &#1071; has no PC character and
  // comes out as "?".
  EXPECT_EQ(scanned,
            "TOLVERA=YES&EMAIL=jo@example.com&ADNAME=J\x94RG M\x9ALLER&CATEGORY=Fahrr\x84"
            "der&ADVERTISEMENT=Gr\x81\xE1"
            "e  \x9C 5\r\n"
            "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=\x86sa@example.se\r\n"
            "TOLVERA=SENDINFO&AUTOFILE=AD400763.TXT&EMAIL=?@example.ru\r\n"
            "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=\x81nal@example.tr\r\n");
}

TEST(Receive, SendsTheVisitorToAThankYouPage) {
  ReceiverDesk desk;
  const CgiAnswer own = desk.Answer(Post("TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=a"));
  EXPECT_EQ(own.status, 303);
  // The script name from Post with the kind's word as its query; the next request asks for that
  // same query, as a browser following the 303 would.
  EXPECT_EQ(Header(own, "Location"), "/cgi-bin/receive?thanks=subscription");
  const CgiAnswer page = desk.Answer(Get("thanks=subscription"));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.page.find("<h1>Your subscription has been received</h1>"), std::string::npos) << page.page;
  EXPECT_NE(page.page.find("every new ad of the category is sent to the address you gave"), std::string::npos);

  CgiRequest unplain = Post("TOLVERA=YES&EMAIL=a");
  // A name with a blank and a quotation mark is not copied into the header. What remains is the
  // query alone, which a browser resolves against the address it has just posted to, so the
  // visitor still reaches the receiver.
  unplain.scriptName = "/cgi bin/\"receive";
  EXPECT_EQ(Header(desk.Answer(unplain), "Location"), "?thanks=ad");
  // An address set by the operator is sent as it stands, with no script name before it and no
  // "?thanks=" after it.
  desk.options.thanksUrl = "https://ads.example.com/thanks.htm";
  EXPECT_EQ(Header(desk.Answer(Post("TOLVERA=SENDINFO&AUTOFILE=A&EMAIL=a")), "Location"),
            "https://ads.example.com/thanks.htm");
}

// One request for each of several reasons: the wrong method, no marker, a length over the limit
// and a content type that is no form.
TEST(Receive, FilesNothingForARefusedRequest) {
  ReceiverDesk desk;
  for (const CgiRequest& request :
       {Get(""), Post("EMAIL=a&ADNAME=b"), WithLength(Post(""), "70000"), Post("TOLVERA=YES&E=a", "text/plain")}) {
    const CgiAnswer answer = desk.Answer(request);
    EXPECT_NE(answer.status, 303);
    EXPECT_NE(answer.page.find("<h1>" + std::string(StatusText(answer.status)) + "</h1>"), std::string::npos);
  }
  EXPECT_EQ(Header(desk.Answer(Get("")), "Allow"), "POST");
  EXPECT_FALSE(fs::exists(desk.mailDirectory / "tolvera.pmm"));
  // Refused requests leave no counts file either, so they use up nothing of the address's hourly
  // share.
  EXPECT_FALSE(fs::exists(desk.mailDirectory / kSubmissionCountsFile));
}

TEST(Receive, AnswersUnavailableAndKeepsNothingWhenTheFolderCannotBeWritten) {
  ReceiverDesk desk;
  desk.options.mailDirectory = desk.dir / "missing";
  const CgiAnswer missing = desk.Answer(Post("TOLVERA=YES&EMAIL=a"));
  EXPECT_EQ(missing.status, 503);
  EXPECT_NE(missing.page.find("nothing of it was kept"), std::string::npos);
  // The receiver must not create a missing mail directory: a mistyped path would then take forms
  // that nobody scans.
  EXPECT_FALSE(fs::exists(desk.dir / "missing"));
  EXPECT_NE(desk.log.str().find("missing"), std::string::npos) << desk.log.str();

  desk.options.mailDirectory = desk.mailDirectory;
  // The folder has to exist before it can be held read-only, and its known bytes are what the
  // check after the block compares with.
  desk.WriteFolder("tolvera" + std::string(121, '\0') + "\r\n");
  {
    // Lasts to the end of the block only; the last request of the test needs the folder writable
    // again.
    const WriteProtection held(desk.mailDirectory / "tolvera.pmm");
    if (!held.Held()) GTEST_SKIP() << "the file system cannot hold a file read-only here";
    EXPECT_EQ(desk.Answer(Post("TOLVERA=YES&EMAIL=a")).status, 503);
  }
  EXPECT_EQ(desk.Folder(), "tolvera" + std::string(121, '\0') + "\r\n");
  // Not counted either: the visitor may send it again.
  desk.options.perHour = 1;
  // With a limit of one form an hour, a count left behind by the failed attempt would turn this
  // answer into 429.
  EXPECT_EQ(desk.Answer(Post("TOLVERA=YES&EMAIL=a")).status, 303);
}

// The limit is not set here, so this also pins the default of 20 forms an hour.
TEST(Receive, TakesAtMostSoManyFormsFromOneAddressAnHour) {
  ReceiverDesk desk;
  CgiRequest request = Post("TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=a");
  for (int n = 0; n < 20; ++n) {
    desk.options.now = kNow + n * 60;
    // Stops at the first failure, because everything below relies on all twenty forms having been
    // counted, one a minute from kNow to kNow + 19 * 60.
    ASSERT_EQ(desk.Answer(request).status, 303) << n;
  }
  const CgiAnswer refused = desk.Answer(request);
  EXPECT_EQ(refused.status, 429);
  // The clock still stands at the twentieth form, 1140 seconds after the first. The first leaves
  // the hour at 3600, so the wait is 3600 - 1140 = 2460 seconds.
  EXPECT_EQ(Header(refused, "Retry-After"), std::to_string(3600 - 19 * 60));
  EXPECT_NE(refused.page.find("Too many forms"), std::string::npos);
  const std::string folder = desk.Folder();

  CgiRequest other = request;
  other.remoteAddress = "192.0.2.8";
  EXPECT_EQ(desk.Answer(other).status, 303);
  // An hour after the first, one more goes; the file keeps only the last hour.
  desk.options.now = kNow + 3600;
  // The form sent at kNow is now exactly an hour old and no longer counts. That leaves 19 and room
  // for one, so the next request is refused again.
  EXPECT_EQ(desk.Answer(request).status, 303);
  EXPECT_EQ(desk.Answer(request).status, 429);
  const std::string counts = ReadFileBytes(desk.mailDirectory / kSubmissionCountsFile);
  EXPECT_EQ(counts.find(std::to_string(kNow) + " "), std::string::npos) << counts;
  // Each line is a time, a blank and an address, the oldest first. With the entry of kNow dropped,
  // the one a minute later leads the file.
  EXPECT_EQ(counts.substr(0, counts.find('\n')), std::to_string(kNow + 60) + " 192.0.2.7");

  // IPv6 addresses count by their /64; what is no address counts as one.
  for (const auto& [address, counted] :
       std::vector<std::pair<std::string, std::string>>{{"2001:db8:1:2::5", "2001:db8:1:2::/64"},
                                                        {"2001:0db8:0001:0002:ffff:1:2:3", "2001:db8:1:2::/64"},
                                                        {"192.0.2.7", "192.0.2.7"},
                                                        {"192.0.2.7\n0 x", "unknown"},
                                                        {"", "unknown"}}) {
    // Two spellings of addresses in one /64 must give the same text, or a visitor could be counted
    // several times over. An address holding a line break must not reach the file, where it would
    // start a line of its own; it is counted as "unknown" instead.
    EXPECT_EQ(CountedAddress(address), counted) << address;
  }
}

TEST(Receive, KeepsTheCountsSmallAndReadsPastABrokenLine) {
  TempDir dir;
  // Three lines that are no entries: one without a time, one with a time but no address, and one
  // that begins with a blank.
  std::string bytes = "garbage\n12 \n x\n";
  // 5000 entries over 250 addresses make 20 for each, all ten seconds old, which is the 20
  // expected below for 198.51.100.3.
  for (int n = 0; n < 5000; ++n) bytes += std::to_string(kNow - 10) + " 198.51.100." + std::to_string(n % 250) + "\n";
  // One entry older than an hour, one 9000 seconds in the future, and a last line that breaks off
  // without a line end. Neither of the two entries may count for 192.0.2.1.
  bytes += std::to_string(kNow - 4000) + " 192.0.2.1\n" + std::to_string(kNow + 9000) + " 192.0.2.1\n12345";
  WriteFileBytes(dir / "counts", bytes);
  {
    Disk disk(dir.Path());
    SubmissionCounts counts(disk, dir / "counts");
    EXPECT_EQ(counts.InLastHour("198.51.100.3", kNow), 20);
    EXPECT_EQ(counts.InLastHour("192.0.2.1", kNow), 0);
    counts.Add("192.0.2.1", kNow);
    EXPECT_EQ(counts.InLastHour("192.0.2.1", kNow), 1);
  }
  const std::string kept = ReadFileBytes(dir / "counts");
  // One line end to an entry, so this is the number of entries kept. The check after it shows that
  // the newest one, just added, is among them and stands last.
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), static_cast<long>(SubmissionCounts::kMostEntries));
  EXPECT_TRUE(kept.ends_with("\n" + std::to_string(kNow) + " 192.0.2.1\n"));
  EXPECT_EQ(kept.find("garbage"), std::string::npos);
}

TEST(Receive, KeepsTheCountsInTheStateDirectoryWhenGiven) {
  ReceiverDesk desk;
  desk.options.stateDirectory = desk.dir / "state";
  EXPECT_EQ(desk.Answer(Post("TOLVERA=YES&EMAIL=a")).status, 503);  // no such directory: nothing can be counted
  // The mail directory itself is in order here; a form that cannot be counted is not filed either.
  EXPECT_FALSE(fs::exists(desk.mailDirectory / "tolvera.pmm"));
  fs::create_directory(desk.dir / "state");
  EXPECT_EQ(desk.Answer(Post("TOLVERA=YES&EMAIL=a")).status, 303);
  EXPECT_TRUE(fs::exists(desk.dir / "state" / kSubmissionCountsFile));
  EXPECT_FALSE(fs::exists(desk.mailDirectory / kSubmissionCountsFile));
}

TEST(Receive, MailsTheFormToTheOperatorThroughSendmail) {
  if (const std::string missing = SmtpSoftwareMissing(); !missing.empty()) GTEST_SKIP() << missing;
  ReceiverDesk desk;
  SmtpSink server(desk.dir / "smtp");
  // With no mail directory the form goes out by mail. This clears the option only: the desk's own
  // mailDirectory still names its folder, which the test uses further down.
  desk.options.mailDirectory.clear();
  // Without a mail directory the counts need a place of their own; the program refuses --mail-to
  // without --state for the same reason.
  desk.options.stateDirectory = desk.dir.Path();
  desk.options.mailTo = "ads@boats.example";
  desk.options.from = "web@host.example";
  desk.options.sendmail = server.Sendmail().string();
  // The 300 letters make a form line far longer than a mail line may be, so it has to be broken
  // for the journey and joined again. The %E4 at its end shows that nothing after the breaks is
  // lost.
  const std::string body =
      "TOLVERA=YES&EMAIL=jo%40example.com&ADNAME=J%F6RG&ADVERTISEMENT=" + std::string(300, 'x') + "+%E4";
  EXPECT_EQ(desk.Answer(Post(body)).status, 303) << desk.log.str();
  const std::vector<SmtpSink::Received> received = server.Messages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].recipients, std::vector<std::string>{"ads@boats.example"});
  const std::string& message = received[0].message;
  EXPECT_NE(message.find(
                "From: web@host.example\r\nTo: ads@boats.example\r\nSubject: Advertisement posted on the web site\r\n"),
            std::string::npos)
      << message;
  // No line a mail server would cut.
  for (std::size_t start = 0, end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2) {
    // Counted without the line end; 76 is the most that quoted-printable allows for an encoded
    // line.
    EXPECT_LE(end - start, 76u);
  }
  // What `file` makes of it is what the receiver files itself.
  ReceiverDesk direct;
  EXPECT_EQ(direct.Answer(Post(body)).status, 303);
  FileIntoFolder(desk.pc.disk, desk.mailDirectory, *FolderEntry(message));
  // The form that went through sendmail, the SMTP server and FolderEntry must scan the same as the
  // one filed directly, long line and letters included.
  EXPECT_EQ(Scanned(desk), Scanned(direct));

  desk.options.sendmail = "/bin/false";
  EXPECT_EQ(desk.Answer(Post(body)).status, 503);
  EXPECT_NE(desk.log.str().find("/bin/false failed with exit status 1"), std::string::npos) << desk.log.str();
  // With exec the sleep takes the shell's place, so there is one process that hangs and not a
  // shell with a child. Its 600 seconds are far beyond the timeout of one second set below.
  WriteFileBytes(desk.dir / "hung", "#!/bin/sh\nexec sleep 600\n");
  fs::permissions(desk.dir / "hung", fs::perms::owner_all);
  desk.options.sendmail = (desk.dir / "hung").string();
  desk.options.timeoutSeconds = 1;
  EXPECT_EQ(desk.Answer(Post(body)).status, 503);
  EXPECT_NE(desk.log.str().find("did not finish within 1 seconds"), std::string::npos) << desk.log.str();
  // Only the form that went out was counted.
  const std::string counts = ReadFileBytes(desk.dir / kSubmissionCountsFile);
  // Three forms came from the same address, but the two whose sendmail failed left no line, so the
  // visitor may send them again.
  EXPECT_EQ(std::count(counts.begin(), counts.end(), '\n'), 1) << counts;
}

// The program as a web server runs it: the request in its environment and
// on standard input, the answer on standard output.
Ran RunReceiver(const std::string& arguments, const std::string& environment, const fs::path& body) {
  // env -i leaves the program nothing but the variables named here, whatever the test itself runs
  // under. The arguments and the environment go into the shell line unquoted so that they split
  // into words; a value with blanks must bring its own quotes.
  return RunShell("env -i " + environment + " " + ShellQuoted(TOLVERA_MAIL) + " receive " + arguments + " < " +
                  ShellQuoted(body) + " 2>&1");
}

TEST(ReceiveProgram, AnswersAsACgiProgram) {
  ScanDesk desk;
  const std::string form = "TOLVERA=YES&EMAIL=a%40b.example&ADNAME=%C9MILE";
  // The length of the form alone, while the file written next holds more. The program must stop at
  // this count, as the folder line ending in "%90MILE" shows.
  const std::string length = "CONTENT_LENGTH=" + std::to_string(form.size());
  WriteFileBytes(desk.dir / "body", form + "&rest-of-the-input-is-not-read");
  const std::string dir = ShellQuoted(desk.mailDirectory);
  const Ran posted = RunReceiver(dir + " --per-hour 1",
                                 "REQUEST_METHOD=POST CONTENT_TYPE=application/x-www-form-urlencoded " + length +
                                     " REMOTE_ADDR=192.0.2.7 SCRIPT_NAME=/r",
                                 desk.dir / "body");
  EXPECT_EQ(posted.status, 0);
  EXPECT_TRUE(posted.output.starts_with(
      "Status: 303 See Other\r\nLocation: /r?thanks=ad\r\nContent-Type: text/html; charset=us-ascii\r\n"))
      << posted.output;
  EXPECT_NE(desk.Folder().find("\r\nTOLVERA=YES&EMAIL=a%40b.example&ADNAME=%90MILE\r\n\x1A"), std::string::npos)
      << desk.Folder();
  // A new process with the same address: the limit of one form can only hold because the first run
  // left its count on disk.
  const Ran again = RunReceiver(
      dir + " --per-hour 1",
      "REQUEST_METHOD=POST CONTENT_TYPE=application/x-www-form-urlencoded " + length + " REMOTE_ADDR=192.0.2.7",
      desk.dir / "body");
  EXPECT_TRUE(again.output.starts_with("Status: 429 Too Many Requests\r\nRetry-After: ")) << again.output;
  // A body too large is read to its end and dropped: fcgiwrap passes on no
  // answer of a program that leaves its input unread.
  WriteFileBytes(desk.dir / "large", std::string(200000, 'a'));
  // The marker is written only if cat got rid of all 200000 bytes. Were the program to end early,
  // cat would be stopped by the broken pipe and "all-read" would be missing; the input is larger
  // than a pipe usually holds, so cat cannot finish unread. The marker goes to standard error
  // because standard output is the program's input here.
  const Ran large = RunShell("{ (cat " + ShellQuoted(desk.dir / "large") +
                             " && echo all-read >&2) | env -i REQUEST_METHOD=POST "
                             "CONTENT_TYPE=application/x-www-form-urlencoded CONTENT_LENGTH=200000 " +
                             ShellQuoted(TOLVERA_MAIL) + " receive " + dir + "; } 2>&1");
  // The marker comes from another process on the same pipe, so it may stand
  // before the answer or after it.
  std::string answer = large.output;
  const auto marker = answer.find("all-read\n");
  EXPECT_NE(marker, std::string::npos);
  // 9 is the length of "all-read" and its line end. The test for npos stays because erase throws
  // when the position lies beyond the end.
  if (marker != std::string::npos) answer.erase(marker, 9);
  EXPECT_TRUE(answer.starts_with("Status: 413 Content Too Large\r\n")) << answer.substr(0, 200);
  const Ran head = RunReceiver(dir, "REQUEST_METHOD=HEAD QUERY_STRING=thanks=ad", desk.dir / "body");
  // Compared whole to show that nothing follows the empty line: HEAD gets the headers of the page
  // without the page.
  EXPECT_EQ(head.output,
            "Status: 200 OK\r\nContent-Type: text/html; charset=us-ascii\r\nCache-Control: no-store\r\n\r\n");

  struct Refused {
    // Pasted into a shell line, so the single quotes in the table are the shell's and keep an
    // address list or a URL together as one argument.
    std::string arguments;
    const char* why;
  } refused[] = {
      {"--mail-to ads@example.org", "needs --state DIR"},
      {"--mail-to 'a@example.org, b@example.org' --state /tmp", "cannot be in a plain address"},
      {"--mail-to -oQ/tmp@x --state /tmp", "starts with \"-\""},
      {dir + " --mail-to ads@example.org", "the mail directory or --mail-to ADDRESS, one of the two"},
      {dir + " --per-hour 0", "--per-hour takes a whole number from 1 to 999999, not '0'"},
      {dir + " --thanks 'http://x/\"><script>'", "--thanks URL must be"},
      {"--state /tmp", "the mail directory or --mail-to ADDRESS, one of the two"},
  };
  // Each of these must be turned down for its arguments, with exit status 64 and a message that
  // names the reason, even though the environment asks for a POST.
  for (const Refused& r : refused) {
    const Ran ran = RunReceiver(r.arguments, "REQUEST_METHOD=POST", desk.dir / "body");
    EXPECT_EQ(ran.status, 64) << r.arguments;
    EXPECT_NE(ran.output.find(r.why), std::string::npos) << r.arguments << "\n" << ran.output;
  }
}
}  // namespace
