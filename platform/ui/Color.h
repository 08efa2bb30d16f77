#pragma once

#include <string>

namespace platform::ui {

// An RGBA colour, components in [0, 1]. Compared exactly: tests check the colours the screens set.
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
  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color orange() { return {1, 0.5, 0, 1}; }
  static Color yellow() { return {1, 1, 0, 1}; }

  bool operator==(const Color&) const = default;
  std::string describe() const;
};

}  // namespace platform::ui
