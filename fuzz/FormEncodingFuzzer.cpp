// Form encoding of request parameters and decoding of form-encoded replies: any bytes encode to
// text that decodes back to the same bytes, and no text crashes the decoder or the URL escaper.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Utility/StringHelper.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URLRequest.h"

namespace {

bool isUpperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Unreserved characters stay, a space is "+", every other byte "%XY".
bool isFormEncoded(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_' || c == '~' || c == '+';
    if (plain) {
      continue;
    }
    if (c != '%' || i + 2 >= text.size() || !isUpperHex(text[i + 1]) || !isUpperHex(text[i + 2])) {
      return false;
    }
    i += 2;
  }
  return true;
}

// Nothing but printable ASCII that may stand in a URL as it is.
bool maySendAsURL(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F ||
        std::string_view("<>\"{}|\\^`").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string encoded = orvek::StringHelper::urlEncode(input);
  if (!isFormEncoded(encoded) || platform::PercentEncoding::formDecode(encoded) != input) {
    std::abort();
  }
  if (platform::PercentEncoding::formDecode(input).size() > input.size()) {
    std::abort();
  }
  if (!maySendAsURL(platform::URLRequest::percentEncodeDisallowed(input))) {
    std::abort();
  }
  return 0;
}
