#include "platform/render/TextPainter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Font;

constexpr const char* kFallbackFamily = "DejaVu Sans";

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

// One colour and one font per stretch of text where both stay the same: the string's own rule
// (later runs win) is applied by asking it index by index.
AttrListPtr attributesOf(const platform::ui::AttributedString& text) {
  AttrListPtr list(pango_attr_list_new());
  const auto offsets = byteOffsetsByUtf16Index(text.string());
  const std::size_t length = offsets.size() - 1;
  std::size_t start = 0;
  while (start < length) {
    const auto color = text.foregroundColorAt(start);
    const auto font = text.fontAt(start);
    std::size_t end = start + 1;
    while (end < length && text.foregroundColorAt(end) == color && text.fontAt(end) == font) {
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
  // In user units, which are points: the context's scale turns them into pixels.
  const double size = std::clamp(font.pointSize(), 1.0, 1000.0);
  pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
  return description;
}

LayoutPtr TextPainter::layout(cairo_t* context, const Block& block) {
  LayoutPtr layout = newLayout(context);
  const std::string& text = block.attributed ? block.attributed->string() : block.text;
  // Text from a server or a player may be broken UTF-8: shown with replacement marks, and the
  // runs (whose offsets no longer hold) are dropped.
  const bool valid = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
  if (valid) {
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  } else {
    const std::unique_ptr<gchar, decltype(&g_free)> repaired(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    pango_layout_set_text(layout.get(), repaired.get(), -1);
  }
  pango_layout_set_font_description(layout.get(), fontDescription(block.font).get());
  if (block.attributed && valid) {
    pango_layout_set_attributes(layout.get(), attributesOf(*block.attributed).get());
  }
  const int width = static_cast<int>(std::max(block.rect.width(), 0.0) * PANGO_SCALE);
  pango_layout_set_width(layout.get(), width);
  pango_layout_set_alignment(layout.get(), pangoAlignment(block.alignment));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  if (block.numberOfLines > 0) {
    // A negative height is a number of lines; the last one shown ends with an ellipsis.
    pango_layout_set_height(layout.get(), -block.numberOfLines);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  }
  return layout;
}

void TextPainter::draw(cairo_t* context, const Block& block) {
  const std::string& text = block.attributed ? block.attributed->string() : block.text;
  if (text.empty() || block.rect.width() <= 0) {
    return;
  }
  const auto laidOut = layout(context, block);
  int height = 0;
  pango_layout_get_size(laidOut.get(), nullptr, &height);
  const double top =
      block.centredVertically
          ? block.rect.minY() + (block.rect.height() - height / double{PANGO_SCALE}) / 2
          : block.rect.minY();
  const SavedState saved(context);
  const Color& c = block.color;
  cairo_set_source_rgba(context, c.red, c.green, c.blue, c.alpha);
  cairo_move_to(context, block.rect.minX(), top);
  pango_cairo_show_layout(context, laidOut.get());
}

double TextPainter::width(cairo_t* context, const std::string& text, const Font& font) {
  LayoutPtr layout = newLayout(context);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_font_description(layout.get(), fontDescription(font).get());
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout.get(), &width, &height);
  return width / double{PANGO_SCALE};
}

TextPainter::Measurement TextPainter::measure(const Block& block) {
  // Measuring draws nothing: a one-pixel surface gives pango the same metrics as a picture.
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const ContextPtr context(cairo_create(surface.get()));
  const auto laidOut = layout(context.get(), block);
  Measurement measured;
  int width = 0;
  int height = 0;
  pango_layout_get_size(laidOut.get(), &width, &height);
  measured.size = {width / double{PANGO_SCALE}, height / double{PANGO_SCALE}};
  measured.ellipsized = pango_layout_is_ellipsized(laidOut.get());
  // A break the word-wrap could not place at a space falls between two letters.
  const char* text = pango_layout_get_text(laidOut.get());
  const auto isLetter = [](gunichar c) { return g_unichar_isalnum(c) != 0; };
  for (GSList* line = pango_layout_get_lines_readonly(laidOut.get()); line && line->next;
       line = line->next) {
    const auto* current = static_cast<PangoLayoutLine*>(line->data);
    const int end = current->start_index + current->length;
    if (current->length <= 0) {
      continue;
    }
    const char* at = text + end;
    const gunichar before = g_utf8_get_char(g_utf8_prev_char(at));
    const gunichar after = g_utf8_get_char(at);
    if (isLetter(before) && isLetter(after)) {
      measured.brokenMidWord = true;
    }
  }
  return measured;
}

}  // namespace platform::render
