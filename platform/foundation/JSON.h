#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// JSON text to and from Values. Numbers keep integer, real and boolean apart; null becomes Null.
//
// Every JSON the kit reads (replies, the stores' files, storyboards and nibs) goes through parse():
// its depth bound is what keeps the recursive work on a parsed value (decoding it, and Value's own
// copy, comparison and destruction) within the stack, whatever the text.
class JSON {
 public:
  // The top level must be an object or an array; anything else (a bare string or number, plain
  // text, an empty body, broken JSON, lists and dictionaries nested over 512 deep) gives
  // nothing.
  static std::optional<Value> parse(std::string_view text);
  // Compact JSON of a value. Data becomes Base64 text, a URL its text, an opaque object null.
  static std::string serialize(const Value& value);
};

}  // namespace platform
