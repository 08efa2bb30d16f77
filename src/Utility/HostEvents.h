#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace orvek {

// How the adapters hear the host app's lifecycle events (Event_AppDidFinishLaunching,
// Event_AppDidBecomeActive, Event_AppOpenUrl, Event_AppOpenUrlEx) and read their payloads, so
// that every outside client is handed the same values for the same event.
class HostEvents {
 public:
  // A URL the host app was asked to open, whichever of the two events carried it. Each value is
  // nil where the payload had no such key or held the null placeholder.
  struct OpenedURL {
    platform::Value application;
    platform::Value url;
    platform::Value sourceApplication;
    platform::Value annotation;
  };

  template <class Adapter>
  using Handler = void (Adapter::*)(const platform::Notification&);

  // Registers each handler of `adapter` for its event. The bus follows the adapter weakly, so a
  // handler never runs on an adapter that is gone.
  template <class Adapter>
  static void observe(
      const std::shared_ptr<Adapter>& adapter,
      std::initializer_list<std::pair<const char*, Handler<std::type_identity_t<Adapter>>>>
          handlers) {
    auto& center = platform::NotificationCenter::defaultCenter();
    const std::weak_ptr<Adapter> weak = adapter;
    for (const auto& [name, handler] : handlers) {
      center.addObserver(adapter, name,
                         [weak, handler = handler](const platform::Notification& notification) {
                           if (auto self = weak.lock()) {
                             ((*self).*handler)(notification);
                           }
                         });
    }
  }

  // A payload value as the clients take it: a missing key and the null placeholder are both nil.
  static platform::Value absentAsNil(const platform::Value& value);

  // Event_AppOpenUrl: {"application", "url", "sourceApplication", "annotation"}. Nothing when
  // the event came without a payload.
  static std::optional<OpenedURL> openedURL(const platform::Notification& notification);
  // Event_AppOpenUrlEx: {"application", "url", "options"}, with the source application and the
  // annotation under the platform's open-URL option keys. Nothing without a payload.
  static std::optional<OpenedURL> openedURLWithOptions(const platform::Notification& notification);
};

}  // namespace orvek
