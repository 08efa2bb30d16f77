#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// A message of the player's inbox.
class NotificationModel {
 public:
  // From one message of the "inbox" reply: "title", "content" (HTML) and "id" read as an integer
  // (0 when missing). A missing or null text gives "".
  static NotificationModel convertToModel(const platform::Value& dict);

  const std::string& modelTitle() const;
  void setModelTitle(std::string value);
  const std::string& modelContent() const;
  void setModelContent(std::string value);
  std::int32_t modelIndex() const;
  void setModelIndex(std::int32_t value);

 private:
  std::string modelTitle_;
  std::string modelContent_;
  std::int32_t modelIndex_ = 0;
};

}  // namespace orvek
