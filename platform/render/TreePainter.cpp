#include "platform/render/TreePainter.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/render/BlurPainter.h"
#include "platform/render/ShadowPainter.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/ViewAnimation.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::View;

// Views below this alpha are not seen (and take no touches either).
constexpr double kInvisibleAlpha = 0.01;

// The platform's height for a picker in place of the keyboard, when the picker has none.
constexpr double kInputViewHeight = 216;
const Color kInputViewBackground = Color::white(0.97);

Rect boundsRect(const Rect& frame) {
  return Rect(0, 0, frame.width(), frame.height());
}

// A view placed where the drawing library cannot follow (not a number, or farther from its
// superview than any picture reaches) is not drawn, nor is anything on it.
bool isPlaceable(const View& view, const Rect& frame) {
  const auto origin = view.bounds().origin;
  return ShapePainter::isDrawable(frame) && ShapePainter::isDrawable(origin) &&
         std::isfinite(view.alpha());
}

bool isPlaceable(const View& view) {
  return isPlaceable(view, view.frame());
}

// The layer's own background colour, else the view's.
std::optional<Color> backgroundOf(const View& view) {
  const auto& layer = view.layer();
  return layer.backgroundColor ? layer.backgroundColor : view.backgroundColor();
}

// Beyond this a shadow is a haze over the whole screen, not an edge.
constexpr double kLargestShadowRadius = 24;

double shadowRadius(const platform::ui::Layer& layer) {
  return std::isnan(layer.shadowRadius) ? 0
                                        : std::clamp(layer.shadowRadius, 0.0, kLargestShadowRadius);
}

platform::ui::Size shadowOffset(const platform::ui::Layer& layer) {
  return {std::isfinite(layer.shadowOffset.width) ? layer.shadowOffset.width : 0,
          std::isfinite(layer.shadowOffset.height) ? layer.shadowOffset.height : 0};
}

}  // namespace

void TreePainter::reportUndrawnOnce(const std::string& className) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::lock_guard lock(mutex);
  if (reported.insert(className).second) {
    platform::Log::write("Renderer: cannot draw the content of a " + className +
                         "; only its layer and subviews are shown");
  }
}

bool TreePainter::isDrawn(const View& view, const Rect& frame, double alpha) {
  return !view.isHidden() && alpha >= kInvisibleAlpha && isPlaceable(view, frame);
}

bool TreePainter::isCulled(const View& view) const {
  if (!cull_ || !culling_) {
    return false;
  }
  const Rect area = view.drawnArea();
  return area.maxX() <= cull_->minX() || area.minX() >= cull_->maxX() ||
         area.maxY() <= cull_->minY() || area.minY() >= cull_->maxY() || area.width() <= 0 ||
         area.height() <= 0;
}

void TreePainter::drawRoot(const View& view) {
  if (!isPlaceable(view)) {
    return;
  }
  const SavedState saved(context_);
  cairo_translate(context_, -view.frame().minX(), -view.frame().minY());
  cairo_get_matrix(context_, &rootMatrix_);
  drawView(view);
  const bool culling = std::exchange(culling_, false);
  drawDepartures(view);
  drawInputView(view);
  culling_ = culling;
}

void TreePainter::drawDepartures(const View& root) {
  const auto departures = values_.departures(root);
  if (departures.empty() || !isDrawn(root, root.frame(), values_.alpha(root))) {
    return;
  }
  // In the root's own coordinates, where its subviews lie.
  const SavedState saved(context_);
  const auto origin = root.bounds().origin;
  cairo_translate(context_, root.frame().minX() - origin.x, root.frame().minY() - origin.y);
  for (const auto& departure : departures) {
    drawView(*departure.view, departure.frame);
  }
}

void TreePainter::drawInputView(const View& root) {
  // Only a whole screen (a window, or a tree drawn on its own) has a keyboard area; a part of a
  // screen drawn alone (a cell) has none.
  if (root.superview()) {
    return;
  }
  const auto input = inputViewOf(root);
  if (!input) {
    return;
  }
  const Rect frame = inputViewFrame(root, *input);
  ShapePainter::fill(context_, frame, 0, kInputViewBackground);
  drawView(*input, frame);
}

std::shared_ptr<View> TreePainter::inputViewOf(const View& root) {
  const auto responder = View::firstResponder();
  const auto input = responder ? responder->inputView() : nullptr;
  if (!input || (responder.get() != &root && !responder->isDescendantOf(root)) ||
      !responder->isVisibleOnScreen()) {
    return nullptr;
  }
  return input;
}

Rect TreePainter::inputViewFrame(const View& root, const View& input) {
  // Across the bottom of the root, as wide as it, as tall as the picker asks.
  const Rect area = root.frame();
  const double asked = input.frame().height();
  const double height = std::min(asked > 0 ? asked : kInputViewHeight, area.height());
  return Rect(area.minX(), area.maxY() - height, area.width(), height);
}

void TreePainter::faded(double alpha, const std::function<void()>& draw, const View* fading) {
  if (alpha >= 1) {
    draw();
    return;
  }
  if (fading && fades_ && fades_->paint(context_, *fading, alpha)) {
    return;
  }
  cairo_push_group(context_);
  // The library blends into a group it knows to be clear as a copy, a level apart from a blend
  // at edges, and a group is clear to it until something lands in it. Redrawn in part, what lands
  // first in the whole picture may lie outside the rows drawn: a group taken as holding pixels
  // from the start blends alike in both.
  cairo_surface_mark_dirty(cairo_get_group_target(context_));
  draw();
  const PatternPtr group(cairo_pop_group(context_));
  if (fading && fades_) {
    // The group is as large as the clip, the rows redrawn; what is kept for the whole fade holds
    // only what the view draws (a view drawn outside the tree has no recorded area), and a little
    // more.
    fades_->keep(*fading, group.get(),
                 culling_ ? std::optional(pixelsOf(fading->drawnArea())) : std::nullopt);
  }
  cairo_set_source(context_, group.get());
  cairo_paint_with_alpha(context_, alpha);
}

Rect TreePainter::pixelsOf(const Rect& area) const {
  // The smoothing of an edge the drawing library places between pixels reaches a pixel or two
  // past the area measured.
  constexpr double kSmoothing = 2;
  double x0 = area.minX();
  double y0 = area.minY();
  double x1 = area.maxX();
  double y1 = area.maxY();
  cairo_matrix_transform_point(&rootMatrix_, &x0, &y0);
  cairo_matrix_transform_point(&rootMatrix_, &x1, &y1);
  const double left = std::floor(std::min(x0, x1)) - kSmoothing;
  const double top = std::floor(std::min(y0, y1)) - kSmoothing;
  return Rect(left, top, std::ceil(std::max(x0, x1)) + kSmoothing - left,
              std::ceil(std::max(y0, y1)) + kSmoothing - top);
}

void TreePainter::drawView(const View& view, const Rect& frame) {
  const double alpha = values_.alpha(view);
  if (!isDrawn(view, frame, alpha) || isCulled(view)) {
    return;
  }
  ++work_.views;
  const Rect bounds = boundsRect(frame);
  const SavedState saved(context_);
  cairo_translate(context_, frame.minX(), frame.minY());
  const auto& layer = view.layer();
  const auto clip = [&] {
    if (view.clipsToBounds() || layer.masksToBounds) {
      if (!ShapePainter::roundedRect(context_, bounds, layer.cornerRadius)) {
        // Nothing of the view shows, so nothing inside it can.
        cairo_new_path(context_);
        cairo_rectangle(context_, 0, 0, 0, 0);
      }
      cairo_clip(context_);
    }
  };
  // A layer's border lies over its content and its sublayers.
  const auto border = [&] {
    ShapePainter::border(context_, bounds, layer.cornerRadius, layer.borderWidth,
                         layer.borderColor);
  };
  if (!view.drawsOverPixelsBelow()) {
    faded(
        alpha,
        [&] {
          drawShadow(view, bounds);
          clip();
          drawLayer(view, bounds);
          drawContent(view, bounds);
          drawSubviews(view);
          border();
        },
        &view);
    return;
  }
  // A blur works on the pixels already below it, so it is never drawn into a group of its own
  // (its alpha is its strength); everything else of the view fades with it. A group with nothing
  // in it leaves the pixels as they are, and is not made.
  const bool shadowed = shadowArea(view, bounds).has_value();
  if (shadowed) {
    faded(alpha, [&] { drawShadow(view, bounds); });
  }
  clip();
  if (!blurs_ || !blurs_->paint(context_, view)) {
    // What the blur reads holds its own shadow, which fades with it: a blur with a shadow reads
    // anew at each strength.
    const View* outer = std::exchange(blurring_, shadowed ? nullptr : &view);
    drawContent(view, bounds);
    blurring_ = outer;
    // A picture the next frame of its fade draws anew is not kept.
    const bool fading = fades_ && fades_->blurredOf(view) &&
                        platform::ui::ViewAnimation::isAnimating(view, "alpha");
    if (blurs_ && !fading) {
      blurs_->keep(context_, view, bounds);
    }
  }
  if (drawsLayer(view) || !view.subviews().empty()) {
    faded(
        alpha,
        [&] {
          drawLayer(view, bounds);
          drawSubviews(view);
          border();
        },
        &view);
  }
}

bool TreePainter::drawsLayer(const View& view) {
  const auto& layer = view.layer();
  const auto background = backgroundOf(view);
  return (background && background->alpha > 0) ||
         (layer.borderWidth > 0 && layer.borderColor.alpha > 0) || !layer.sublayers.empty();
}

std::optional<Rect> TreePainter::shadowArea(const View& view, const Rect& bounds) {
  const auto& layer = view.layer();
  const auto background = backgroundOf(view);
  // Only a filled layer casts one: its shape is what the shadow follows. A layer that clips to
  // its bounds clips its shadow away too, as on a phone.
  if (!(layer.shadowOpacity > 0) || !background || !(background->alpha > 0) ||
      layer.masksToBounds || view.clipsToBounds()) {
    return std::nullopt;
  }
  const double spread = shadowRadius(layer) / 2;
  const Rect shape = layer.shadowPath.value_or(bounds);
  const Size offset = shadowOffset(layer);
  return Rect(shape.minX() + offset.width - spread, shape.minY() + offset.height - spread,
              shape.width() + 2 * spread, shape.height() + 2 * spread);
}

void TreePainter::drawShadow(const View& view, const Rect& bounds) {
  const auto area = shadowArea(view, bounds);
  if (!area) {
    return;
  }
  const auto& layer = view.layer();
  ShadowPainter::draw(
      context_,
      {layer.shadowPath.value_or(bounds), layer.cornerRadius, shadowRadius(layer),
       shadowOffset(layer), layer.shadowColor, std::clamp(layer.shadowOpacity, 0.0, 1.0)},
      *area);
}

void TreePainter::drawLayer(const View& view, const Rect& bounds) {
  const auto& layer = view.layer();
  const auto background = backgroundOf(view);
  if (background) {
    ShapePainter::fill(context_, bounds, layer.cornerRadius, *background);
  }
  for (const auto& sublayer : layer.sublayers) {
    ShapePainter::sublayer(context_, sublayer);
  }
}

void TreePainter::drawContent(const View& view, const Rect& bounds) {
  const SavedState saved(context_);
  if (!view.draw(*this, bounds) && undrawn_) {
    undrawn_(view.className());
  }
}

void TreePainter::drawSubviews(const View& view) {
  const SavedState saved(context_);
  const auto origin = view.bounds().origin;
  cairo_translate(context_, -origin.x, -origin.y);
  for (const auto& subview : view.subviews()) {
    drawView(*subview);
  }
}

// --- What views draw -----------------------------------------------------------------------------

void TreePainter::fill(const Rect& rect, double cornerRadius, const Color& color) {
  ShapePainter::fill(context_, rect, cornerRadius, color);
}

void TreePainter::border(const Rect& rect, double cornerRadius, double width, const Color& color) {
  ShapePainter::border(context_, rect, cornerRadius, width, color);
}

void TreePainter::line(platform::ui::Point from, platform::ui::Point to, double width,
                       const Color& color) {
  ShapePainter::line(context_, from, to, width, color);
}

void TreePainter::text(const Text& text) {
  TextPainter::draw(context_, text);
}

double TreePainter::textWidth(std::string_view text, const platform::ui::Font& font) {
  return TextPainter::width(context_, text, font);
}

void TreePainter::image(const platform::ui::Image& image, const Rect& rect,
                        platform::ui::ContentMode mode) {
  if (ShapePainter::isDrawable(rect) && std::abs(rect.width()) < ShapePainter::kFarAway &&
      std::abs(rect.height()) < ShapePainter::kFarAway) {
    images_.draw(context_, image, rect, mode);
  }
}

void TreePainter::blur(const Rect& rect, std::optional<platform::ui::BlurEffectStyle> style,
                       double strength) {
  if (!ShapePainter::isDrawable(rect)) {
    return;
  }
  // A fading blur mixes what it read at the first frame of its fade again.
  BlurPainter::Blurred* kept = blurring_ && fades_ ? fades_->blurredOf(*blurring_) : nullptr;
  if (BlurPainter::draw(context_, rect, style, strength, kept)) {
    ++work_.blurs;
  }
}

void TreePainter::view(const View& view, platform::ui::Point origin) {
  if (!isPlaceable(view) || !ShapePainter::isDrawable(origin)) {
    return;
  }
  const SavedState saved(context_);
  const Rect frame = values_.frame(view);
  cairo_translate(context_, origin.x - frame.minX(), origin.y - frame.minY());
  const bool culling = std::exchange(culling_, false);
  drawView(view);
  culling_ = culling;
}

}  // namespace platform::render
