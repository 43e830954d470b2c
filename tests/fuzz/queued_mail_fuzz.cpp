// A queued message file on its way to sendmail. Whatever the file holds,
// a message whose every recipient the bridge accepts has a header of its
// own fields only (nothing in a recipient or subject can add a field), and
// its body reads back, as a mail reader decodes it, as the queued lines in
// UTF-8.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mailbridge/decoded_text.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/queued_mail.h"
#include "pc/cp437.h"

namespace {

bool OwnField(std::string_view line) {
  for (const char* field :
       {"From: ", "To: ", "Cc: ", "Subject:", "Date: ", "Message-ID: ", "MIME-Version: ", "Auto-Submitted: ",
        "List-Unsubscribe: ", "Content-Type: ", "Content-Transfer-Encoding: "}) {
    if (line.starts_with(field)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::optional<QueuedMail> mail = ParseQueuedMail(file);
  if (!mail) return 0;
  bool accepted = RecipientRefusal(mail->to).empty();
  for (const std::string& cc : mail->cc) accepted = accepted && RecipientRefusal(cc).empty();
  const std::string message =
      OutgoingMessage(*mail, {.from = "ads@tolvera.example", .date = 0, .messageId = "<1@tolvera.example>"});
  if (!accepted) return 0;

  const std::size_t headerEnd = message.find("\n\n");
  FUZZ_CHECK(headerEnd != std::string::npos, "a header and a body");
  for (std::size_t start = 0; start <= headerEnd;) {
    const std::size_t end = message.find('\n', start);
    const std::string_view line(message.data() + start, end - start);
    FUZZ_CHECK(OwnField(line) && line.find('\r') == std::string_view::npos,
               "a header line of its own: " + Shown(line) + " from " + Shown(file));
    start = end + 1;
  }

  std::string expected;
  for (const std::string& line : mail->body) {
    for (const unsigned char byte : line) expected += byte == '\t' ? std::string("\t") : GlyphUtf8(byte);
    expected += "\n";
  }
  const std::string body = DecodedText(message);
  FUZZ_CHECK(body == expected || body + "\n" == expected,
             "the body of " + Shown(file) + "\n  reads " + Shown(body) + "\n  not " + Shown(expected));
  return 0;
}
