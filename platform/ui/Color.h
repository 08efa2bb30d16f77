#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// An RGBA colour, components in [0, 1]. Compared exactly: tests check the colours the screens set.
// The named colours whose plain name is taken by a component are spelt with "Color" (whiteColor).
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  static Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
  static Color white(double w, double a = 1.0) { return {w, w, w, a}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color gray() { return white(0.5); }
  static Color lightGray() { return white(2.0 / 3.0); }
  static Color darkGray() { return white(1.0 / 3.0); }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color greenColor() { return {0, 1, 0, 1}; }
  static Color blueColor() { return {0, 0, 1, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }
  // The platform's tint where a screen sets none (a system button's title, a selected segment).
  static Color systemTint() { return rgba(0, 122.0 / 255, 1); }

  // "RRGGBB" or "RRGGBBAA" (a leading '#' is allowed), or one of the names "clear", "white",
  // "black", "gray", "lightGray", "darkGray", "red", "green", "blue", "orange", "yellow".
  // Nothing for any other text.
  static std::optional<Color> fromString(std::string_view text);

  bool operator==(const Color&) const = default;
  // "RRGGBB" for an opaque colour, "RRGGBBAA" otherwise, "clear" for the clear colour.
  std::string describe() const;
};

}  // namespace platform::ui
