/*
 * Reads a reply's "msg" only when it holds text; numbers or objects give nothing.
 */
#include "Controller/ReplyMessage.h"

namespace orvek {

std::optional<std::string> ReplyMessage::of(const platform::Value& reply) {
  if (const std::string* text = reply["msg"].string()) {
    return *text;
  }
  return std::nullopt;
}

}  // namespace orvek
