#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace platform::ui::testing {

// Records the posts made on NotificationCenter::defaultCenter(), in the order they were made:
// every name, or only the names it was given. It hears a post before the post's observers do, so
// a post made by an observer is recorded after the one that caused it. Recording stops when the
// recorder is destroyed.
class BusRecorder {
 public:
  // Records every post.
  BusRecorder();
  // Records only posts of these names.
  explicit BusRecorder(std::vector<std::string> names);
  ~BusRecorder();
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;

  // The names recorded so far, in order (a name posted twice shows twice).
  std::vector<std::string> names() const;
  // Every recorded post, with its payload.
  std::vector<Notification> posts() const;
  // The payload of the latest post of `name`: nothing when it was never posted, a nil value when
  // it was posted without one.
  std::optional<Value> payloadOf(std::string_view name) const;
  // The payloads of every post of `name`, in order.
  std::vector<Value> payloadsOf(std::string_view name) const;
  std::size_t count(std::string_view name) const;
  bool contains(std::string_view name) const { return count(name) > 0; }
  void clear();

 private:
  void record(const Notification& notification);

  // The centre follows this token weakly: the listener dies with the recorder.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::optional<std::set<std::string, std::less<>>> only_;
  mutable std::mutex mutex_;
  std::vector<Notification> posts_;
};

}  // namespace platform::ui::testing
