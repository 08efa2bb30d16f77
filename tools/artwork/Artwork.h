#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

namespace orvek::artwork {

// A colour with straight alpha, each channel 0 to 1.
struct Paint {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  // "RRGGBB", as the storyboard writes colours.
  static Paint hex(std::string_view rrggbb, double alpha = 1);
  void use(cairo_t* context) const;
};

// The marks our pictures are made of, drawn with cairo in points into a box. The kit's bundle
// images and the reference server's pictures share them, so a coin or a player's mark looks the
// same wherever the player meets it.
class Artwork {
 public:
  // The kit's own colours.
  static const Paint kNavy;
  static const Paint kGold;
  static const Paint kGreen;
  static const Paint kRed;
  static const Paint kBrown;
  static const Paint kWhite;
  static const Paint kGrey;

  // Draws with `draw` on a transparent picture of `width` x `height` points at `scale` pixels per
  // point, and gives the PNG file's bytes; empty when cairo fails.
  static std::string png(double width, double height, double scale,
                         const std::function<void(cairo_t*)>& draw);

  static void roundedRect(cairo_t* context, double x, double y, double width, double height,
                          double radius);

  // A coin of radius `radius` at (cx, cy): a rim, a face and a stamped star.
  static void coin(cairo_t* context, double cx, double cy, double radius);
  // Head and shoulders of a player, filling the square at (x, y) of side `side`.
  static void player(cairo_t* context, double x, double y, double side, const Paint& paint);
  // A mobile phone, upright in the square at (x, y).
  static void phone(cairo_t* context, double x, double y, double side, const Paint& paint);
  // A letter in its envelope, in the square at (x, y).
  static void envelope(cairo_t* context, double x, double y, double side, const Paint& paint);
  // A warning triangle with its exclamation mark, in the square at (x, y).
  static void warning(cairo_t* context, double x, double y, double side);
  // A tick, in the square at (x, y).
  static void tick(cairo_t* context, double x, double y, double side, const Paint& paint);
  // A question mark in a ring, in the square at (x, y): the help mark.
  static void help(cairo_t* context, double x, double y, double side, const Paint& paint);
  // The reference game's mark: a gamepad on a tile, in the square at (x, y).
  static void gameMark(cairo_t* context, double x, double y, double side);

  // The decimal digits of `number` centred on (cx, cy), `height` points high, drawn as strokes
  // rather than with a font: no font lookup, which keeps a server free of the font caches.
  static void digits(cairo_t* context, std::string_view number, double cx, double cy, double height,
                     const Paint& paint);
};

}  // namespace orvek::artwork
