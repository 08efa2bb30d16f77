#pragma once

#include <cstddef>
#include <memory>

#include "platform/ui/Bitmap.h"

// cairo's own declaration, repeated so that this header does not need cairo's.
typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

// The cairo surfaces of the pictures on screen, kept between frames so that each picture is
// converted once, not on every render. An entry goes the moment its bitmap goes (the bitmap
// holds what drops it), so what the cache holds follows what is on screen; the byte budget is
// only a ceiling, met by dropping the pictures drawn longest ago first. A lookup, an insertion
// and each eviction take constant time. Safe on any thread.
class SurfaceCache {
 public:
  // About eight full-screen pictures at the density of a large phone.
  static constexpr std::size_t kMaxBytes = std::size_t{128} * 1024 * 1024;

  explicit SurfaceCache(std::size_t maxBytes = kMaxBytes);
  ~SurfaceCache();
  SurfaceCache(const SurfaceCache&) = delete;
  SurfaceCache& operator=(const SurfaceCache&) = delete;

  static SurfaceCache& shared();

  // The surface of `bitmap`, made on first need; shared, so that an entry dropped meanwhile stays
  // valid while it is drawn. nullptr for an empty bitmap or one cairo cannot hold.
  std::shared_ptr<cairo_surface_t> surfaceFor(
      const std::shared_ptr<const platform::ui::Bitmap>& bitmap);

  // How many surfaces are kept.
  std::size_t count();
  // Whether the surface of `bitmap` is kept (without counting as drawn).
  bool holds(const std::shared_ptr<const platform::ui::Bitmap>& bitmap);

 private:
  // The entries, shared with what each bitmap holds to drop its own: a bitmap may outlive the
  // cache.
  struct Shelf;
  class Drop;

  std::shared_ptr<Shelf> shelf_;
};

}  // namespace platform::render
