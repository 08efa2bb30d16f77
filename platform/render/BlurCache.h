#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/CairoHandles.h"
#include "platform/render/PaintOrder.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::render {

// The pictures of the blurs of a window, kept between frames. A blur reads every pixel below it,
// so drawing one costs its whole area; but its picture changes only when what lies below it
// does. A change drawn over a blur (the content of a popover on a blurred background) is then
// drawn over the kept picture, at the cost of its own area.
//
// The frame renderer notes each blur view it measures with the area the blur reads, decides
// before each frame which pictures still hold (stale()), and widens the frame's damage to the
// whole area of every blur drawn anew. The tree painter paints a kept picture in place of the
// blur, or keeps what it drew. Main thread only.
class BlurCache {
 public:
  struct Entry {
    std::weak_ptr<const platform::ui::View> view;
    // What the blur reads and paints over, in the root's points, whole pixels.
    platform::ui::Rect area;
    // Where the view is painted; set by the frame renderer before each frame.
    PaintOrder order;
    // The pixels of the blur as drawn (blur and tint over what lay below), and where they lie on
    // the picture, in device pixels. Nothing while the blur must be drawn anew.
    SurfacePtr picture;
    int x = 0;
    int y = 0;
  };

  // `view` is a blur that reads `area`: a new one, or one that moved or changed, whose picture
  // does not hold any more.
  void note(const platform::ui::View& view, const platform::ui::Rect& area);
  // `view` is not drawn any more.
  void forget(const platform::ui::View& view);
  // `view`'s strength (its alpha) changed: it reads the same area, but its picture no longer
  // holds.
  void weakened(const platform::ui::View& view);
  // Whether a blur noted lies inside `view`'s subtree (`view` itself aside).
  bool holdsBlurInside(const platform::ui::View& view) const;
  void clear() { entries_.clear(); }
  // The blurs noted, with the views gone or out of `root`'s tree dropped, and each one's paint
  // order brought up to date.
  std::vector<Entry*> live(const platform::ui::View& root);

  // The pixels a frame redraws (device space), which a kept picture is put back into.
  void setDamage(const platform::ui::Rect& pixels) { damage_ = pixels; }
  // Paints the kept picture of `view` through `context` within the damage; false when there is
  // none (the blur must be drawn).
  bool paint(cairo_t* context, const platform::ui::View& view) const;
  // Keeps what was just drawn for `view` in `bounds` (its own coordinates, the context's user
  // space), as far as the context's clip lets it show.
  void keep(cairo_t* context, const platform::ui::View& view, const platform::ui::Rect& bounds);

 private:
  std::unordered_map<const platform::ui::View*, Entry> entries_;
  platform::ui::Rect damage_;
};

}  // namespace platform::render
