#pragma once

#include <optional>
#include <string>

#include "platform/render/CairoHandles.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace platform::render {

// Lays text out with pango (shaping through HarfBuzz, fonts found by fontconfig) and draws it.
class TextPainter {
 public:
  struct Block {
    std::string text;
    // Runs of colour and font over `text`; nothing for plain text.
    std::optional<platform::ui::AttributedString> attributed;
    platform::ui::Font font;
    platform::ui::Color color;
    platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Natural;
    // 0: as many as the text needs; otherwise the last shown line ends with an ellipsis.
    int numberOfLines = 1;
    platform::ui::Rect rect;
    // Centred vertically in the rect (a label, a field), or from its top (a text view).
    bool centredVertically = true;
  };

  static void draw(cairo_t* context, const Block& block);
  // The kit's font names mapped to installed families: the system font is DejaVu Sans; any other
  // name is tried first and falls back to it.
  static FontDescriptionPtr fontDescription(const platform::ui::Font& font);
  // The width the text takes in one line.
  static double width(cairo_t* context, const std::string& text, const platform::ui::Font& font);

  // How a block lays out in its rect, as draw() would lay it out: for checks that a text shows
  // whole.
  struct Measurement {
    platform::ui::Size size;
    // The last shown line ends with an ellipsis.
    bool ellipsized = false;
    // A line ends inside a word that was too long for the width.
    bool brokenMidWord = false;
  };
  static Measurement measure(const Block& block);

 private:
  static LayoutPtr layout(cairo_t* context, const Block& block);
};

}  // namespace platform::render
