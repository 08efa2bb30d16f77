/*
 * Implements a synchronous event bus keyed by name, whose observers and post listeners are held
 * through weak owner references. Each registration pairs a shared handler with a shared active
 * flag. post() copies the matching entries under mutex_, releases the lock, and then calls the
 * listeners followed by the handlers, so a handler may post, add or remove. Removal clears the
 * flag before erasing an entry, which lets a copy already taken by a post in progress skip it.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const std::shared_ptr<const void>& owner, std::string name,
                                     Handler handler) {
  // A null owner or an empty handler registers nothing and reports nothing.
  if (!owner || !handler) {
    return;
  }
  std::lock_guard lock(mutex_);
  // Entries of dead owners are swept here, on each add. Until then, post() and observerCount()
  // pass over them.
  pruneDeadLocked();
  registrations_.push_back(Registration{nextId_++, owner.get(), owner, std::move(name),
                                        std::make_shared<Handler>(std::move(handler)),
                                        std::make_shared<std::atomic<bool>>(true)});
}

void NotificationCenter::addObserver(const std::shared_ptr<const void>& owner, std::string name,
                                     std::function<void()> handler) {
  // Checked before wrapping, because the wrapping lambda is never empty and the other overload
  // could no longer tell.
  if (!handler) {
    return;
  }
  addObserver(owner, std::move(name),
              Handler([handler = std::move(handler)](const Notification&) { handler(); }));
}

void NotificationCenter::removeObserver(const void* owner) {
  std::lock_guard lock(mutex_);
  // Matches by address, so an owner can be removed even after it has died. Every registration it
  // holds, under any name, is removed.
  std::erase_if(registrations_, [owner](const Registration& r) {
    if (r.key != owner) {
      return false;
    }
    *r.active = false;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name) {
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [owner, name](const Registration& r) {
    if (r.key != owner || r.name != name) {
      return false;
    }
    *r.active = false;
    return true;
  });
}

void NotificationCenter::post(std::string_view name, Value userInfo) {
  struct Pending {
    std::weak_ptr<const void> owner;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<std::atomic<bool>> active;
  };
  std::vector<Pending> snapshot;
  {
    std::lock_guard lock(mutex_);
    for (const Registration& r : registrations_) {
      if (r.name == name) {
        snapshot.push_back(Pending{r.owner, r.handler, r.active});
      }
    }
  }
  const Notification notification{std::string(name), std::move(userInfo)};
  tellListeners(notification);
  for (const Pending& p : snapshot) {
    // Set to false by a removal or reset made after the snapshot was taken, for instance by an
    // earlier handler in this same post.
    if (!*p.active) {
      continue;
    }
    // Hold the owner for the length of its handler: it may drop the last other reference.
    const auto owner = p.owner.lock();
    if (!owner) {
      continue;
    }
    (*p.handler)(notification);
  }
}

std::size_t NotificationCenter::observerCount(const void* owner) const {
  std::lock_guard lock(mutex_);
  // Expired owners are not counted, although their entries may stay in the vector until the next
  // add.
  return std::count_if(registrations_.begin(), registrations_.end(),
                       [owner](const auto& r) { return r.key == owner && !r.owner.expired(); });
}

std::size_t NotificationCenter::observerCount(const void* owner, std::string_view name) const {
  std::lock_guard lock(mutex_);
  return std::count_if(registrations_.begin(), registrations_.end(), [owner, name](const auto& r) {
    return r.key == owner && r.name == name && !r.owner.expired();
  });
}

void NotificationCenter::reset() {
  std::lock_guard lock(mutex_);
  for (const Registration& r : registrations_) {
    *r.active = false;
  }
  registrations_.clear();
  for (const Listener& l : listeners_) {
    *l.active = false;
  }
  listeners_.clear();
}

void NotificationCenter::addPostListener(const std::shared_ptr<const void>& owner,
                                         PostListener listener) {
  if (!owner || !listener) {
    return;
  }
  std::lock_guard lock(mutex_);
  // Drops this owner's earlier listener, which keeps one listener per owner, and also any listener
  // whose owner has died.
  std::erase_if(listeners_, [&owner](const Listener& l) {
    if (l.key != owner.get() && !l.owner.expired()) {
      return false;
    }
    *l.active = false;
    return true;
  });
  listeners_.push_back(Listener{owner.get(), owner,
                                std::make_shared<PostListener>(std::move(listener)),
                                std::make_shared<std::atomic<bool>>(true)});
}

void NotificationCenter::removePostListener(const void* owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [owner](const Listener& l) {
    if (l.key != owner) {
      return false;
    }
    *l.active = false;
    return true;
  });
}

void NotificationCenter::tellListeners(const Notification& notification) {
  // A copy, so listeners run without the lock held; the active flags stay shared with the stored
  // entries.
  std::vector<Listener> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = listeners_;
  }
  for (const Listener& l : snapshot) {
    // Held for the call, as an observer's owner is.
    const auto owner = l.owner.lock();
    if (owner && *l.active) {
      (*l.listener)(notification);
    }
  }
}

void NotificationCenter::pruneDeadLocked() {
  std::erase_if(registrations_, [](const Registration& r) { return r.owner.expired(); });
}

}  // namespace platform
