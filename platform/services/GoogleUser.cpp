/*
 * Builds a sized picture address from the stored one by adding a size parameter.
 */
#include "platform/services/GoogleUser.h"

namespace platform::services {

std::optional<URL> GoogleUser::imageURL(unsigned dimension) const {
  if (!imageAddress_) {
    return std::nullopt;
  }
  // Uses '&' when a query already exists: "p?a=1" with 64 gives "p?a=1&size=64".
  const char separator = imageAddress_->find('?') == std::string::npos ? '?' : '&';
  return URL{*imageAddress_ + separator + "size=" + std::to_string(dimension)};
}

}  // namespace platform::services
