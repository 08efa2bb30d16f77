#include "platform/render/SurfaceCache.h"

#include <iterator>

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
  if (const auto found = find(bitmap); found != entries_.end()) {
    entries_.splice(entries_.begin(), entries_, found);
    return found->surface;
  }
  std::shared_ptr<cairo_surface_t> surface(SurfaceConversion::toSurface(*bitmap));
  if (!surface) {
    return nullptr;
  }
  const std::size_t bytes = bitmap->bytes().size();
  if (bytes > maxBytes_) {
    // Drawn this once, never kept: it would push every other picture out.
    return surface;
  }
  if (++madeSinceSweep_ > entries_.size()) {
    dropGone();
  }
  shrinkTo(maxBytes_ - bytes);
  entries_.push_front(Entry{bitmap.get(), bitmap, surface, bytes});
  index_[bitmap.get()] = entries_.begin();
  bytes_ += bytes;
  return surface;
}

std::size_t SurfaceCache::count() {
  std::lock_guard lock(mutex_);
  dropGone();
  return entries_.size();
}

bool SurfaceCache::holds(const std::shared_ptr<const platform::ui::Bitmap>& bitmap) {
  std::lock_guard lock(mutex_);
  return bitmap && find(bitmap) != entries_.end();
}

SurfaceCache::Entries::iterator SurfaceCache::find(
    const std::shared_ptr<const platform::ui::Bitmap>& bitmap) {
  const auto found = index_.find(bitmap.get());
  if (found == index_.end()) {
    return entries_.end();
  }
  // The same address may belong to a new bitmap once the old one has gone: only the same owner
  // counts, and the old entry goes.
  const Entries::iterator entry = found->second;
  if (entry->bitmap.owner_before(bitmap) || bitmap.owner_before(entry->bitmap)) {
    erase(entry);
    return entries_.end();
  }
  return entry;
}

void SurfaceCache::erase(Entries::iterator entry) {
  bytes_ -= entry->bytes;
  index_.erase(entry->key);
  entries_.erase(entry);
}

void SurfaceCache::dropGone() {
  madeSinceSweep_ = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if (it->bitmap.expired()) {
      erase(it);
    }
    it = next;
  }
}

void SurfaceCache::shrinkTo(std::size_t bytes) {
  while (bytes_ > bytes && !entries_.empty()) {
    erase(std::prev(entries_.end()));
  }
}

}  // namespace platform::render
