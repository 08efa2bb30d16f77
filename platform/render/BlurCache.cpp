#include "platform/render/BlurCache.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

using platform::ui::Rect;
using platform::ui::View;

void BlurCache::note(const View& view, const Rect& area) {
  Entry& entry = entries_[&view];
  entry.view = view.weak_from_this();
  entry.area = area;
  entry.picture.reset();
}

void BlurCache::forget(const View& view) {
  entries_.erase(&view);
}

void BlurCache::weakened(const View& view) {
  if (const auto found = entries_.find(&view); found != entries_.end()) {
    found->second.picture.reset();
  }
}

bool BlurCache::holdsBlurInside(const View& view) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
    const auto blur = entry.second.view.lock();
    return blur && blur.get() != &view && blur->isDescendantOf(view);
  });
}

std::vector<BlurCache::Entry*> BlurCache::live(const View& root) {
  std::vector<Entry*> found;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto view = it->second.view.lock();
    // The same address may hold a new view once the old one is gone.
    const auto order = view && view.get() == it->first ? PaintOrder::of(*view, root) : std::nullopt;
    if (!order) {
      it = entries_.erase(it);
      continue;
    }
    it->second.order = *order;
    found.push_back(&it->second);
    ++it;
  }
  return found;
}

bool BlurCache::paint(cairo_t* context, const View& view) const {
  const auto found = entries_.find(&view);
  if (found == entries_.end() || !found->second.picture) {
    return false;
  }
  const Entry& entry = found->second;
  const SavedState saved(context);
  // Device space: where the picture was taken from, whatever group the blur is drawn into now.
  cairo_identity_matrix(context);
  // The picture holds the clips of the blur and its containers as they cut it (their soft
  // edges blended with what lay below): only the part of the picture being redrawn is put back,
  // not cut by them again.
  cairo_reset_clip(context);
  cairo_new_path(context);
  cairo_rectangle(context, damage_.minX(), damage_.minY(), damage_.width(), damage_.height());
  cairo_clip(context);
  cairo_rectangle(context, entry.x, entry.y, cairo_image_surface_get_width(entry.picture.get()),
                  cairo_image_surface_get_height(entry.picture.get()));
  cairo_clip(context);
  cairo_set_source_surface(context, entry.picture.get(), entry.x, entry.y);
  cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
  cairo_paint(context);
  return true;
}

void BlurCache::keep(cairo_t* context, const View& view, const Rect& bounds) {
  const auto found = entries_.find(&view);
  if (found == entries_.end()) {
    return;
  }
  // The bounds within the clip, in whole device pixels: every pixel the blur and its tint
  // touched (the ones it touched only in part hold what lay below as well, which is kept too).
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  cairo_clip_extents(context, &x0, &y0, &x1, &y1);
  x0 = std::max(x0, bounds.minX());
  y0 = std::max(y0, bounds.minY());
  x1 = std::min(x1, bounds.maxX());
  y1 = std::min(y1, bounds.maxY());
  if (!(x1 > x0) || !(y1 > y0)) {
    return;
  }
  cairo_user_to_device(context, &x0, &y0);
  cairo_user_to_device(context, &x1, &y1);
  const int left = static_cast<int>(std::floor(std::min(x0, x1)));
  const int top = static_cast<int>(std::floor(std::min(y0, y1)));
  const int right = static_cast<int>(std::ceil(std::max(x0, x1)));
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1)));
  SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top));
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  {
    // The group the blur was drawn into (its container's fade, if any) keeps device space.
    ContextPtr copy(cairo_create(picture.get()));
    cairo_set_source_surface(copy.get(), cairo_get_group_target(context), -left, -top);
    cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy.get());
  }
  found->second.picture = std::move(picture);
  found->second.x = left;
  found->second.y = top;
}

}  // namespace platform::render
