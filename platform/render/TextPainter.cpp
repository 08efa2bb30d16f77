#include "platform/render/TextPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <list>
#include <string_view>

#include "platform/foundation/UnicodeText.h"
#include "platform/render/ShapePainter.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Font;

constexpr const char* kFallbackFamily = "DejaVu Sans";
// Pango measures in integers of 1/1024 point: beyond a million points a width overflows them.
constexpr double kLargestTextRect = 1e6;
// The narrowest glyph of the fallback family is wider than this share of the font size, a
// line is taller than it, and a glyph carries at most this many combining marks.
constexpr double kNarrowestGlyph = 0.2;
constexpr double kShortestLine = 0.9;
constexpr std::size_t kCodePointsPerGlyph = 3;
// Texts up to this long are laid out whole: cutting them would save nothing.
constexpr std::size_t kAlwaysWhole = 4096;
// What a one-line measure looks at: no title is wider than a screen long before this.
constexpr std::size_t kMeasuredBytes = 16384;
// The most characters one layout holds, whatever its rect: far more than a phone's screen shows
// at the smallest type, and few enough for pango to lay out within a frame.
constexpr std::size_t kMostShownCodePoints = 32768;
// A character takes at most this many bytes; a byte that is not UTF-8 is one character once made
// valid. So this many bytes per character hold at least as many characters as a layout shows.
constexpr std::size_t kLongestCharacter = 4;
// No line of the fallback family (or a family pango falls back from) is taller than this share of
// the font size.
constexpr double kTallestLine = 2.0;

bool isLeadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// `text` cut before byte `length`, moved back to the start of a character when one starts within
// the bytes a character may take (bytes that are not UTF-8 may hold none).
std::string_view cutAt(std::string_view text, std::size_t length) {
  if (length >= text.size()) {
    return text;
  }
  for (std::size_t back = 0; back < kLongestCharacter && back < length; ++back) {
    if (isLeadByte(text[length - back])) {
      return text.substr(0, length - back);
    }
  }
  return text.substr(0, length);
}

// Pango looks for where a line may end through the whole of a run that has no place to break, on
// every line it makes: a run of thousands of characters costs it seconds. No line holds a run
// longer than `longestRun` characters, so such a run is broken between letters anyway; a
// zero-width space every kBreakEvery characters lets pango break it as it breaks words, each line
// at most that many characters short of its end.
constexpr std::size_t kBreakEvery = 4;
constexpr gunichar kZeroWidthSpace = 0x200B;
constexpr std::string_view kBreakPoint = "\u200B";

// Where a cursor may stand in `run` (`characters` of them), one entry more than characters: only
// between grapheme clusters, so that a break point never parts a letter from its marks, the
// halves of a flag, an emoji from its tags or joined emoji, or the jamo of a Hangul syllable.
// Pango's own rules, with the language a layout gets by default, as it breaks the lines.
std::vector<PangoLogAttr> cursorPositions(std::string_view run, std::size_t characters) {
  std::vector<PangoLogAttr> positions(characters + 1);
  pango_get_log_attrs(run.data(), static_cast<int>(run.size()), -1, pango_language_get_default(),
                      positions.data(), static_cast<int>(positions.size()));
  return positions;
}

// `text` with break points in its runs longer than `longestRun` characters (into `storage` when
// any went in); `breaks` gets the byte offset of `text` before which each went in, ascending.
std::string_view withBreaksInLongRuns(std::string_view text, std::size_t longestRun,
                                      std::string& storage, std::vector<std::size_t>& breaks) {
  std::string out;
  std::size_t copied = 0;
  std::size_t runStart = 0;
  std::size_t runLength = 0;
  const auto endRun = [&](std::size_t end) {
    if (runLength > longestRun) {
      out.append(text.substr(copied, runStart - copied));
      const std::string_view run = text.substr(runStart, end - runStart);
      const std::vector<PangoLogAttr> cursor = cursorPositions(run, runLength);
      std::size_t sinceBreak = 0;
      std::size_t character = 0;
      for (std::size_t at = 0; at < run.size(); ++character) {
        if (sinceBreak >= kBreakEvery && cursor[character].is_cursor_position) {
          out += kBreakPoint;
          breaks.push_back(runStart + at);
          sinceBreak = 0;
        }
        const auto after = static_cast<std::size_t>(g_utf8_next_char(run.data() + at) - run.data());
        out.append(run.substr(at, after - at));
        ++sinceBreak;
        at = after;
      }
      copied = end;
    }
    runLength = 0;
  };
  for (std::size_t at = 0; at < text.size();) {
    const char* here = text.data() + at;
    const std::size_t next = static_cast<std::size_t>(g_utf8_next_char(here) - text.data());
    const gunichar c = g_utf8_get_char(here);
    if (g_unichar_isspace(c) || c == kZeroWidthSpace) {
      endRun(at);
    } else if (runLength++ == 0) {
      runStart = at;
    }
    at = next;
  }
  endRun(text.size());
  if (copied == 0) {
    return text;
  }
  out.append(text.substr(copied));
  storage = std::move(out);
  return storage;
}

// `text` as valid UTF-8: itself when it is, else mended into `storage`.
std::string_view validText(std::string_view text, std::string& storage) {
  if (platform::UnicodeText::isValidUtf8(text)) {
    return text;
  }
  storage = platform::UnicodeText::validUtf8(text);
  return storage;
}

// The font library cannot make glyphs much taller than this many pixels (a render scale of 1e5
// asks for millions), and a glyph taller than twice the largest picture shows as a blot.
constexpr double kLargestGlyphPixels = 8192;

// Whether `font` can be drawn at the context's scale: a finite size whose glyphs the font
// library can make.
bool drawableSize(cairo_t* context, const Font& font) {
  if (!std::isfinite(font.pointSize())) {
    return false;
  }
  double dx = 0;
  double dy = std::clamp(font.pointSize(), 1.0, 1000.0);
  cairo_user_to_device_distance(context, &dx, &dy);
  return std::hypot(dx, dy) <= kLargestGlyphPixels;
}

bool drawableNumbers(cairo_t* context, const platform::ui::Painter::Text& block) {
  const auto& r = block.rect;
  return ShapePainter::isDrawable(r) && r.width() < kLargestTextRect &&
         r.height() < kLargestTextRect && drawableSize(context, block.font);
}

bool containsWord(std::string_view name, std::string_view word) {
  const auto lowered = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
  };
  return lowered(name).find(lowered(word)) != std::string::npos;
}

guint16 channel(double component) {
  return static_cast<guint16>(std::clamp(component, 0.0, 1.0) * 65535.0 + 0.5);
}

// UTF-8 byte offset of every UTF-16 index of `text` (and of its end).
std::vector<std::size_t> byteOffsetsByUtf16Index(const std::string& text) {
  std::vector<std::size_t> offsets;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    offsets.push_back(at);
    if (width == 4) {
      offsets.push_back(at);  // A surrogate pair counts twice in UTF-16.
    }
    at = std::min(at + width, text.size());
  }
  offsets.push_back(text.size());
  return offsets;
}

void addAttribute(PangoAttrList* list, PangoAttribute* attribute, std::size_t start,
                  std::size_t end) {
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

// Where byte `offset` of a text went in what shows of it: moved past the break points that went
// in before it, and no further than the shown text's end (it may be cut).
std::size_t shownOffset(std::size_t offset, const std::vector<std::size_t>& breaks,
                        std::size_t shownSize) {
  const auto before = static_cast<std::size_t>(
      std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
  return std::min(offset + before * kBreakPoint.size(), shownSize);
}

// One colour and one font per stretch of text where both stay the same: the string's own rule
// (later runs win) is applied by asking it index by index. The stretches are placed in `shown`,
// the string as it is laid out.
AttrListPtr attributesOf(const platform::ui::AttributedString& text,
                         const TextPainter::Shown& shown) {
  AttrListPtr list(pango_attr_list_new());
  auto offsets = byteOffsetsByUtf16Index(text.string());
  for (std::size_t& offset : offsets) {
    offset = shownOffset(offset, shown.breaks, shown.text.size());
  }
  const std::size_t length = offsets.size() - 1;
  std::size_t start = 0;
  // What was cut away needs no stretch.
  while (start < length && offsets[start] < shown.text.size()) {
    const auto color = text.foregroundColorAt(start);
    const auto font = text.fontAt(start);
    std::size_t end = start + 1;
    while (end < length && offsets[end] < shown.text.size() &&
           text.foregroundColorAt(end) == color && text.fontAt(end) == font) {
      ++end;
    }
    if (color) {
      addAttribute(list.get(),
                   pango_attr_foreground_new(channel(color->red), channel(color->green),
                                             channel(color->blue)),
                   offsets[start], offsets[end]);
      addAttribute(list.get(), pango_attr_foreground_alpha_new(channel(color->alpha)),
                   offsets[start], offsets[end]);
    }
    if (font) {
      addAttribute(list.get(), pango_attr_font_desc_new(TextPainter::fontDescription(*font).get()),
                   offsets[start], offsets[end]);
    }
    start = end;
  }
  return list;
}

PangoAlignment pangoAlignment(platform::ui::TextAlignment alignment) {
  switch (alignment) {
    case platform::ui::TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case platform::ui::TextAlignment::Right:
      return PANGO_ALIGN_RIGHT;
    default:
      return PANGO_ALIGN_LEFT;
  }
}

// One font map for the process, kept for its whole life: fonts found by fontconfig stay cached
// between pictures. Pango's own default map is per thread and dies unreleased with it.
PangoFontMap* sharedFontMap() {
  static PangoFontMap* const map = pango_cairo_font_map_new();
  return map;
}

LayoutPtr newLayout(cairo_t* context) {
  const std::unique_ptr<PangoContext, GObjectRelease> pangoContext(
      pango_font_map_create_context(sharedFontMap()));
  pango_cairo_update_context(context, pangoContext.get());
  return LayoutPtr(pango_layout_new(pangoContext.get()));
}

}  // namespace

FontDescriptionPtr TextPainter::fontDescription(const Font& font) {
  FontDescriptionPtr description(pango_font_description_new());
  const std::string& name = font.name();
  const bool system = name.rfind(Font::kSystemName, 0) == 0;
  const std::string family = system ? kFallbackFamily : name + "," + kFallbackFamily;
  pango_font_description_set_family(description.get(), family.c_str());
  if (containsWord(name, "bold")) {
    pango_font_description_set_weight(description.get(), PANGO_WEIGHT_BOLD);
  }
  if (containsWord(name, "italic") || containsWord(name, "oblique")) {
    pango_font_description_set_style(description.get(), PANGO_STYLE_ITALIC);
  }
  // In user units, which are points: the context's scale turns them into pixels. A size that
  // is not a number reads as the smallest.
  const double size =
      std::isfinite(font.pointSize()) ? std::clamp(font.pointSize(), 1.0, 1000.0) : 1.0;
  pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
  return description;
}

TextPainter::Budget TextPainter::budget(const Text& block, double visibleHeight) {
  const double size = std::clamp(block.font.pointSize(), 1.0, 1000.0);
  const double height = std::clamp(visibleHeight, 0.0, kLargestTextRect);
  const double width = std::clamp(block.rect.width(), 0.0, kLargestTextRect);
  // One line more than shows, so that the text is known to go on (and is ellipsized).
  const auto byHeight = static_cast<std::size_t>(std::ceil(height / (size * kShortestLine))) + 2;
  const std::size_t lines =
      block.numberOfLines > 0
          ? std::min(static_cast<std::size_t>(block.numberOfLines) + 1, byHeight)
          : byHeight;
  const auto perLine = (static_cast<std::size_t>(std::ceil(width / (size * kNarrowestGlyph))) + 1) *
                       kCodePointsPerGlyph;
  // Both factors are bounded above, so the product cannot overflow before the minimum.
  return {lines, perLine, std::min(lines * perLine, kMostShownCodePoints)};
}

std::size_t TextPainter::shownLength(std::string_view text, const Text& block,
                                     double visibleHeight) {
  if (text.size() <= kAlwaysWhole) {
    return text.size();
  }
  const auto [lines, perLine, codePointBudget] = budget(block, visibleHeight);
  std::size_t codePoints = 0;
  std::size_t lineBreaks = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!isLeadByte(text[at])) {
      continue;
    }
    if (codePoints == codePointBudget || lineBreaks == lines) {
      return at;
    }
    ++codePoints;
    lineBreaks += text[at] == '\n' ? 1 : 0;
  }
  return text.size();
}

TextPainter::Shown TextPainter::shownText(std::string_view text, const Text& block,
                                          double visibleHeight, std::string& storage) {
  // Cut by bytes first, so that mending broken text costs no more than what could show.
  const Budget most = budget(block, visibleHeight);
  Shown shown;
  const std::string_view valid = validText(
      text.size() <= kAlwaysWhole ? text : cutAt(text, most.codePoints * kLongestCharacter),
      storage);
  shown.mended = valid.data() != text.data();
  std::string broken;
  shown.text = withBreaksInLongRuns(valid.substr(0, shownLength(valid, block, visibleHeight)),
                                    most.perLine, broken, shown.breaks);
  if (shown.text.data() == broken.data()) {
    storage = std::move(broken);
    shown.text = storage;
  }
  return shown;
}

LayoutPtr TextPainter::layout(cairo_t* context, const Text& block, const Shown& shown,
                              double visibleHeight) {
  LayoutPtr layout = newLayout(context);
  pango_layout_set_text(layout.get(), shown.text.data(), static_cast<int>(shown.text.size()));
  pango_layout_set_font_description(layout.get(), fontDescription(block.font).get());
  // Text from a server or a player may be broken UTF-8: shown with replacement marks, and the
  // runs (whose offsets no longer hold) are dropped.
  if (block.attributed && !shown.mended) {
    pango_layout_set_attributes(layout.get(), attributesOf(*block.attributed, shown).get());
  }
  const int width = static_cast<int>(std::max(block.rect.width(), 0.0) * PANGO_SCALE);
  pango_layout_set_width(layout.get(), width);
  pango_layout_set_alignment(layout.get(), pangoAlignment(block.alignment));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  if (block.numberOfLines > 0) {
    // A negative height is a number of lines; the last one shown ends with an ellipsis.
    pango_layout_set_height(layout.get(), -block.numberOfLines);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  } else if (!block.clipsToRect && block.rect.height() > 0) {
    // As many lines as the rect holds.
    pango_layout_set_height(layout.get(), static_cast<int>(block.rect.height() * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  } else if (block.clipsToRect && std::isfinite(visibleHeight)) {
    // Pango breaks lines until the text ends: a long text would run to thousands of lines below
    // the edge. Lines stop two of the tallest below what shows; the ellipsis that ends them lies
    // out of sight.
    const double size = std::clamp(block.font.pointSize(), 1.0, 1000.0);
    const double height =
        std::clamp(visibleHeight, 0.0, kLargestTextRect) + 2 * kTallestLine * size;
    pango_layout_set_height(layout.get(), static_cast<int>(height * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  }
  return layout;
}

namespace {

// What a layout depends on besides the context's position.
struct LayoutKey {
  std::string text;
  std::string fontName;
  double fontSize = 0;
  platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Natural;
  int numberOfLines = 0;
  bool clipsToRect = false;
  double width = 0;
  double height = 0;
  double visibleHeight = 0;
  cairo_matrix_t scale{};

  bool operator==(const LayoutKey& other) const {
    return text == other.text && fontName == other.fontName && fontSize == other.fontSize &&
           alignment == other.alignment && numberOfLines == other.numberOfLines &&
           clipsToRect == other.clipsToRect && width == other.width && height == other.height &&
           visibleHeight == other.visibleHeight && scale.xx == other.scale.xx &&
           scale.yy == other.scale.yy && scale.xy == other.scale.xy && scale.yx == other.scale.yx;
  }
};

struct CachedLayout {
  LayoutKey key;
  LayoutPtr layout;
};

// Most recently used first.
std::list<CachedLayout>& layoutCache() {
  static std::list<CachedLayout> cache;
  return cache;
}

}  // namespace

TextPainter::Placed TextPainter::place(cairo_t* context, const Text& block) {
  const std::string_view text =
      block.attributed ? std::string_view(block.attributed->string()) : block.text;
  if (text.empty() || !(block.rect.width() > 0) || !drawableNumbers(context, block)) {
    return {};
  }
  // A long text fills its rect from the top: only the lines down to the picture's edge show.
  const double visibleHeight = std::min(
      std::min(block.rect.maxY(), ShapePainter::visibleRect(context).maxY()) - block.rect.minY(),
      block.rect.height());
  std::string mended;
  const Shown shown = shownText(text, block, visibleHeight, mended);
  PangoLayout* laidOut = nullptr;
  LayoutPtr uncached;
  if (block.attributed) {
    // Runs are rare and short: laid out each time rather than compared.
    uncached = layout(context, block, shown, visibleHeight);
    laidOut = uncached.get();
  } else {
    LayoutKey key{std::string(shown.text),
                  block.font.name(),
                  block.font.pointSize(),
                  block.alignment,
                  block.numberOfLines,
                  block.clipsToRect,
                  block.rect.width(),
                  block.rect.height(),
                  block.clipsToRect ? visibleHeight : 0,
                  {}};
    cairo_get_matrix(context, &key.scale);
    auto& cache = layoutCache();
    auto found = std::find_if(cache.begin(), cache.end(),
                              [&key](const CachedLayout& entry) { return entry.key == key; });
    if (found == cache.end()) {
      LayoutPtr made = layout(context, block, shown, visibleHeight);
      cache.push_front({std::move(key), std::move(made)});
      if (cache.size() > kCachedLayouts) {
        cache.pop_back();
      }
    } else {
      cache.splice(cache.begin(), cache, found);
    }
    laidOut = cache.front().layout.get();
  }
  int height = 0;
  pango_layout_get_size(laidOut, nullptr, &height);
  const double top =
      block.centredVertically
          ? block.rect.minY() + (block.rect.height() - height / double{PANGO_SCALE}) / 2
          : block.rect.minY();
  return {laidOut, std::move(uncached), top};
}

platform::ui::Rect TextPainter::inkArea(cairo_t* context, const Text& block) {
  const Placed placed = place(context, block);
  if (!placed.layout) {
    return {};
  }
  PangoRectangle ink{};
  pango_layout_get_extents(placed.layout, &ink, nullptr);
  const auto points = [](int units) { return units / double{PANGO_SCALE}; };
  // Whole points around the glyphs' ink: antialiasing reaches a little beyond it.
  const double left = std::floor(block.rect.minX() + points(ink.x)) - 1;
  const double top = std::floor(placed.top + points(ink.y)) - 1;
  const double right = std::ceil(block.rect.minX() + points(ink.x + ink.width)) + 1;
  const double bottom = std::ceil(placed.top + points(ink.y + ink.height)) + 1;
  platform::ui::Rect area(left, top, right - left, bottom - top);
  if (block.clipsToRect) {
    const double x0 = std::max(area.minX(), block.rect.minX());
    const double y0 = std::max(area.minY(), block.rect.minY());
    const double x1 = std::min(area.maxX(), block.rect.maxX());
    const double y1 = std::min(area.maxY(), block.rect.maxY());
    area = platform::ui::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
  }
  return area;
}

void TextPainter::draw(cairo_t* context, const Text& block) {
  const Placed placed = place(context, block);
  if (!placed.layout) {
    return;
  }
  PangoLayout* laidOut = placed.layout;
  const double top = placed.top;
  const SavedState saved(context);
  if (block.clipsToRect) {
    cairo_rectangle(context, block.rect.minX(), block.rect.minY(), block.rect.width(),
                    std::max(block.rect.height(), 0.0));
    cairo_clip(context);
  }
  const Color& c = block.color;
  cairo_set_source_rgba(context, c.red, c.green, c.blue, c.alpha);
  cairo_move_to(context, block.rect.minX(), top);
  pango_cairo_show_layout(context, laidOut);
}

double TextPainter::width(cairo_t* context, std::string_view text, const Font& font) {
  if (!drawableSize(context, font)) {
    return 0;
  }
  std::string mended;
  const std::string_view measured = validText(cutAt(text, kMeasuredBytes), mended);
  LayoutPtr layout = newLayout(context);
  pango_layout_set_text(layout.get(), measured.data(), static_cast<int>(measured.size()));
  pango_layout_set_font_description(layout.get(), fontDescription(font).get());
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout.get(), &width, &height);
  return width / double{PANGO_SCALE};
}

TextPainter::Measurement TextPainter::measure(const Text& block) {
  // Measuring draws nothing: a one-pixel surface gives pango the same metrics as a picture.
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const ContextPtr context(cairo_create(surface.get()));
  std::string mended;
  const std::string_view text =
      block.attributed ? std::string_view(block.attributed->string()) : block.text;
  Shown shown;
  shown.text = validText(text, mended);
  shown.mended = shown.text.data() != text.data();
  const auto laidOut = layout(context.get(), block, shown, std::numeric_limits<double>::infinity());
  Measurement measured;
  int width = 0;
  int height = 0;
  pango_layout_get_size(laidOut.get(), &width, &height);
  measured.size = {width / double{PANGO_SCALE}, height / double{PANGO_SCALE}};
  measured.ellipsized = pango_layout_is_ellipsized(laidOut.get());
  // A break the word-wrap could not place at a space falls between two letters.
  const char* laidText = pango_layout_get_text(laidOut.get());
  const auto isLetter = [](gunichar c) { return g_unichar_isalnum(c) != 0; };
  for (GSList* line = pango_layout_get_lines_readonly(laidOut.get()); line && line->next;
       line = line->next) {
    const auto* current = static_cast<PangoLayoutLine*>(line->data);
    const int end = current->start_index + current->length;
    if (current->length <= 0) {
      continue;
    }
    const char* at = laidText + end;
    const gunichar before = g_utf8_get_char(g_utf8_prev_char(at));
    const gunichar after = g_utf8_get_char(at);
    if (isLetter(before) && isLetter(after)) {
      measured.brokenMidWord = true;
    }
  }
  return measured;
}

}  // namespace platform::render
