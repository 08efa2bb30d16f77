#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/render/BlurPainter.h"
#include "platform/render/CairoHandles.h"
#include "platform/ui/View.h"

namespace platform::render {

// What a fading view keeps between frames. A view whose alpha alone changes shows the same
// picture at every frame of its fade, only more or less strongly: the tree painter draws a view
// below full opacity into a group of its own and composites the group at the view's alpha, so
// that group is kept and composited again at each new alpha; a blur that fades keeps what it
// read below it, blurred, and mixes it again at each new strength. A frame of a fade then costs
// compositing, not drawing.
//
// The frame renderer says, before each frame is drawn, which views fade in it and whether
// anything else of them changed; whatever is kept for any other view is dropped then, so that
// nothing outlives its fade or its view. The tree painter composites and keeps the pictures.
// Main thread only.
class FadeCache {
 public:
  // `view`'s alpha changed for the coming frame; `unchanged` when nothing else of it or of its
  // subtree did, where it lies included, so that what it kept still holds.
  void fading(const platform::ui::View& view, bool unchanged);
  // Drops what is kept for the views that do not fade in the coming frame (or have gone): call
  // once per frame, after the views that fade were told.
  void sweep();
  // What is kept for `view` no longer holds (what lies below a blur changed): it is kept anew
  // while the view fades.
  void forget(const platform::ui::View& view);
  void clear() { entries_.clear(); }

  // Composites the kept picture of `view` (its subtree at full opacity) at `alpha` through
  // `context`, whose transformation is the one it was drawn with; false when none is kept.
  bool paint(cairo_t* context, const platform::ui::View& view, double alpha) const;
  // `group`, the picture of `view` just drawn at full opacity, is kept while `view` fades: only
  // its `pixels` (in device pixels, whole), where the view draws, when they are known.
  void keep(const platform::ui::View& view, cairo_pattern_t* group,
            std::optional<platform::ui::Rect> pixels = std::nullopt);
  // Where a fading blur keeps what it read below it; nullptr for a view that does not fade.
  BlurPainter::Blurred* blurredOf(const platform::ui::View& view);
  // The pixels the kept pictures of fading views hold: what a fade keeps until it ends.
  std::size_t keptPixels() const;

 private:
  struct Entry {
    std::weak_ptr<const platform::ui::View> view;
    PatternPtr group;
    BlurPainter::Blurred blurred;
    bool fading = false;
  };

  Entry* find(const platform::ui::View& view);
  // The part of `group` (a group just popped) over `pixels`, in the same place; nullptr when the
  // group holds no image to cut or lies wholly within `pixels`.
  static PatternPtr cutTo(cairo_pattern_t* group, const platform::ui::Rect& pixels);

  std::unordered_map<const platform::ui::View*, Entry> entries_;
};

}  // namespace platform::render
