#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/DrawingWork.h"
#include "platform/render/DrawnValues.h"
#include "platform/render/Frame.h"
#include "platform/render/PaintOrder.h"
#include "platform/ui/View.h"

namespace platform::render {

// Keeps a window's picture between frames and brings it up to date, drawing only what changed
// since the last frame. A game keeps one per window and calls draw() each frame, on the main
// thread, then uploads the frame's changed rect.
//
// Views mark themselves when what they draw changes (View::setNeedsDisplay, from their
// setters), and every mark flags the path to the root: an unchanged window is known to be
// unchanged from its root alone, and its frame costs next to nothing. Otherwise the area each
// marked view covered when last drawn (its subviews, shadow and blur included) and the area it
// covers now are cleared and drawn again, clipped to their union, and only that part is
// converted into the bitmap. A blur's picture is kept and drawn again only when something below
// it changed. The window's size or the scale changing draws everything again.
// The renderer keeps its bookkeeping in the views: one FrameRenderer per window.
//
// It draws what animates as it runs (DrawnValues::presentation): a view marks itself at each
// turn of the run loop while its animation runs and once when it ends, so a frame redraws the
// areas it showed at the last frame and shows now; a screen sliding away after it left the
// window is followed by the renderer itself. A view whose alpha alone changes (a fade) covers
// what it covered, and shows the picture it showed more or less strongly: that picture is kept
// while it fades and composited again at each frame, and a fading blur mixes what it read below
// it again at each new strength (FadeCache).
class FrameRenderer {
 public:
  // `window` at `scale` pixels per point (kept, so that the window lives while it is drawn).
  FrameRenderer(std::shared_ptr<platform::ui::View> window, double scale);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Lays out what waits for layout, then brings the kept frame up to date. The bitmap is empty
  // while the window is (or the scale is not positive).
  const Frame& draw();
  const Frame& frame() const { return frame_; }
  // What the last draw() drew.
  const DrawingWork& work() const { return work_; }
  // The pixels of the pictures kept for the views fading now (memory a fade holds to its end).
  std::size_t keptFadePixels() const;
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }

 private:
  // Where a view's superview puts its coordinates' origin in the root's coordinates, and what
  // the clips of the view's ancestors leave of the picture there.
  struct Placement {
    platform::ui::Point offset;
    platform::ui::Rect clip;
  };
  // The area of `view` itself (layer, shadow, content) in the root's coordinates, and where its
  // subviews are placed.
  struct Own {
    platform::ui::Rect area;
    Placement inner;
  };

  Own ownArea(const platform::ui::View& view, const platform::ui::Rect& frame, const Placement& at);
  // The area `view` and its subtree cover now; for a view that is not const, kept in each view
  // of the subtree (and their marks cleared).
  template <class AnyView>
  platform::ui::Rect measure(AnyView& view, const platform::ui::Rect& frame, const Placement& at);
  // An area to draw again, and where in the paint order what changed there lies.
  struct Change {
    platform::ui::Rect area;
    PaintOrder order;
  };
  // Follows the marks down from `view` (at `order`), adding the old and new areas of what changed.
  platform::ui::Rect collect(platform::ui::View& view, const platform::ui::Rect& frame,
                             const Placement& at, const PaintOrder& order,
                             std::vector<Change>& changes);
  // Whether only `view`'s alpha changed since the last frame, nothing of what it and its subtree
  // draw nor where: it then covers what it covered, and shows it more or less strongly.
  bool fadesAlone(const platform::ui::View& view, const platform::ui::Rect& frame) const;
  // A subtree that is not drawn: nothing of it is on the picture.
  void forget(platform::ui::View& view);
  // The picker drawn in place of the keyboard: its old and new areas when it came, went or changed.
  platform::ui::Rect inputDamage(bool always);
  // The views sliding away over the window: where they showed at the last frame and show now.
  platform::ui::Rect departureDamage();
  // A blur whose picture is kept stays as it is unless something below it changed; one drawn
  // anew reads the pixels below it over its whole area, which `damage` (whole pixels) then
  // covers. Its change reaches the blurs above it in turn.
  platform::ui::Rect widenForBlurs(std::vector<Change>& changes, platform::ui::Rect damage);
  platform::ui::Rect pixelsOf(const platform::ui::Rect& points) const;
  // `points` grown to whole pixels, in points.
  platform::ui::Rect wholePixels(const platform::ui::Rect& points) const;
  platform::ui::Rect pointsOf(const platform::ui::Rect& pixels) const;
  bool reshape(int width, int height, bool& reshaped);
  // The rows (whole pixels, the picture's width) holding the edges between pixels of the
  // rectangular clips that `view` (at `offset`) and its subviews drawn for `damage` reach.
  platform::ui::Rect clipEdgeRows(const platform::ui::View& view, const platform::ui::Rect& frame,
                                  platform::ui::Point offset,
                                  const platform::ui::Rect& damage) const;
  void redraw(const platform::ui::Rect& pixels);

  std::shared_ptr<platform::ui::View> window_;
  double scale_;
  Frame frame_;
  // The drawing library's surface and context, and the blurs' and fades' pictures, kept between
  // frames (not in this header, which a game reads without the library's).
  struct Canvas;
  std::unique_ptr<Canvas> canvas_;
  platform::ui::Rect drawnFrame_;
  double drawnScale_ = 0;
  platform::ui::Rect picture_;
  std::weak_ptr<platform::ui::View> input_;
  platform::ui::Rect inputArea_;
  // The values this frame shows, taken once as it begins.
  DrawnValues values_ = DrawnValues::model();
  platform::ui::Rect departureArea_;
  DrawingWork work_;
};

}  // namespace platform::render
