#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// The account server's words in a reply ("msg"), which the kit's forms show the player as a toast
// or hand to a screen's listener. One reading, so that every form shows a reply alike.
class ReplyMessage {
 public:
  // The reply's "msg" when it is a text; anything else, or no reply, is nothing to show.
  static std::optional<std::string> of(const platform::Value& reply);
};

}  // namespace orvek
