#include "platform/render/FadeCache.h"

namespace platform::render {

using platform::ui::View;

void FadeCache::fading(const View& view, bool unchanged) {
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

void FadeCache::keep(const View& view, cairo_pattern_t* group) {
  if (Entry* entry = find(view)) {
    entry->group.reset(cairo_pattern_reference(group));
  }
}

BlurPainter::Blurred* FadeCache::blurredOf(const View& view) {
  Entry* entry = find(view);
  return entry ? &entry->blurred : nullptr;
}

}  // namespace platform::render
