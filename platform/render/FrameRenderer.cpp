#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/render/BlurCache.h"
#include "platform/render/ExtentPainter.h"
#include "platform/render/FadeCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/SurfaceConversion.h"
#include "platform/render/TreePainter.h"

namespace platform::render {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// Far beyond any picture: the clip of a subtree measured outside the tree.
const Rect kEverywhere(-1e9, -1e9, 2e9, 2e9);

Rect moved(const Rect& rect, Point by) {
  return Rect(rect.minX() + by.x, rect.minY() + by.y, rect.width(), rect.height());
}

bool meets(const Rect& a, const Rect& b) {
  return !ExtentPainter::isEmpty(ExtentPainter::intersect(a, b));
}

}  // namespace

struct FrameRenderer::Canvas {
  SurfacePtr surface;
  ContextPtr context;
  BlurCache blurs;
  FadeCache fades;

  void reset() {
    context.reset();
    surface.reset();
  }
};

FrameRenderer::FrameRenderer(std::shared_ptr<View> window, double scale)
    : window_(std::move(window)), scale_(scale), canvas_(std::make_unique<Canvas>()) {}

FrameRenderer::~FrameRenderer() = default;

std::size_t FrameRenderer::keptFadePixels() const {
  return canvas_->fades.keptPixels();
}

FrameRenderer::Own FrameRenderer::ownArea(const View& view, const Rect& frame,
                                          const Placement& at) {
  const Rect placed = moved(frame, at.offset);
  const Rect bounds(0, 0, frame.width(), frame.height());
  // A view that draws nothing of its own (a transparent container as large as the window) covers
  // only what its subviews draw: a change to it costs theirs, not the window's.
  Rect own = TreePainter::drawsLayer(view) ? placed : Rect();
  if (const auto shadow = TreePainter::shadowArea(view, bounds)) {
    own = ExtentPainter::unite(own, moved(*shadow, placed.origin));
  }
  Rect content;
  {
    // Text is measured where it is drawn: how much of a long text is laid out depends on it.
    const SavedState saved(canvas_->context.get());
    cairo_scale(canvas_->context.get(), scale_, scale_);
    cairo_translate(canvas_->context.get(), placed.minX(), placed.minY());
    ExtentPainter extents(canvas_->context.get(), [this](const View& side) {
      return measure(side, values_.frame(side), {{}, kEverywhere});
    });
    view.draw(extents, bounds);
    content = moved(extents.extent(), placed.origin);
  }
  // Sub-layers are the layer's own drawing, and reach past its bounds (an underline below it).
  for (const auto& sublayer : view.layer().sublayers) {
    if (ShapePainter::isDrawable(sublayer.frame)) {
      content = ExtentPainter::unite(content, moved(sublayer.frame, placed.origin));
    }
  }
  const bool clips = view.clipsToBounds() || view.layer().masksToBounds;
  own = ExtentPainter::unite(own, clips ? ExtentPainter::intersect(content, placed) : content);
  const auto origin = view.bounds().origin;
  // A clip's edge between pixels still lets a part of each pixel it crosses through: what is
  // inside reaches those pixels, and pictures painted through the clip show there.
  return {ExtentPainter::intersect(own, at.clip),
          {{placed.minX() - origin.x, placed.minY() - origin.y},
           clips ? wholePixels(ExtentPainter::intersect(at.clip, placed)) : at.clip}};
}

template <class AnyView>
Rect FrameRenderer::measure(AnyView& view, const Rect& frame, const Placement& at) {
  // A view of the tree keeps what it covers; one drawn outside it (a side view) is only measured.
  constexpr bool kRecords = !std::is_const_v<AnyView>;
  if (!TreePainter::isDrawn(view, frame, values_.alpha(view))) {
    if constexpr (kRecords) {
      forget(view);
    }
    return {};
  }
  const Own own = ownArea(view, frame, at);
  Rect area = ExtentPainter::isEmpty(own.area) ? Rect() : own.area;
  for (const auto& child : view.subviews()) {
    area = ExtentPainter::unite(
        area, measure(static_cast<AnyView&>(*child), values_.frame(*child), own.inner));
  }
  if constexpr (kRecords) {
    if (view.drawsOverPixelsBelow()) {
      canvas_->blurs.note(view,
                          wholePixels(ExtentPainter::intersect(moved(frame, at.offset), at.clip)));
    }
    view.setDrawnArea(area);
    view.clearNeedsDisplay();
    view.takeRemovedAreas();
  }
  return area;
}

Rect FrameRenderer::collect(View& view, const Rect& frame, const Placement& at,
                            const PaintOrder& order, std::vector<Change>& changes) {
  if (!view.subtreeNeedsDisplay()) {
    return view.drawnArea();
  }
  const auto removedAreas = view.takeRemovedAreas();
  for (const View::RemovedArea& removed : removedAreas) {
    changes.push_back({removed.area, order.removedFrom(view, removed.nextSibling.lock())});
  }
  if (view.needsDisplay()) {
    const bool fading = view.alphaNeedsDisplay();
    if (removedAreas.empty() && fadesAlone(view, frame)) {
      // Nothing to measure: it covers what it covered.
      canvas_->fades.fading(view, true);
      if (view.drawsOverPixelsBelow()) {
        canvas_->blurs.weakened(view);
      }
      const Rect area = view.drawnArea();
      changes.push_back({area, order});
      view.clearNeedsDisplay();
      return area;
    }
    const Rect before = view.drawnArea();
    const Rect now = measure(view, frame, at);
    if (fading) {
      // Drawn whole in this frame, what it draws is kept for the next ones.
      canvas_->fades.fading(view, false);
    }
    changes.push_back({ExtentPainter::unite(before, now), order});
    return now;
  }
  if (!TreePainter::isDrawn(view, frame, values_.alpha(view))) {
    forget(view);
    return {};
  }
  const Own own = ownArea(view, frame, at);
  Rect area = ExtentPainter::isEmpty(own.area) ? Rect() : own.area;
  const auto& subviews = view.subviews();
  for (std::size_t index = 0; index < subviews.size(); ++index) {
    const auto& child = subviews[index];
    area = ExtentPainter::unite(
        area, collect(*child, values_.frame(*child), own.inner, order.child(index), changes));
  }
  view.setDrawnArea(area);
  view.clearNeedsDisplay();
  return area;
}

bool FrameRenderer::fadesAlone(const View& view, const Rect& frame) const {
  if (view.drawingNeedsDisplay() || ExtentPainter::isEmpty(view.drawnArea()) ||
      !TreePainter::isDrawn(view, frame, values_.alpha(view))) {
    return false;
  }
  const auto& subviews = view.subviews();
  if (std::any_of(subviews.begin(), subviews.end(),
                  [](const auto& child) { return child->subtreeNeedsDisplay(); })) {
    return false;
  }
  // A blur inside a view below full opacity reads the view's group, not the picture below: its
  // picture must be measured and taken again when the alpha crosses full opacity.
  return !canvas_->blurs.holdsBlurInside(view);
}

void FrameRenderer::forget(View& view) {
  if (view.drawsOverPixelsBelow()) {
    canvas_->blurs.forget(view);
  }
  view.setDrawnArea({});
  view.clearNeedsDisplay();
  view.takeRemovedAreas();
  for (const auto& child : view.subviews()) {
    forget(*child);
  }
}

Rect FrameRenderer::inputDamage(bool always) {
  const auto input = TreePainter::inputViewOf(*window_);
  const auto last = input_.lock();
  if (!always && input == last && (!input || !input->subtreeNeedsDisplay())) {
    return {};
  }
  Rect damage = inputArea_;
  inputArea_ = {};
  if (input) {
    const Point offset{-window_->frame().minX(), -window_->frame().minY()};
    const Rect frame = TreePainter::inputViewFrame(*window_, *input);
    inputArea_ = ExtentPainter::unite(moved(frame, offset),
                                      measure(std::as_const(*input), frame, {offset, picture_}));
    inputArea_ = ExtentPainter::intersect(inputArea_, picture_);
    forget(*input);
  }
  input_ = input;
  return ExtentPainter::unite(damage, inputArea_);
}

Rect FrameRenderer::departureDamage() {
  const auto departures = values_.departures(*window_);
  if (departures.empty() && ExtentPainter::isEmpty(departureArea_)) {
    return {};
  }
  // They show over the window's subviews, in the window's own coordinates.
  const auto origin = window_->bounds().origin;
  const Placement over{{-origin.x, -origin.y}, picture_};
  Rect area;
  for (const auto& departure : departures) {
    area =
        ExtentPainter::unite(area, measure(std::as_const(*departure.view), departure.frame, over));
  }
  return ExtentPainter::unite(std::exchange(departureArea_, area), area);
}

Rect FrameRenderer::widenForBlurs(std::vector<Change>& changes, Rect damage) {
  const auto blurs = canvas_->blurs.live(*window_);
  // The blur's own change (its strength, its picture measured anew) leaves what lies below it
  // as it was.
  const auto below = [&](const BlurCache::Entry& blur) {
    return std::any_of(changes.begin(), changes.end(), [&](const Change& change) {
      return meets(change.area, blur.area) && change.order.reaches(blur.order) &&
             !(change.order == blur.order);
    });
  };
  // Each round either leaves the damage as it is or grows it (or drops a picture), so it ends.
  bool grew = true;
  while (grew) {
    grew = false;
    damage = wholePixels(damage);
    for (BlurCache::Entry* blur : blurs) {
      if (below(*blur)) {
        // What it read no longer holds: neither its picture nor what it read for its fade.
        if (const auto view = blur->view.lock()) {
          canvas_->fades.forget(*view);
        }
        if (blur->picture) {
          blur->picture.reset();
          changes.push_back({blur->area, blur->order});
          grew = true;
        }
      }
      // Compared in whole pixels: at a fractional scale points made from pixels are a rounding
      // error off, which must not look like growth on every turn.
      if (!blur->picture && meets(damage, blur->area) &&
          pixelsOf(ExtentPainter::unite(damage, blur->area)) != pixelsOf(damage)) {
        damage = ExtentPainter::unite(damage, blur->area);
        grew = true;
      }
    }
  }
  return damage;
}

Rect FrameRenderer::wholePixels(const Rect& points) const {
  return pointsOf(pixelsOf(points));
}

Rect FrameRenderer::pointsOf(const Rect& pixels) const {
  return Rect(pixels.minX() / scale_, pixels.minY() / scale_, pixels.width() / scale_,
              pixels.height() / scale_);
}

Rect FrameRenderer::pixelsOf(const Rect& points) const {
  if (ExtentPainter::isEmpty(points)) {
    return {};
  }
  const double width = cairo_image_surface_get_width(canvas_->surface.get());
  const double height = cairo_image_surface_get_height(canvas_->surface.get());
  // Points made from whole pixels at a fractional scale come back a rounding error off them:
  // they still mean those pixels, not one more.
  constexpr double kRounding = 1e-6;
  const double x0 = std::clamp(std::floor(points.minX() * scale_ + kRounding), 0.0, width);
  const double y0 = std::clamp(std::floor(points.minY() * scale_ + kRounding), 0.0, height);
  const double x1 = std::clamp(std::ceil(points.maxX() * scale_ - kRounding), 0.0, width);
  const double y1 = std::clamp(std::ceil(points.maxY() * scale_ - kRounding), 0.0, height);
  if (!(x1 > x0) || !(y1 > y0)) {
    return {};
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool FrameRenderer::reshape(int width, int height, bool& reshaped) {
  // Allocated again only when the size changes; a new scale alone redraws into the same pixels.
  if (canvas_->surface && cairo_image_surface_get_width(canvas_->surface.get()) == width &&
      cairo_image_surface_get_height(canvas_->surface.get()) == height) {
    return true;
  }
  reshaped = true;
  canvas_->reset();
  canvas_->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(canvas_->surface.get()) != CAIRO_STATUS_SUCCESS) {
    canvas_->reset();
    return false;
  }
  canvas_->context.reset(cairo_create(canvas_->surface.get()));
  frame_.bitmap = platform::ui::Bitmap(width, height);
  return true;
}

const Frame& FrameRenderer::draw() {
  View::layoutTreeIfNeeded(*window_);
  values_ = DrawnValues::presentation();
  const auto size = Renderer::pixelSize(*window_, scale_);
  frame_.changed = {};
  work_ = {};
  bool reshaped = false;
  if (size.width <= 0 || size.height <= 0 ||
      !reshape(static_cast<int>(size.width), static_cast<int>(size.height), reshaped)) {
    frame_ = {};
    canvas_->reset();
    return frame_;
  }
  const Rect windowFrame = window_->frame();
  const Placement root{{-windowFrame.minX(), -windowFrame.minY()}, {}};
  picture_ = Rect(0, 0, size.width / scale_, size.height / scale_);
  const bool whole = reshaped || windowFrame != drawnFrame_ || scale_ != drawnScale_;
  Rect damage;
  if (whole) {
    drawnFrame_ = windowFrame;
    drawnScale_ = scale_;
    canvas_->blurs.clear();
    canvas_->fades.clear();
    measure(*window_, windowFrame, {root.offset, picture_});
    inputDamage(true);
    departureDamage();
    damage = picture_;
  } else {
    // Nothing marked anywhere: the root says so alone.
    // Drawn over the whole tree: the picker in place of the keyboard, the screens sliding away.
    const Rect input = ExtentPainter::unite(inputDamage(false), departureDamage());
    if (!window_->subtreeNeedsDisplay() && ExtentPainter::isEmpty(input)) {
      canvas_->fades.sweep();
      return frame_;
    }
    std::vector<Change> changes;
    collect(*window_, windowFrame, {root.offset, picture_}, PaintOrder(), changes);
    // Whatever was kept for a view that does not fade in this frame goes.
    canvas_->fades.sweep();
    if (!ExtentPainter::isEmpty(input)) {
      changes.push_back({input, PaintOrder::onTop()});
    }
    for (const Change& change : changes) {
      damage = ExtentPainter::unite(damage, change.area);
    }
    damage = ExtentPainter::intersect(damage, picture_);
    if (ExtentPainter::isEmpty(damage)) {
      return frame_;
    }
    damage = widenForBlurs(changes, damage);
  }
  const Rect pixels = pixelsOf(damage);
  if (ExtentPainter::isEmpty(pixels)) {
    return frame_;
  }
  redraw(pixels);
  SurfaceConversion::toBitmap(canvas_->surface.get(), pixels, frame_.bitmap);
  frame_.changed = pixels;
  return frame_;
}

Rect FrameRenderer::clipEdgeRows(const View& view, const Rect& frame, Point offset,
                                 const Rect& damage) const {
  // Only what meets the damage is drawn (TreePainter culls the rest).
  if (!TreePainter::isDrawn(view, frame, values_.alpha(view)) || !meets(view.drawnArea(), damage)) {
    return {};
  }
  const Rect placed = moved(frame, offset);
  const double width = cairo_image_surface_get_width(canvas_->surface.get());
  Rect rows;
  // A rounded clip is a shape to the library, wherever the band cuts it; a rectangular one is
  // whole pixels unless an edge of it between pixels lies in what is drawn.
  if ((view.clipsToBounds() || view.layer().masksToBounds) &&
      !ShapePainter::rounds(view.layer().cornerRadius)) {
    const Rect reached = pixelsOf(view.drawnArea());
    for (const double edge : {placed.minY(), placed.maxY()}) {
      const double y = edge * scale_;
      const double row = std::floor(y);
      // The library places edges in 256ths of a pixel.
      const bool between = std::abs(y - std::round(y)) * 256 >= 0.5;
      if (between && row >= reached.minY() && row < reached.maxY()) {
        rows = ExtentPainter::unite(rows, Rect(0, row, width, 1));
      }
    }
  }
  const auto origin = view.bounds().origin;
  const Point inner{placed.minX() - origin.x, placed.minY() - origin.y};
  for (const auto& child : view.subviews()) {
    rows = ExtentPainter::unite(rows, clipEdgeRows(*child, values_.frame(*child), inner, damage));
  }
  return rows;
}

void FrameRenderer::redraw(const Rect& pixels) {
  canvas_->blurs.setDamage(pixels);
  // The drawing library cuts every shape to the clip before it samples its edges, and a cut
  // across a row of pixels changes how that row is sampled: an edge cut at the sides of the damage
  // comes out a few levels off the whole picture's. Whole rows, cut only where the picture is,
  // sample as the whole picture does. Only the views that meet the damage are drawn, so outside
  // it those rows hold a part picture: nothing reads them (a blur reads only its own region,
  // which lies in the damage whenever it is drawn) and only the damage is converted.
  // A cut across the top or bottom of a row can still move an edge's start by a rounding error:
  // a few rows more on either side keep it off the damage.
  constexpr double kRows = 2;
  const double width = cairo_image_surface_get_width(canvas_->surface.get());
  const double top = std::max(0.0, pixels.minY() - kRows);
  const double bottom = std::min<double>(cairo_image_surface_get_height(canvas_->surface.get()),
                                         pixels.maxY() + kRows);
  // The library blends a shape under a rectangular clip one way when an edge of the clip between
  // pixels lies where the shape is drawn, and another (the clip taken as whole pixels) when none
  // does: rows that stop short of such an edge blend what the damage shows under the clip a few
  // levels apart from the whole picture. So they take in each such edge that what meets the
  // damage reaches.
  const Rect windowFrame = window_->frame();
  const Rect band = ExtentPainter::unite(
      Rect(0, top, width, bottom - top),
      clipEdgeRows(*window_, windowFrame, {-windowFrame.minX(), -windowFrame.minY()},
                   pointsOf(pixels)));
  cairo_t* context = canvas_->context.get();
  const SavedState saved(context);
  cairo_rectangle(context, band.minX(), band.minY(), band.width(), band.height());
  cairo_clip(context);
  cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
  cairo_paint(context);
  cairo_set_operator(context, CAIRO_OPERATOR_OVER);
  cairo_scale(context, scale_, scale_);
  TreePainter painter(context, TreePainter::reportUndrawnOnce, pointsOf(pixels), canvas_->blurs,
                      canvas_->fades, values_);
  painter.drawRoot(*window_);
  work_ = painter.work();
}

}  // namespace platform::render
