// The property-list reader takes every bundle's Info.plist and the game's settings file, XML or
// binary: no bytes may crash it, abort it or exhaust its stack, and whatever it reads writes out
// as XML that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto value = platform::PropertyList::parse(input);
  if (!value) {
    return 0;
  }
  const auto xml = platform::PropertyList::xml(*value);
  if (!xml) {
    std::abort();
  }
  const auto again = platform::PropertyList::parse(*xml);
  if (!again || platform::PropertyList::xml(*again) != xml) {
    std::abort();
  }
  return 0;
}
