#pragma once

#include <cstdint>
#include <string_view>

namespace orvek::server {

// Numbers as clients write them in form values.
class FormValues {
 public:
  // Leading digits with an optional sign ("3", "-1", "2abc" -> 2); `fallback` when there are
  // none or they overflow.
  static std::int64_t integer(std::string_view text, std::int64_t fallback = 0);
};

}  // namespace orvek::server
