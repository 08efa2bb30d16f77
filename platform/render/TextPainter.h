#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Font.h"
#include "platform/ui/Painter.h"

namespace platform::render {

// Lays text out with pango (shaping through HarfBuzz, fonts found by fontconfig) and draws it.
//
// Pango lays out the whole of any text it is given, so a long text (a megabyte in a text view)
// would take seconds a frame: text is first cut to what its rect can show, a bounded number of
// characters beyond its visible lines. Layouts are kept between frames while the text, the font,
// the rect and the scale stay the same. Main thread only, as drawing is.
class TextPainter {
 public:
  using Text = platform::ui::Painter::Text;

  static void draw(cairo_t* context, const Text& block);
  // Where draw() would put ink, in user space (the glyphs' extents, a point wider on each side
  // for antialiasing): text may reach beyond its rect (a label shorter than a line).
  static platform::ui::Rect inkArea(cairo_t* context, const Text& block);
  // The kit's font names mapped to installed families: the system font is DejaVu Sans; any other
  // name is tried first and falls back to it.
  static FontDescriptionPtr fontDescription(const platform::ui::Font& font);
  // The width the text takes in one line.
  static double width(cairo_t* context, std::string_view text, const platform::ui::Font& font);

  // How many bytes of `text` (valid UTF-8) the block can show in `visibleHeight` (the part of its
  // rect within the picture): every whole character up to the end of the line after the last
  // visible one, or the characters that many lines hold at the narrowest glyph, whichever comes
  // first, and never more than a layout may hold; never inside a character.
  static std::size_t shownLength(std::string_view text, const Text& block, double visibleHeight);
  // What draw() lays out of a text, and where the text's offsets went in it.
  struct Shown {
    std::string_view text;
    // The byte offsets of the given text before which a break point (a zero-width space) went
    // in, ascending.
    std::vector<std::size_t> breaks;
    // The given text was not UTF-8 and was mended: no offset into it holds in `text`.
    bool mended = false;
  };
  // What draw() lays out of `text` (any bytes): cut to a bound of bytes, made valid UTF-8, cut
  // to shownLength, and given places to break between the grapheme clusters of runs longer than
  // a line (into `storage` when any of that changed it).
  static Shown shownText(std::string_view text, const Text& block, double visibleHeight,
                         std::string& storage);

  // The layouts kept between frames.
  static constexpr std::size_t kCachedLayouts = 64;

  // How a block lays out in its rect, as draw() would lay it out (but a text cut by its rect with
  // every line it needs): for checks that a text shows whole.
  struct Measurement {
    platform::ui::Size size;
    // The last shown line ends with an ellipsis.
    bool ellipsized = false;
    // A line ends inside a word that was too long for the width.
    bool brokenMidWord = false;
  };
  static Measurement measure(const Text& block);

 private:
  // How many lines a block may show in a height, how many characters one line holds at most, and
  // how many characters in all.
  struct Budget {
    std::size_t lines = 0;
    std::size_t perLine = 0;
    std::size_t codePoints = 0;
  };
  static Budget budget(const Text& block, double visibleHeight);
  // `shown.text` is valid UTF-8. A text cut by its rect stops a little below `visibleHeight`;
  // with an infinite one it lays out every line.
  static LayoutPtr layout(cairo_t* context, const Text& block, const Shown& shown,
                          double visibleHeight);
  // The layout draw() shows (kept, or `uncached` for attributed text) and its top in user space.
  struct Placed {
    PangoLayout* layout = nullptr;
    LayoutPtr uncached;
    double top = 0;
  };
  static Placed place(cairo_t* context, const Text& block);
};

}  // namespace platform::render
