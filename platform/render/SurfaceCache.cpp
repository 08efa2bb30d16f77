#include "platform/render/SurfaceCache.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/render/SurfaceConversion.h"

namespace platform::render {

using platform::ui::Bitmap;

struct SurfaceCache::Shelf {
  struct Entry {
    const Bitmap* key = nullptr;
    // Which entry of that bitmap: one dropped by the budget and made again is another.
    std::uint64_t serial = 0;
    std::shared_ptr<cairo_surface_t> surface;
    std::size_t bytes = 0;
  };
  // Most recently drawn first.
  using Entries = std::list<Entry>;

  explicit Shelf(std::size_t maxBytes) : maxBytes(maxBytes) {}

  // Under the lock.
  Entries::iterator find(const Bitmap* key) {
    const auto found = index.find(key);
    return found == index.end() ? entries.end() : found->second;
  }
  void erase(Entries::iterator entry) {
    bytes -= entry->bytes;
    index.erase(entry->key);
    entries.erase(entry);
  }
  void shrinkTo(std::size_t most) {
    while (bytes > most && !entries.empty()) {
      erase(std::prev(entries.end()));
    }
  }

  const std::size_t maxBytes;
  std::mutex mutex;
  Entries entries;
  std::unordered_map<const Bitmap*, Entries::iterator> index;
  std::size_t bytes = 0;
  std::uint64_t serials = 0;
};

// Held by a bitmap whose surface was kept: drops that entry as the bitmap goes, before its
// address can be another bitmap's.
class SurfaceCache::Drop {
 public:
  Drop(const std::shared_ptr<Shelf>& shelf, const Bitmap* key, std::uint64_t serial)
      : shelf_(shelf), key_(key), serial_(serial) {}
  Drop(const Drop&) = delete;
  Drop& operator=(const Drop&) = delete;
  ~Drop() {
    const auto shelf = shelf_.lock();
    if (!shelf) {
      return;
    }
    std::lock_guard lock(shelf->mutex);
    const auto entry = shelf->find(key_);
    if (entry != shelf->entries.end() && entry->serial == serial_) {
      shelf->erase(entry);
    }
  }

 private:
  std::weak_ptr<Shelf> shelf_;
  const Bitmap* key_;
  std::uint64_t serial_;
};

SurfaceCache::SurfaceCache(std::size_t maxBytes) : shelf_(std::make_shared<Shelf>(maxBytes)) {}

SurfaceCache::~SurfaceCache() = default;

SurfaceCache& SurfaceCache::shared() {
  static SurfaceCache cache;
  return cache;
}

std::shared_ptr<cairo_surface_t> SurfaceCache::surfaceFor(
    const std::shared_ptr<const Bitmap>& bitmap) {
  if (!bitmap || bitmap->empty()) {
    return nullptr;
  }
  Shelf& shelf = *shelf_;
  std::shared_ptr<cairo_surface_t> surface;
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(shelf.mutex);
    if (const auto found = shelf.find(bitmap.get()); found != shelf.entries.end()) {
      shelf.entries.splice(shelf.entries.begin(), shelf.entries, found);
      return found->surface;
    }
    surface = SurfaceConversion::toSurface(*bitmap);
    if (!surface) {
      return nullptr;
    }
    const std::size_t bytes = bitmap->bytes().size();
    if (bytes > shelf.maxBytes) {
      // Drawn this once, never kept: it would push every other picture out.
      return surface;
    }
    shelf.shrinkTo(shelf.maxBytes - bytes);
    serial = ++shelf.serials;
    shelf.entries.push_front(Shelf::Entry{bitmap.get(), serial, surface, bytes});
    shelf.index[bitmap.get()] = shelf.entries.begin();
    shelf.bytes += bytes;
  }
  // Outside the lock: what this replaces on the bitmap (the drop of an entry the budget took)
  // takes the lock as it goes.
  bitmap->attach(shelf_.get(), std::make_shared<const Drop>(shelf_, bitmap.get(), serial));
  return surface;
}

std::size_t SurfaceCache::count() {
  std::lock_guard lock(shelf_->mutex);
  return shelf_->entries.size();
}

bool SurfaceCache::holds(const std::shared_ptr<const Bitmap>& bitmap) {
  std::lock_guard lock(shelf_->mutex);
  return bitmap && shelf_->find(bitmap.get()) != shelf_->entries.end();
}

}  // namespace platform::render
