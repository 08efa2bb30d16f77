#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace platform::ui {

class Image;
class View;
enum class BlurEffectStyle;
enum class ContentMode;

// What a view may draw of its own content, in its own coordinates. Each view kind says what it
// draws through this (View::draw); the renderer (platform/render) implements it. Every call is
// safe with any values: shapes and text the picture cannot show are cut or skipped by the
// implementation, never by the view.
class Painter {
 public:
  // A block of text laid out in `rect`.
  struct Text {
    std::string_view text;
    // Runs of colour and font over `text`; nothing for plain text. Must outlive the call.
    const AttributedString* attributed = nullptr;
    Font font = Font::systemFont(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    // 0: as many lines as the rect's height holds; otherwise at most this many. Either way the
    // last line shown ends with an ellipsis when text is left over.
    int numberOfLines = 1;
    Rect rect;
    // Centred vertically in the rect (a label, a field), or from its top (a text view).
    bool centredVertically = true;
    // Scrolling text (a text view) is cut by its rect's edge rather than ellipsized.
    bool clipsToRect = false;
  };

  virtual ~Painter() = default;

  // `rect` filled, with corners of `cornerRadius` (cut to half the shorter side).
  virtual void fill(const Rect& rect, double cornerRadius, const Color& color) = 0;
  // A line of `width` just inside the rounded rect, as a layer's border lies.
  virtual void border(const Rect& rect, double cornerRadius, double width, const Color& color) = 0;
  // A straight line with round ends.
  virtual void line(Point from, Point to, double width, const Color& color) = 0;
  virtual void text(const Text& text) = 0;
  // The width `text` takes in one line.
  virtual double textWidth(std::string_view text, const Font& font) = 0;
  virtual void image(const Image& image, const Rect& rect, ContentMode mode) = 0;
  // What lies below `rect` blurred under the style's tint, mixed in by `strength` (0 to 1).
  virtual void blur(const Rect& rect, std::optional<BlurEffectStyle> style, double strength) = 0;
  // A view that is not a subview (a field's side view) with its top left corner at `origin`.
  virtual void view(const View& view, Point origin) = 0;
  // The run loop's time a picture that shows animations is drawn at, for content that follows
  // the clock (a turning spinner); nothing for a still picture, which shows such content at rest.
  virtual std::optional<double> presentationTime() const { return std::nullopt; }
};

}  // namespace platform::ui
