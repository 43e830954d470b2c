// The readable source of a screen picture: anything that is not a picture
// source is refused with a PictureSourceError naming its line, and a source
// that parses gives the same picture again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ui/screen_picture_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  ScreenImage first{};
  try {
    first = ParsePictureSource(source);
  } catch (const PictureSourceError& error) {
    FUZZ_CHECK(std::string_view(error.what()).starts_with("line "),
               "an error names its line: " + std::string(error.what()));
    return 0;
  }
  FUZZ_CHECK(ParsePictureSource(source) == first, "the same source, the same picture");
  return 0;
}
