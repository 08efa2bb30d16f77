#include "platform/render/SurfaceCache.h"

#include <algorithm>

#include "platform/render/SurfaceConversion.h"

namespace platform::render {

SurfaceCache& SurfaceCache::shared() {
  static SurfaceCache cache;
  return cache;
}

std::shared_ptr<cairo_surface_t> SurfaceCache::surfaceFor(
    const std::shared_ptr<const platform::ui::Bitmap>& bitmap) {
  if (!bitmap || bitmap->empty()) {
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(bitmap.get());
  // The same address may belong to a new bitmap once the old one has gone: only the same owner
  // counts.
  const bool same = found != entries_.end() && !found->second.bitmap.owner_before(bitmap) &&
                    !bitmap.owner_before(found->second.bitmap);
  if (same) {
    found->second.lastUse = ++clock_;
    return found->second.surface;
  }
  dropGone();
  std::shared_ptr<cairo_surface_t> surface(SurfaceConversion::toSurface(*bitmap));
  if (!surface) {
    return nullptr;
  }
  const std::size_t bytes = bitmap->bytes().size();
  if (bytes > kMaxBytes) {
    // Drawn this once, never kept: it would push every other picture out.
    return surface;
  }
  shrinkTo(kMaxBytes - bytes);
  entries_[bitmap.get()] = Entry{bitmap, surface, bytes, ++clock_};
  bytes_ += bytes;
  return surface;
}

std::size_t SurfaceCache::count() {
  std::lock_guard lock(mutex_);
  dropGone();
  return entries_.size();
}

void SurfaceCache::dropGone() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.bitmap.expired()) {
      bytes_ -= it->second.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SurfaceCache::shrinkTo(std::size_t bytes) {
  while (bytes_ > bytes && !entries_.empty()) {
    const auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

}  // namespace platform::render
