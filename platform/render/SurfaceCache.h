#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/Bitmap.h"

// cairo's own declaration, repeated so that this header does not need cairo's.
typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

// The cairo surfaces of the pictures on screen, kept between frames so that each picture is
// converted once, not on every render. An entry lives no longer than its bitmap (whose image holds
// it), and the whole cache stays within kMaxBytes, dropping the pictures drawn longest ago first.
// Safe on any thread.
class SurfaceCache {
 public:
  // About eight full-screen pictures at the density of a large phone.
  static constexpr std::size_t kMaxBytes = std::size_t{128} * 1024 * 1024;

  static SurfaceCache& shared();

  // The surface of `bitmap`, made on first need; shared, so that an entry dropped meanwhile stays
  // valid while it is drawn. nullptr for an empty bitmap or one cairo cannot hold.
  std::shared_ptr<cairo_surface_t> surfaceFor(
      const std::shared_ptr<const platform::ui::Bitmap>& bitmap);

  // How many surfaces are kept, after dropping those whose bitmap has gone.
  std::size_t count();

 private:
  struct Entry {
    std::weak_ptr<const platform::ui::Bitmap> bitmap;
    std::shared_ptr<cairo_surface_t> surface;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };

  // Under the lock.
  void dropGone();
  void shrinkTo(std::size_t bytes);

  std::mutex mutex_;
  std::map<const platform::ui::Bitmap*, Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace platform::render
