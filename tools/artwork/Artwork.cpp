/*
 * Implements the drawing marks on cairo contexts and the PNG encoder they are drawn through. png
 * makes a transparent ARGB surface sized in pixels and scales it so callbacks work in points. It
 * then runs the callback and streams the encoded file into a string. The marks only add paths and
 * paint inside the given box, and all but roundedRect begin with a Saved built on the context
 * before changing source, line width, caps or joins. digits draws numbers as stroked seven-segment
 * shapes instead of text.
 */
#include "tools/artwork/Artwork.h"

#include "platform/render/CairoHandles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace orvek::artwork {
namespace {

constexpr double kPi = std::numbers::pi;

using platform::render::ContextPtr;
using platform::render::PatternPtr;
using platform::render::SurfacePtr;

// Reads two hex digits starting at `at` with base-16 stoi and maps 0..255 onto 0..1, so "FF" gives
// 1.0 and "80" gives 128 / 255, about 0.502. Non-hex text makes stoi throw.
double channel(std::string_view rrggbb, std::size_t at) {
  return std::stoi(std::string(rrggbb.substr(at, 2)), nullptr, 16) / 255.0;
}

// This is the write callback for cairo's PNG stream, and each chunk is appended to the string
// passed as `closure`. It always reports success, so only cairo itself can fail the write.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using Saved = platform::render::SavedState;

}  // namespace

Paint Paint::hex(std::string_view rrggbb, double alpha) {
  return {channel(rrggbb, 0), channel(rrggbb, 2), channel(rrggbb, 4), alpha};
}

void Paint::use(cairo_t* context) const {
  cairo_set_source_rgba(context, red, green, blue, alpha);
}

const Paint Artwork::kNavy = Paint::hex("1E2230");
const Paint Artwork::kGold = Paint::hex("F5B335");
const Paint Artwork::kGreen = Paint::hex("07762C");
const Paint Artwork::kRed = Paint::hex("E53935");
const Paint Artwork::kBrown = Paint::hex("8D5B3F");
const Paint Artwork::kWhite = Paint::hex("FFFFFF");
const Paint Artwork::kGrey = Paint::hex("9E9E9E");

std::string Artwork::png(double width, double height, double scale,
                         const std::function<void(cairo_t*)>& draw) {
  // Pixel size is rounded from points times scale: 44 x 40.5 points at scale 2 give 88 x 81
  // pixels.
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                static_cast<int>(std::lround(width * scale)),
                                                static_cast<int>(std::lround(height * scale))));
  ContextPtr context(cairo_create(surface.get()));
  // Scaling before the callback lets every mark work in points whatever the density.
  cairo_scale(context.get(), scale, scale);
  draw(context.get());
  // Finishes pending drawing on the surface before its pixels are encoded.
  cairo_surface_flush(surface.get());
  std::string bytes;
  // cairo keeps the first error on the context, so one check here covers every call the callback
  // made.
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png_stream(surface.get(), append, &bytes) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  return bytes;
}

void Artwork::roundedRect(cairo_t* context, double x, double y, double width, double height,
                          double radius) {
  // Clamped to half the shorter side so opposite corners cannot overlap: radius 8 in a 50 x 10 box
  // becomes 5, which makes a pill.
  radius = std::min({radius, width / 2, height / 2});
  // A new sub-path keeps the first arc from being joined by a line from any current point. Corners
  // are added top right, bottom right, bottom left, then top left, and only the path is built, so
  // the caller must fill or stroke it.
  cairo_new_sub_path(context);
  cairo_arc(context, x + width - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(context, x + width - radius, y + height - radius, radius, 0, kPi / 2);
  cairo_arc(context, x + radius, y + height - radius, radius, kPi / 2, kPi);
  cairo_arc(context, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(context);
}

void Artwork::coin(cairo_t* context, double cx, double cy, double radius) {
  const Saved saved(context);
  // The gradient runs from a small circle a third of the radius up and left of centre out to the
  // rim, so the light spot sits at the upper left and the face shades to gold at the edge.
  PatternPtr face(
      cairo_pattern_create_radial(cx - radius / 3, cy - radius / 3, radius / 8, cx, cy, radius));
  cairo_pattern_add_color_stop_rgb(face.get(), 0, 1.0, 0.93, 0.6);
  cairo_pattern_add_color_stop_rgb(face.get(), 1, kGold.red, kGold.green, kGold.blue);
  cairo_arc(context, cx, cy, radius, 0, 2 * kPi);
  cairo_set_source(context, face.get());
  // Keeps the outline so the rim stroke below follows the same circle.
  cairo_fill_preserve(context);
  cairo_set_source_rgb(context, 0.72, 0.5, 0.1);
  cairo_set_line_width(context, radius * 0.12);
  cairo_stroke(context);
  // The stroke above cleared the path, so this inner ring at 72% of the radius starts fresh in the
  // same rim colour.
  cairo_arc(context, cx, cy, radius * 0.72, 0, 2 * kPi);
  cairo_set_line_width(context, radius * 0.06);
  cairo_stroke(context);
  // A five-pointed star stamped in the middle.
  for (int point = 0; point < 10; ++point) {
    // There are ten vertices, 36° apart starting from straight up, alternating between half the
    // radius and 0.22 of it. Point 0 is at (cx, cy - 0.5 radius), and point 1 lies at 36° on the
    // inner circle.
    const double angle = -kPi / 2 + point * kPi / 5;
    const double reach = point % 2 == 0 ? radius * 0.5 : radius * 0.22;
    const double px = cx + reach * std::cos(angle);
    const double py = cy + reach * std::sin(angle);
    point == 0 ? cairo_move_to(context, px, py) : cairo_line_to(context, px, py);
  }
  cairo_close_path(context);
  cairo_fill(context);
}

void Artwork::player(cairo_t* context, double x, double y, double side, const Paint& paint) {
  const Saved saved(context);
  paint.use(context);
  cairo_arc(context, x + side / 2, y + side * 0.32, side * 0.2, 0, 2 * kPi);
  cairo_fill(context);
  // Shoulders: the top half of an ellipse.
  cairo_save(context);
  // The arc is drawn around a unit circle scaled by side * 0.38. cairo stores path points in
  // device space, so restoring the matrix afterwards keeps the shape while dropping the scale
  // before the fill.
  cairo_translate(context, x + side / 2, y + side * 0.95);
  cairo_scale(context, side * 0.38, side * 0.38);
  // Going from pi to 2 pi passes through 3 pi / 2, which is the top in cairo's y-down space.
  cairo_arc(context, 0, 0, 1, kPi, 2 * kPi);
  cairo_restore(context);
  // Closing joins the arc's ends along its diameter, which forms the flat base of the shoulders.
  cairo_close_path(context);
  cairo_fill(context);
}

void Artwork::phone(cairo_t* context, double x, double y, double side, const Paint& paint) {
  const Saved saved(context);
  paint.use(context);
  const double width = side * 0.5;
  // The body is half the square wide and centred across it.
  const double left = x + (side - width) / 2;
  roundedRect(context, left, y + side * 0.06, width, side * 0.88, side * 0.1);
  // The screen is cut out of the body, the button below it.
  roundedRect(context, left + side * 0.06, y + side * 0.17, width - side * 0.12, side * 0.56,
              side * 0.02);
  cairo_arc(context, x + side / 2, y + side * 0.83, side * 0.05, 0, 2 * kPi);
  // Even-odd filling turns the screen and the button, each lying inside the body, into holes
  // rather than filling over them.
  cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(context);
}

void Artwork::envelope(cairo_t* context, double x, double y, double side, const Paint& paint) {
  const Saved saved(context);
  paint.use(context);
  const double top = y + side * 0.2;
  const double height = side * 0.6;
  const double line = side * 0.08;
  roundedRect(context, x + side * 0.06, top, side * 0.88, height, side * 0.06);
  cairo_set_line_width(context, line);
  cairo_stroke(context);
  // The flap: a V from the top corners to the middle.
  cairo_move_to(context, x + side * 0.1, top + line);
  cairo_line_to(context, x + side / 2, top + height * 0.58);
  cairo_line_to(context, x + side * 0.9, top + line);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(context);
}

void Artwork::warning(cairo_t* context, double x, double y, double side) {
  const Saved saved(context);
  cairo_move_to(context, x + side / 2, y + side * 0.08);
  cairo_line_to(context, x + side * 0.96, y + side * 0.9);
  cairo_line_to(context, x + side * 0.04, y + side * 0.9);
  cairo_close_path(context);
  // Round joins, with the stroke laid over the fill, soften the triangle's corners; its colour is
  // fixed rather than taken from a Paint argument.
  cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(context, side * 0.08);
  Paint::hex("F5A623").use(context);
  cairo_fill_preserve(context);
  cairo_stroke(context);
  // The exclamation mark is a round-capped bar with a dot below it, in white over the triangle.
  kWhite.use(context);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(context, side * 0.11);
  cairo_move_to(context, x + side / 2, y + side * 0.36);
  cairo_line_to(context, x + side / 2, y + side * 0.6);
  cairo_stroke(context);
  cairo_arc(context, x + side / 2, y + side * 0.76, side * 0.06, 0, 2 * kPi);
  cairo_fill(context);
}

void Artwork::tick(cairo_t* context, double x, double y, double side, const Paint& paint) {
  const Saved saved(context);
  paint.use(context);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(context, side * 0.12);
  // Three points go down to the elbow, then up to the right, joined and capped round.
  cairo_move_to(context, x + side * 0.24, y + side * 0.52);
  cairo_line_to(context, x + side * 0.42, y + side * 0.7);
  cairo_line_to(context, x + side * 0.76, y + side * 0.3);
  cairo_stroke(context);
}

void Artwork::help(cairo_t* context, double x, double y, double side, const Paint& paint) {
  const Saved saved(context);
  paint.use(context);
  cairo_set_line_width(context, side * 0.08);
  cairo_arc(context, x + side / 2, y + side / 2, side * 0.42, 0, 2 * kPi);
  cairo_stroke(context);
  // The question mark: a hook over a dot.
  cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(context, side * 0.1);
  // The end angle pi / 2 is below the start pi, so cairo adds 2 pi. The hook therefore runs from
  // the left, over the top, to the bottom of its circle at y + side * 0.51, and from there the
  // line drops to 0.6.
  cairo_arc(context, x + side / 2, y + side * 0.38, side * 0.13, kPi, kPi / 2);
  cairo_line_to(context, x + side / 2, y + side * 0.6);
  cairo_stroke(context);
  cairo_arc(context, x + side / 2, y + side * 0.74, side * 0.06, 0, 2 * kPi);
  cairo_fill(context);
}

void Artwork::gameMark(cairo_t* context, double x, double y, double side) {
  const Saved saved(context);
  // A top-to-bottom gradient across the tile.
  PatternPtr tile(cairo_pattern_create_linear(x, y, x, y + side));
  cairo_pattern_add_color_stop_rgb(tile.get(), 0, 0.2, 0.55, 0.95);
  cairo_pattern_add_color_stop_rgb(tile.get(), 1, 0.35, 0.2, 0.75);
  roundedRect(context, x, y, side, side, side * 0.22);
  cairo_set_source(context, tile.get());
  cairo_fill(context);
  // The pad's body: a wide rounded bar with two grips.
  kWhite.use(context);
  roundedRect(context, x + side * 0.14, y + side * 0.34, side * 0.72, side * 0.34, side * 0.17);
  cairo_fill(context);
  // Both grips go into one path and are filled together.
  cairo_arc(context, x + side * 0.3, y + side * 0.64, side * 0.12, 0, 2 * kPi);
  cairo_arc(context, x + side * 0.7, y + side * 0.64, side * 0.12, 0, 2 * kPi);
  cairo_fill(context);
  // A cross on the left, two buttons on the right.
  Paint{0.25, 0.35, 0.85}.use(context);
  const double cx = x + side * 0.32;
  const double cy = y + side * 0.5;
  // Two overlapping bars, 0.18 by 0.06 of the side, cross at (cx, cy), and cairo's default winding
  // fill paints the overlap once.
  cairo_rectangle(context, cx - side * 0.09, cy - side * 0.03, side * 0.18, side * 0.06);
  cairo_rectangle(context, cx - side * 0.03, cy - side * 0.09, side * 0.06, side * 0.18);
  cairo_fill(context);
  kRed.use(context);
  cairo_arc(context, x + side * 0.64, y + side * 0.53, side * 0.045, 0, 2 * kPi);
  cairo_fill(context);
  kGold.use(context);
  cairo_arc(context, x + side * 0.73, y + side * 0.45, side * 0.045, 0, 2 * kPi);
  cairo_fill(context);
}

void Artwork::digits(cairo_t* context, std::string_view number, double cx, double cy, double height,
                     const Paint& paint) {
  // Segments of each digit: top, top right, bottom right, bottom, bottom left, top left, middle.
  static constexpr const char* kSegments[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  // Each digit is half as wide as it is high, and the next one starts 1.45 widths on.
  const double width = height * 0.5;
  const double advance = width * 1.45;
  const double line = height * 0.14;
  // Centres the run from the first digit's left edge to the last one's right edge, whose width is
  // advance * n less one gap. For "100" at height 14, a width of 7 and an advance of 10.15 give
  // 27.3 points, so left is cx - 13.65.
  const double left = cx - (advance * static_cast<double>(number.size()) - (advance - width)) / 2;
  const double top = cy - height / 2;
  const Saved saved(context);
  paint.use(context);
  cairo_set_line_width(context, line);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < number.size(); ++i) {
    // A non-digit leaves a blank slot, since i still counts it.
    if (number[i] < '0' || number[i] > '9') {
      continue;
    }
    const double x0 = left + advance * static_cast<double>(i);
    const double x1 = x0 + width;
    const double y0 = top;
    const double y1 = top + height / 2;
    const double y2 = top + height;
    const struct {
      char name;
      double fromX, fromY, toX, toY;
    } segments[] = {{'a', x0, y0, x1, y0}, {'b', x1, y0, x1, y1}, {'c', x1, y1, x1, y2},
                    {'d', x0, y2, x1, y2}, {'e', x0, y1, x0, y2}, {'f', x0, y0, x0, y1},
                    {'g', x0, y1, x1, y1}};
    // The check above keeps this index within 0 to 9; '1', for example, lights b and c, the right
    // side from top to bottom.
    const std::string_view lit = kSegments[number[i] - '0'];
    for (const auto& segment : segments) {
      if (lit.find(segment.name) != std::string_view::npos) {
        cairo_move_to(context, segment.fromX, segment.fromY);
        cairo_line_to(context, segment.toX, segment.toY);
      }
    }
  }
  // Every segment of every digit joins one path, which is stroked once with the shared round caps
  // and joins.
  cairo_stroke(context);
}

}  // namespace orvek::artwork
