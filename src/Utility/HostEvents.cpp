/*
 * Turns the payloads of the two URL-opening host events into one OpenedURL shape, reading the
 * plain event's keys directly and the extended event's source and annotation from its options.
 * Every value passes through absentAsNil, so a missing key and the null placeholder look the same
 * to the clients.
 */
#include "Utility/HostEvents.h"

#include "platform/ui/Application.h"

namespace orvek {

using platform::Notification;
using platform::Value;

// Value() is the nil that OpenedURL promises for both cases.
Value HostEvents::absentAsNil(const Value& value) {
  return value.isAbsent() ? Value() : value;
}

std::optional<HostEvents::OpenedURL> HostEvents::openedURL(const Notification& notification) {
  const Value& payload = notification.userInfo;
  // With no payload there is nothing to forward, so callers skip the client entirely.
  if (payload.isAbsent()) {
    return std::nullopt;
  }
  return OpenedURL{absentAsNil(payload["application"]), absentAsNil(payload["url"]),
                   absentAsNil(payload["sourceApplication"]), absentAsNil(payload["annotation"])};
}

std::optional<HostEvents::OpenedURL> HostEvents::openedURLWithOptions(
    const Notification& notification) {
  const Value& payload = notification.userInfo;
  if (payload.isAbsent()) {
    return std::nullopt;
  }
  const Value& options = payload["options"];
  return OpenedURL{absentAsNil(payload["application"]), absentAsNil(payload["url"]),
                   absentAsNil(options[platform::ui::OpenURLOptionsSourceApplicationKey]),
                   absentAsNil(options[platform::ui::OpenURLOptionsAnnotationKey])};
}

}  // namespace orvek
