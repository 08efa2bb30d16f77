#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/ui/Bitmap.h"

// cairo's own declaration, repeated so that this header does not need cairo's.
typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

// The cairo surfaces of the pictures on screen, kept between frames so that each picture is
// converted once, not on every render. An entry lives no longer than its bitmap (whose image holds
// it) by more than a sweep, and the whole cache stays within its byte budget, dropping the
// pictures drawn longest ago first. A lookup, an insertion and each eviction take constant time;
// entries of bitmaps that have gone are swept once as many entries have been made as are kept,
// so a frame of many new pictures costs time in proportion to their number. Safe on any thread.
class SurfaceCache {
 public:
  // About eight full-screen pictures at the density of a large phone.
  static constexpr std::size_t kMaxBytes = std::size_t{128} * 1024 * 1024;

  explicit SurfaceCache(std::size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}
  SurfaceCache(const SurfaceCache&) = delete;
  SurfaceCache& operator=(const SurfaceCache&) = delete;

  static SurfaceCache& shared();

  // The surface of `bitmap`, made on first need; shared, so that an entry dropped meanwhile stays
  // valid while it is drawn. nullptr for an empty bitmap or one cairo cannot hold.
  std::shared_ptr<cairo_surface_t> surfaceFor(
      const std::shared_ptr<const platform::ui::Bitmap>& bitmap);

  // How many surfaces are kept, after dropping those whose bitmap has gone.
  std::size_t count();
  // Whether the surface of `bitmap` is kept (without counting as drawn).
  bool holds(const std::shared_ptr<const platform::ui::Bitmap>& bitmap);

 private:
  struct Entry {
    const platform::ui::Bitmap* key = nullptr;
    std::weak_ptr<const platform::ui::Bitmap> bitmap;
    std::shared_ptr<cairo_surface_t> surface;
    std::size_t bytes = 0;
  };
  // Most recently drawn first.
  using Entries = std::list<Entry>;

  // Under the lock.
  Entries::iterator find(const std::shared_ptr<const platform::ui::Bitmap>& bitmap);
  void erase(Entries::iterator entry);
  void dropGone();
  void shrinkTo(std::size_t bytes);

  const std::size_t maxBytes_;
  std::mutex mutex_;
  Entries entries_;
  std::unordered_map<const platform::ui::Bitmap*, Entries::iterator> index_;
  std::size_t bytes_ = 0;
  std::size_t madeSinceSweep_ = 0;
};

}  // namespace platform::render
