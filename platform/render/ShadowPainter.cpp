#include "platform/render/ShadowPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <utility>

#include "platform/render/ShapePainter.h"

namespace platform::render {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

// A shadow drawn where device pixels lie the same way under it: the same scale and the same
// fraction of a pixel in the placement give the same picture.
struct Placed {
  ShadowPainter::Shadow shadow;
  double scaleX = 1;
  double scaleY = 1;
  double fractionX = 0;
  double fractionY = 0;

  bool operator==(const Placed&) const = default;
};

// The shadows drawn last, with their pictures: few enough to search one by one.
class ShadowCache {
 public:
  struct Picture {
    SurfacePtr surface;
    // Where the picture's top left pixel lies from the placement's whole pixel.
    int x = 0;
    int y = 0;
  };

  static ShadowCache& shared() {
    static ShadowCache cache;
    return cache;
  }

  // Paints the picture of `placed` at the whole pixel (`x`, `y`) through `context`, made by
  // `make` when it is not kept. False when no picture could be made.
  template <class Make>
  bool paint(cairo_t* context, const Placed& placed, double x, double y, Make make) {
    const std::lock_guard lock(mutex_);
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.placed == placed; });
    if (found == entries_.end()) {
      Picture picture = make();
      if (!picture.surface) {
        return false;
      }
      const std::size_t bytes = bytesOf(picture);
      entries_.push_front({placed, std::move(picture), bytes});
      bytes_ += bytes;
      found = entries_.begin();
      shrink();
    } else {
      entries_.splice(entries_.begin(), entries_, found);
    }
    const Picture& picture = found->picture;
    const SavedState saved(context);
    cairo_identity_matrix(context);
    cairo_new_path(context);
    cairo_rectangle(context, x + picture.x, y + picture.y,
                    cairo_image_surface_get_width(picture.surface.get()),
                    cairo_image_surface_get_height(picture.surface.get()));
    cairo_clip(context);
    cairo_set_source_surface(context, picture.surface.get(), x + picture.x, y + picture.y);
    cairo_paint(context);
    return true;
  }

  void clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
  }

  ShadowPainter::Kept kept() {
    const std::lock_guard lock(mutex_);
    return {entries_.size(), bytes_};
  }

 private:
  struct Entry {
    Placed placed;
    Picture picture;
    std::size_t bytes = 0;
  };

  static std::size_t bytesOf(const Picture& picture) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(picture.surface.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(picture.surface.get()));
  }

  // Drops the pictures drawn longest ago, keeping the newest whatever its size.
  void shrink() {
    while (entries_.size() > 1 && (entries_.size() > ShadowPainter::kMaxKeptPictures ||
                                   bytes_ > ShadowPainter::kMaxKeptBytes)) {
      bytes_ -= entries_.back().bytes;
      entries_.pop_back();
    }
  }

  std::mutex mutex_;
  std::list<Entry> entries_;
  std::size_t bytes_ = 0;
};

// Beyond this a shadow's picture is not kept: drawn directly, it costs no memory.
constexpr double kLargestPicture = 4096;

}  // namespace

void ShadowPainter::drawRings(cairo_t* context, const Shadow& shadow) {
  constexpr int kRings = 12;
  Color ring = shadow.color;
  // The rings lie over one another: each holds a share, so the darkest part, under the layer,
  // is about as dark as the opacity asks.
  ring.alpha = ring.alpha * shadow.opacity / kRings;
  // From half the radius inside the shape to half outside: at the shape's edge half the rings
  // lie, so the shadow is half as dark there as under the layer, as a blurred edge is.
  const Rect& shape = shadow.shape;
  for (int i = kRings; i >= 1; --i) {
    const double spread = shadow.radius * (static_cast<double>(i) / kRings - 0.5);
    if (shape.width() + 2 * spread <= 0 || shape.height() + 2 * spread <= 0) {
      continue;
    }
    ShapePainter::fill(context,
                       Rect(shape.minX() + shadow.offset.width - spread,
                            shape.minY() + shadow.offset.height - spread,
                            shape.width() + 2 * spread, shape.height() + 2 * spread),
                       std::max(0.0, shadow.cornerRadius + spread), ring);
  }
}

void ShadowPainter::draw(cairo_t* context, const Shadow& shadow, const Rect& area) {
  cairo_matrix_t matrix;
  cairo_get_matrix(context, &matrix);
  // Device pixels of the area, from the placement's whole pixel.
  const double wholeX = std::floor(matrix.x0);
  const double wholeY = std::floor(matrix.y0);
  const Placed placed{shadow, matrix.xx, matrix.yy, matrix.x0 - wholeX, matrix.y0 - wholeY};
  const double left = std::floor(area.minX() * matrix.xx + placed.fractionX);
  const double top = std::floor(area.minY() * matrix.yy + placed.fractionY);
  const double right = std::ceil(area.maxX() * matrix.xx + placed.fractionX);
  const double bottom = std::ceil(area.maxY() * matrix.yy + placed.fractionY);
  // Only a plain scale keeps a picture's pixels on the device's; a huge shadow is not kept.
  const bool keepable = matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0 &&
                        std::isfinite(matrix.x0) && std::isfinite(matrix.y0) && right > left &&
                        bottom > top && right - left <= kLargestPicture &&
                        bottom - top <= kLargestPicture && std::abs(left) < kLargestPicture &&
                        std::abs(top) < kLargestPicture;
  const auto make = [&] {
    ShadowCache::Picture picture;
    SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(right - left), static_cast<int>(bottom - top)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      return picture;
    }
    {
      ContextPtr rings(cairo_create(surface.get()));
      cairo_translate(rings.get(), placed.fractionX - left, placed.fractionY - top);
      cairo_scale(rings.get(), matrix.xx, matrix.yy);
      drawRings(rings.get(), shadow);
    }
    cairo_surface_flush(surface.get());
    picture.surface = std::move(surface);
    picture.x = static_cast<int>(left);
    picture.y = static_cast<int>(top);
    return picture;
  };
  if (!keepable || !ShadowCache::shared().paint(context, placed, wholeX, wholeY, make)) {
    drawRings(context, shadow);
  }
}

void ShadowPainter::clearCache() {
  ShadowCache::shared().clear();
}

ShadowPainter::Kept ShadowPainter::kept() {
  return ShadowCache::shared().kept();
}

}  // namespace platform::render
