#include "platform/packs/ToastView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"

namespace platform::ui {
namespace {

// Nothing is measured, so the box is sized from an average glyph width: a box that grows with
// its text and never leaves the view. The width is on the wide side of the drawn font's average
// (Vietnamese text measures about 0.52 to 0.6 of the size a character), and wrapping at word
// ends loses part of each line: a box too small would cut the text the player must read.
constexpr double kAverageGlyphWidth = 0.62;
constexpr double kFilledShareOfLine = 0.85;
constexpr double kLineHeight = 1.2;

std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

ToastView::ToastView(std::string text) : text_(std::move(text)) {
  setBackgroundColor(Color::whiteColor());
  setUserInteractionEnabled(false);
  layer().cornerRadius = 10;
  layer().shadowOpacity = 0.8;
  layer().shadowColor = Color::black();
  layer().shadowRadius = 6;
  layer().shadowOffset = {4, 4};
  // Stays centred when the view it is on changes size (a rotation).
  setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                      FlexibleBottomMargin);
}

void ToastView::placeIn(const Rect& bounds) {
  const double size = font_.pointSize();
  const double textWidth =
      std::ceil(static_cast<double>(characterCount(text_)) * size * kAverageGlyphWidth);
  const double maxTextWidth = std::max(size, bounds.width() - 2 * (kMargin + kPadding));
  const double lines =
      textWidth <= maxTextWidth ? 1.0 : std::ceil(textWidth / (maxTextWidth * kFilledShareOfLine));
  const double width = std::min(textWidth, maxTextWidth) + 2 * kPadding;
  // A long text gets a box as tall as the view holds (its text is cut to fit), not one that
  // covers the view and runs past its edges.
  const double maxHeight = std::max(size * kLineHeight, bounds.height() - 2 * kMargin);
  const double height = std::min(std::ceil(lines * size * kLineHeight) + 2 * kPadding, maxHeight);
  const Point middle = bounds.center();
  setFrame(Rect(middle.x - width / 2, middle.y - height / 2, width, height));
}

bool ToastView::draw(Painter& painter, const Rect& bounds) const {
  // The text fills the box inside its padding, centred, ellipsized where the box ends.
  painter.text(
      {text_, nullptr, font_, textColor_, TextAlignment::Center, 0,
       Rect(kPadding, kPadding, bounds.width() - 2 * kPadding, bounds.height() - 2 * kPadding)});
  return true;
}

std::string ToastView::describe() const {
  return View::describe() + " text=\"" + text_ + "\"";
}

}  // namespace platform::ui
