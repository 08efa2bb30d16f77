/*
 * Keeps, for each view that fades, the picture of its subtree drawn at full opacity and its blur
 * readings, so that later frames of the fade composite instead of drawing again. Entries are keyed
 * by the view's address and checked against a weak reference. A call to fading marks a view for
 * the coming frame; sweep then drops every entry that is unmarked or whose view has gone, and
 * clears the marks, so a view must be marked again each frame. keep stores a group only for a
 * marked view, and paint composites it at a new alpha.
 */
#include "platform/render/FadeCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::render {

using platform::ui::View;

void FadeCache::fading(const View& view, bool unchanged) {
  // For a view seen for the first time, operator[] creates an empty entry whose weak reference
  // locks to null, so it fails the check below and is set up.
  Entry& entry = entries_[&view];
  // The same address may hold a new view once the old one is gone.
  if (!unchanged || entry.view.lock().get() != &view) {
    entry = {};
    entry.view = view.weak_from_this();
  }
  entry.fading = true;
}

void FadeCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry survives only when fading was called for it since the last sweep and its view still
    // lives; clearing the mark means the next frame must call fading again.
    if (!it->second.fading || it->second.view.expired()) {
      it = entries_.erase(it);
      continue;
    }
    it->second.fading = false;
    ++it;
  }
}

void FadeCache::forget(const View& view) {
  if (Entry* entry = find(view)) {
    // The entry stays marked, so keep and blurredOf fill it afresh during this frame.
    entry->group.reset();
    entry->blurred = {};
  }
}

FadeCache::Entry* FadeCache::find(const View& view) {
  const auto found = entries_.find(&view);
  return found == entries_.end() ? nullptr : &found->second;
}

bool FadeCache::paint(cairo_t* context, const View& view, double alpha) const {
  const auto found = entries_.find(&view);
  if (found == entries_.end() || !found->second.group) {
    return false;
  }
  // As the group was put down when it was drawn: its pattern maps the transformation it was
  // drawn with to the pixels it holds.
  cairo_set_source(context, found->second.group.get());
  cairo_paint_with_alpha(context, alpha);
  return true;
}

void FadeCache::keep(const View& view, cairo_pattern_t* group,
                     std::optional<platform::ui::Rect> pixels) {
  Entry* entry = find(view);
  // A view not marked by fading since the last sweep has no entry and keeps nothing.
  if (!entry) {
    return;
  }
  PatternPtr cut = pixels ? cutTo(group, *pixels) : nullptr;
  // Without a cut, the whole group is kept by taking a reference on the caller's pattern.
  entry->group = cut ? std::move(cut) : PatternPtr(cairo_pattern_reference(group));
}

PatternPtr FadeCache::cutTo(cairo_pattern_t* group, const platform::ui::Rect& pixels) {
  cairo_surface_t* drawn = nullptr;
  if (cairo_pattern_get_surface(group, &drawn) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(drawn) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(drawn) != CAIRO_FORMAT_ARGB32) {
    return nullptr;
  }
  // Flushing first makes pending drawing reach the bytes read below.
  cairo_surface_flush(drawn);
  const unsigned char* data = cairo_image_surface_get_data(drawn);
  const int width = cairo_image_surface_get_width(drawn);
  const int height = cairo_image_surface_get_height(drawn);
  const int stride = cairo_image_surface_get_stride(drawn);
  // A group's pixel is its device pixel moved by the group's device offset.
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(drawn, &offsetX, &offsetY);
  // Turns a device coordinate into a surface column or row, clamped to the surface's edges. With
  // minX 10.4 and offset -4, lround(6.4) gives column 6.
  const auto at = [](double device, double offset, int size) {
    return static_cast<int>(std::clamp(std::lround(device + offset), 0L, static_cast<long>(size)));
  };
  const int left = at(pixels.minX(), offsetX, width);
  const int top = at(pixels.minY(), offsetY, height);
  const int right = at(pixels.maxX(), offsetX, width);
  const int bottom = at(pixels.maxY(), offsetY, height);
  // When the cut would cover the whole surface, the original group is kept instead.
  const bool all = left == 0 && top == 0 && right == width && bottom == height;
  // Nothing to cut, or nothing to cut away.
  if (!data || right <= left || bottom <= top || all) {
    return nullptr;
  }
  SurfacePtr part(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top));
  if (cairo_surface_status(part.get()) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  cairo_surface_flush(part.get());
  unsigned char* to = cairo_image_surface_get_data(part.get());
  const int toStride = cairo_image_surface_get_stride(part.get());
  for (int y = top; y < bottom; ++y) {
    // ARGB32 uses 4 bytes per pixel, and each row begins at its own stride.
    std::memcpy(
        to + static_cast<std::ptrdiff_t>(y - top) * toStride,
        data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(left) * 4,
        static_cast<std::size_t>(right - left) * 4);
  }
  cairo_surface_mark_dirty(part.get());
  // The same device pixels as in the whole group, through the same transformation.
  cairo_surface_set_device_offset(part.get(), offsetX - left, offsetY - top);
  PatternPtr cut(cairo_pattern_create_for_surface(part.get()));
  cairo_matrix_t matrix;
  cairo_pattern_get_matrix(group, &matrix);
  // Copying the matrix, extend and filter makes the cut sample as the group did.
  cairo_pattern_set_matrix(cut.get(), &matrix);
  cairo_pattern_set_extend(cut.get(), cairo_pattern_get_extend(group));
  cairo_pattern_set_filter(cut.get(), cairo_pattern_get_filter(group));
  return cut;
}

BlurPainter::Blurred* FadeCache::blurredOf(const View& view) {
  Entry* entry = find(view);
  return entry ? &entry->blurred : nullptr;
}

std::size_t FadeCache::keptPixels() const {
  std::size_t pixels = 0;
  // Counts the whole surface of each kept group; blurred readings are not counted.
  for (const auto& [view, entry] : entries_) {
    cairo_surface_t* surface = nullptr;
    if (entry.group &&
        cairo_pattern_get_surface(entry.group.get(), &surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
      pixels += static_cast<std::size_t>(cairo_image_surface_get_width(surface)) *
                static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    }
  }
  return pixels;
}

}  // namespace platform::render
