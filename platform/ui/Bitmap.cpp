/*
 * Stores a bitmap's pixel bytes and the attachments that others hang on it.
 */
#include "platform/ui/Bitmap.h"

#include <algorithm>

namespace platform::ui {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Pixel Bitmap::pixelAt(int x, int y) const {
  if (!contains(x, y)) {
    return {};
  }
  // Rows are stride bytes apart: in a 10-pixel-wide bitmap, (3,2) starts at 2*40 + 3*4 = 92.
  const std::size_t at = static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
  return {bytes_[at], bytes_[at + 1], bytes_[at + 2], bytes_[at + 3]};
}

void Bitmap::setPixel(int x, int y, Pixel pixel) {
  if (!contains(x, y)) {
    return;
  }
  const std::size_t at = static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
  bytes_[at] = pixel.red;
  bytes_[at + 1] = pixel.green;
  bytes_[at + 2] = pixel.blue;
  bytes_[at + 3] = pixel.alpha;
}

Bitmap::Attachments& Bitmap::Attachments::operator=(const Attachments&) noexcept {
  // The held list is swapped out under the lock and destroyed on return, after the lock is
  // released; nothing is taken from the source, which keeps its own attachments.
  Held dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(held_);
  }
  // Dropped outside the lock: an attachment may reach back to its owner as it goes.
  return *this;
}

void Bitmap::Attachments::attach(const void* owner, std::shared_ptr<const void> attachment) {
  // Holds the displaced attachment past the lock's scope, so its destructor runs unlocked.
  std::shared_ptr<const void> replaced;
  {
    std::lock_guard lock(mutex_);
    const auto same = std::find_if(held_.begin(), held_.end(),
                                   [owner](const auto& held) { return held.first == owner; });
    if (same == held_.end()) {
      held_.emplace_back(owner, std::move(attachment));
    } else {
      replaced = std::exchange(same->second, std::move(attachment));
    }
  }
  // Dropped outside the lock, as on assignment.
}

}  // namespace platform::ui
