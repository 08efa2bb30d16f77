#pragma once

#include <functional>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"

namespace platform::render {

// Finds where a view's own content would land without drawing it: each Painter call adds the
// rect it would touch (in the view's coordinates) to one extent. A picture kept between frames
// redraws a changed view over the union of the extent it had and the one it has now.
class ExtentPainter : public platform::ui::Painter {
 public:
  // The extent of a view drawn outside the tree (a field's side view), in its superview's
  // coordinates, as the caller measures subtrees.
  using SubtreeExtent = std::function<platform::ui::Rect(const platform::ui::View&)>;

  // `context` lays text out at the picture's scale; nothing is drawn into it.
  ExtentPainter(cairo_t* context, SubtreeExtent subtree)
      : context_(context), subtree_(std::move(subtree)) {}

  const platform::ui::Rect& extent() const { return extent_; }

  // The smallest rect holding both; an empty rect (no width or height) adds nothing.
  static platform::ui::Rect unite(const platform::ui::Rect& a, const platform::ui::Rect& b);
  // What both hold; empty (at a's origin) when they do not meet.
  static platform::ui::Rect intersect(const platform::ui::Rect& a, const platform::ui::Rect& b);
  static bool isEmpty(const platform::ui::Rect& rect) { return platform::ui::isEmpty(rect); }

  void fill(const platform::ui::Rect& rect, double cornerRadius,
            const platform::ui::Color& color) override;
  void border(const platform::ui::Rect& rect, double cornerRadius, double width,
              const platform::ui::Color& color) override;
  void line(platform::ui::Point from, platform::ui::Point to, double width,
            const platform::ui::Color& color) override;
  void text(const Text& text) override;
  double textWidth(std::string_view text, const platform::ui::Font& font) override;
  void image(const platform::ui::Image& image, const platform::ui::Rect& rect,
             platform::ui::ContentMode mode) override;
  void blur(const platform::ui::Rect& rect, std::optional<platform::ui::BlurEffectStyle> style,
            double strength) override;
  void view(const platform::ui::View& view, platform::ui::Point origin) override;

 private:
  void add(const platform::ui::Rect& rect);

  cairo_t* context_;
  SubtreeExtent subtree_;
  platform::ui::Rect extent_;
};

}  // namespace platform::render
