// Transfer encodings of mail bodies. A body in any encoding, well formed or
// not, is read and filed without harm; and what the bridge encodes for
// sendmail (base64, quoted-printable) a mail reader decodes back to the
// very bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mailbridge/decoded_text.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/transfer_encoding.h"

namespace {

const char* const kEncodings[] = {"base64", "quoted-printable", "7bit", "8bit", "binary", "x-uuencode",
                                  "BASE64", "Quoted-Printable", "bogus"};
const char* const kTypes[] = {"text/plain", "text/html", "application/x-www-form-urlencoded",
                              "multipart/alternative; boundary=b", "message/rfc822"};

std::string Message(std::string_view type, std::string_view encoding, std::string_view body) {
  return "From: a@example.net\r\nContent-Type: " + std::string(type) +
         "\r\nContent-Transfer-Encoding: " + std::string(encoding) + "\r\n\r\n" + std::string(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned choice = input.Byte();
  const std::string body(input.Rest());

  // Anything in any encoding and type.
  const std::string message = Message(kTypes[choice % 5], kEncodings[(choice / 5) % 9], body);
  DecodedText(message);
  if (const auto entry = FolderEntry(message)) FUZZ_CHECK(entry->back() == '\x1A', "a whole entry");

  // What the bridge encodes reads back as it was.
  const std::string base64 = DecodedText(Message("application/octet-stream", "base64", EncodeBase64(body)));
  FUZZ_CHECK(base64 == body, "base64 of " + Shown(body) + "\n  reads back as " + Shown(base64));
  const std::string quoted = DecodedText(Message("text/plain", "quoted-printable", EncodeQuotedPrintable(body)));
  FUZZ_CHECK(quoted == body, "quoted-printable of " + Shown(body) + "\n  is " + Shown(EncodeQuotedPrintable(body)) +
                                 "\n  reads back as " + Shown(quoted));
  return 0;
}
