// The key decoder fed terminal bytes with their arrival times. Every key it
// gives is a PC key (one character, or 0 and a scan code), every mouse
// report lies on the screen's cells, nothing stays pending once the escape
// delay has passed, and bytes that arrive together decode the same whether
// they are fed at once or one by one.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "terminal/key_decoder.h"

namespace {

using Time = KeyDecoder::Time;

struct Arrival {
  std::string bytes;  // arriving at the same moment
  Time at;
};

struct Decoded {
  std::vector<DecodedKey> keys;
  std::vector<MouseEvent> mice;
  bool operator==(const Decoded&) const = default;
};

void Drain(KeyDecoder& decoder, Time now, Decoded& out) {
  for (DecodedKey key = decoder.Take(now); !key.key.empty(); key = decoder.Take(now)) out.keys.push_back(key);
  while (const auto mouse = decoder.TakeMouse()) out.mice.push_back(*mouse);
}

Decoded Run(const KeyDecoderSettings& settings, const std::vector<Arrival>& arrivals, bool byteByByte) {
  KeyDecoder decoder(settings);
  Decoded out;
  Time now{0};
  for (const Arrival& arrival : arrivals) {
    now = arrival.at;
    if (byteByByte) {
      for (const char byte : arrival.bytes) {
        decoder.Feed(std::string(1, byte), now);
        Drain(decoder, now, out);
      }
    } else {
      decoder.Feed(arrival.bytes, now);
      Drain(decoder, now, out);
    }
  }
  now += settings.escapeDelay + Time(1);
  Drain(decoder, now, out);
  FUZZ_CHECK(!decoder.Deadline(), "nothing pending once the delay has passed");
  return out;
}

std::string Describe(const Decoded& decoded) {
  std::string text;
  for (const DecodedKey& key : decoded.keys) text += "[" + Shown(key.key) + " " + std::to_string(key.modifiers) + "]";
  for (const MouseEvent& mouse : decoded.mice) {
    text += "(" + std::to_string(mouse.kind) + " " + std::to_string(mouse.button) + " " + std::to_string(mouse.column) +
            "," + std::to_string(mouse.row) + ")";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned variant = input.Byte();
  KeyDecoderSettings settings;
  settings.utf8 = (variant & 1) == 0;
  for (std::size_t i = 0; i < settings.highBytes.size(); ++i)
    settings.highBytes[i] = (variant & 2) ? static_cast<char32_t>(0xA0 + i) : 0;
  if (variant & 4) {
    // The Linux console's function keys, which the xterm grammar lacks.
    settings.terminalKeys = {{"\x1b[[A", ExtendedKey(scan::kF1)},
                             {"\x1b[[B", ExtendedKey(scan::kF2)},
                             {"\x1b[25~", ExtendedKey(scan::kShiftF1)}};
  }

  // Pairs of a byte and the time since the byte before (0: the same moment).
  std::vector<Arrival> arrivals;
  Time now{0};
  while (!input.Empty()) {
    const char byte = static_cast<char>(input.Byte());
    const unsigned gap = input.Byte();
    const Time step(gap < 128 ? 0 : gap < 224 ? (gap - 128) * 2 : (gap - 224) * 20);
    now += step;
    if (arrivals.empty() || step.count() != 0) arrivals.push_back({"", now});
    arrivals.back().bytes += byte;
  }

  const Decoded together = Run(settings, arrivals, false);
  for (const DecodedKey& key : together.keys) {
    const bool character = key.key.size() == 1;
    const bool extended = key.key.size() == 2 && key.key[0] == '\0';
    FUZZ_CHECK(character || extended, "not a PC key: " + Shown(key.key));
    FUZZ_CHECK(key.modifiers >= 0 && key.modifiers <= 7, "modifiers " + std::to_string(key.modifiers));
  }
  for (const MouseEvent& mouse : together.mice) {
    FUZZ_CHECK(mouse.column >= 1 && mouse.row >= 1, "mouse off the cells: " + Describe(together));
    FUZZ_CHECK(mouse.button >= -1 && mouse.button <= 2, "mouse button " + std::to_string(mouse.button));
  }
  const Decoded apart = Run(settings, arrivals, true);
  FUZZ_CHECK(apart == together, "at once " + Describe(together) + "\n  one by one " + Describe(apart));
  return 0;
}
