#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::render {

// What the random trees hold and how they are edited.
struct RandomVariety {
  // Without pictures, no image views: a picture resampled at a fractional scale is drawn a
  // level or two apart in part and whole, which hides nothing the renderer decides.
  bool pictures = true;
  // Whether edits also bring views to the front and put them at an index among the subviews of
  // their superview or another. A seed makes other trees and edits with them than without: a
  // seed found without them is checked without them.
  bool reorders = true;
  // Whether a fade runs through the edits: one view's alpha stepped down each frame.
  bool fading = false;
};

// Random view trees and random edits of them, for checking that a picture kept between frames
// and redrawn in part (FrameRenderer) stays the picture drawn whole (Renderer::render). The trees
// hold what a partial repaint can get wrong: rounded corners, borders, shadows, sub-layers beyond
// the view, blurs, clipping, alpha, hidden views, text and images. A seed always makes the same
// trees and edits, so a seed that fails once is a case to keep.
class RandomRepaint {
 public:
  // How a kept picture differs from a whole one: the pixels with a channel more than the
  // tolerance apart, and the first of them.
  struct Difference {
    int pixels = 0;
    int x = -1;
    int y = -1;
    int levels = 0;
  };

  explicit RandomRepaint(std::uint32_t seed, RandomVariety variety = {});

  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  // Adds `count` random views, each in the window or in a view already there.
  void grow(int count);
  // Changes one thing at random that a view draws (or adds, removes or moves a view); says what.
  std::string edit();
  // Takes the alpha of one view a step down (back to opaque past the bottom), as each frame of a
  // fade does; now and then another view. Says what.
  std::string fade();

  static Difference compare(const platform::ui::Bitmap& kept, const platform::ui::Bitmap& whole,
                            int tolerance);
  // A tree of `seed` drawn by a FrameRenderer at `scale` for `frames` frames of a few edits each
  // (and a fade running through them, with `variety.fading`), the kept bitmap compared with a whole
  // picture after every draw. Nothing when they agree throughout, else where they first differ
  // and the edits of that frame.
  static std::optional<std::string> check(std::uint32_t seed, double scale, int frames,
                                          int tolerance, RandomVariety variety = {});

 private:
  std::uint32_t below(std::uint32_t count);
  bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }
  // A multiple of `step` from `low` up to `high`.
  double between(double low, double high, double step);
  platform::ui::Color color();
  platform::ui::Rect frameFor(const platform::ui::View* view);
  std::shared_ptr<platform::ui::View> makeView();
  void restyle(platform::ui::View& view);
  void reshadow(platform::ui::View& view);
  void resublayer(platform::ui::View& view);
  void retext(platform::ui::View& view);
  // Every view of the tree below the window, front to back as drawn.
  std::vector<std::shared_ptr<platform::ui::View>> views() const;
  std::shared_ptr<platform::ui::View> anyView();
  // The window or a view of the tree that `view` may be moved into (not one of its own).
  std::shared_ptr<platform::ui::View> anyHomeFor(const platform::ui::View* view);

  RandomVariety variety_;
  std::mt19937 random_;
  std::weak_ptr<platform::ui::View> fading_;
  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace platform::render
