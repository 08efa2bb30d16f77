/*
 * Records notifications posted on the default notification center so tests can query them
 * afterwards. Each constructor registers a listener under token_ that feeds record(), and the
 * destructor removes it by the same token. Given a list of names, it keeps only posts with one of
 * those names; otherwise it keeps all. Every read and write of posts_ takes mutex_, and the
 * readers return copies.
 */
#include "platform/ui/testing/BusRecorder.h"

#include <algorithm>

namespace platform::ui::testing {

BusRecorder::BusRecorder() {
  NotificationCenter::defaultCenter().addPostListener(
      token_, [this](const Notification& notification) { record(notification); });
}

BusRecorder::BusRecorder(std::vector<std::string> names)
    : only_(std::in_place, std::make_move_iterator(names.begin()),
            std::make_move_iterator(names.end())) {
  NotificationCenter::defaultCenter().addPostListener(
      token_, [this](const Notification& notification) { record(notification); });
}

BusRecorder::~BusRecorder() {
  NotificationCenter::defaultCenter().removePostListener(token_.get());
}

void BusRecorder::record(const Notification& notification) {
  // only_ is set once in the constructor and never changed afterwards, so it is read before taking
  // the lock.
  if (only_ && !only_->contains(notification.name)) {
    return;
  }
  std::lock_guard lock(mutex_);
  posts_.push_back(notification);
}

std::vector<std::string> BusRecorder::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(posts_.size());
  for (const auto& post : posts_) {
    names.push_back(post.name);
  }
  return names;
}

std::vector<Notification> BusRecorder::posts() const {
  std::lock_guard lock(mutex_);
  return posts_;
}

std::optional<Value> BusRecorder::payloadOf(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Searching from the back returns the newest payload: posts "a" with 1 then "a" with 2 give 2,
  // and a name never posted gives nullopt.
  const auto found = std::find_if(posts_.rbegin(), posts_.rend(),
                                  [name](const Notification& post) { return post.name == name; });
  if (found == posts_.rend()) {
    return std::nullopt;
  }
  return found->userInfo;
}

std::vector<Value> BusRecorder::payloadsOf(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Payloads come out oldest first, in posting order.
  std::vector<Value> payloads;
  for (const auto& post : posts_) {
    if (post.name == name) {
      payloads.push_back(post.userInfo);
    }
  }
  return payloads;
}

std::size_t BusRecorder::count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(posts_.begin(), posts_.end(),
                    [name](const Notification& post) { return post.name == name; }));
}

void BusRecorder::clear() {
  std::lock_guard lock(mutex_);
  posts_.clear();
}

}  // namespace platform::ui::testing
