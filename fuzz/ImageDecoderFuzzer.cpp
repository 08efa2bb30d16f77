// The picture decoder takes bytes from any server and any bundle: no input may crash it, leak,
// or make pixels beyond the budget, and what it makes is the size the header declares.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/ui/ImageDecoder.h"

using platform::ui::ImageDecoder;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refusals are logged; thousands a second on standard error would slow the run down.
  platform::Log::setSink([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto header = ImageDecoder::header(bytes);
  const std::uint64_t cost = ImageDecoder::decodedBytes(bytes);
  const auto bitmap = ImageDecoder::decode(bytes, "fuzz.png");
  if (!bitmap) {
    return 0;
  }
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(bitmap->width()) * static_cast<std::uint64_t>(bitmap->height());
  if (!header || header->format != ImageDecoder::Format::Png || header->width != bitmap->width() ||
      header->height != bitmap->height() || pixels == 0 || pixels > ImageDecoder::kMaxPixels ||
      cost != pixels * 4 || bitmap->bytes().size() != pixels * 4) {
    std::abort();
  }
  return 0;
}
