#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

struct Notification {
  std::string name;
  // The payload; nil when the poster sent none.
  Value userInfo;
};

// The event bus. Delivery is synchronous on the posting thread; a post made inside a handler is
// delivered completely before that handler goes on. The observers of a post are fixed when it
// starts: one added during the delivery first hears the next post, and one removed before its
// turn is skipped. An observer whose owner has been destroyed is never called.
class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Registers `handler` for `name` on behalf of `owner`, which only the centre's weak reference
  // follows: when the owner dies the registration goes quiet and is dropped.
  void addObserver(const std::shared_ptr<const void>& owner, std::string name, Handler handler);
  // For handlers that don't look at the notification.
  void addObserver(const std::shared_ptr<const void>& owner, std::string name,
                   std::function<void()> handler);
  // Removes every registration of `owner` (the pointer the owner was registered with).
  void removeObserver(const void* owner);
  // Removes the registrations of `owner` for one name.
  void removeObserver(const void* owner, std::string_view name);

  void post(std::string_view name, Value userInfo = Value());

  // Hears every post, whatever its name, before the post's observers do, so a recorder sees the
  // posts in the order they were made. Followed weakly, like an observer; one listener per owner.
  using PostListener = std::function<void(const Notification&)>;
  void addPostListener(const std::shared_ptr<const void>& owner, PostListener listener);
  void removePostListener(const void* owner);

  // How many live registrations `owner` has (all names, or one).
  std::size_t observerCount(const void* owner) const;
  std::size_t observerCount(const void* owner, std::string_view name) const;
  // Drops every registration (tests start from an empty bus).
  void reset();

 private:
  struct Registration {
    std::uint64_t id;
    const void* key;
    std::weak_ptr<const void> owner;
    std::string name;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<std::atomic<bool>> active;
  };

  struct Listener {
    const void* key;
    std::weak_ptr<const void> owner;
    std::shared_ptr<PostListener> listener;
    std::shared_ptr<std::atomic<bool>> active;
  };

  void pruneDeadLocked();
  void tellListeners(const Notification& notification);

  mutable std::mutex mutex_;
  std::vector<Registration> registrations_;
  std::vector<Listener> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
