// The JSON reader takes replies from the network and the kit's own files: no text may crash it,
// and whatever it reads serialises to JSON that reads back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto value = platform::JSON::parse(input);
  if (!value) {
    return 0;
  }
  const std::string text = platform::JSON::serialize(*value);
  const auto again = platform::JSON::parse(text);
  if (!again || platform::JSON::serialize(*again) != text) {
    std::abort();
  }
  return 0;
}
