/*
 * Plain value types for points, sizes, rects and insets, all in doubles with defaulted equality.
 * Rect keeps an origin and a size and works out its edges, middle and centre from them. The free
 * functions treat a rect with a side that is zero, negative or NaN as empty.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace platform::ui {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  Point center() const { return {midX(), midY()}; }
  bool contains(Point p) const {
    // The test is half-open, so Rect(0, 0, 10, 10) holds (0, 0) but not (10, 5). A rect with a
    // negative side holds no point.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  bool operator==(const Rect&) const = default;
};

// No width or height (or one that is not a number).
inline bool isEmpty(const Rect& rect) {
  // The comparisons are negated so that NaN counts as empty, since NaN > 0 is false.
  return !(rect.width() > 0) || !(rect.height() > 0);
}

// The smallest rect holding both; an empty rect (no width or height) adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
  // When both are empty, `a` comes back unchanged, empty as it is.
  if (isEmpty(b)) {
    return a;
  }
  if (isEmpty(a)) {
    return b;
  }
  const double x0 = std::min(a.minX(), b.minX());
  const double y0 = std::min(a.minY(), b.minY());
  // Example: Rect(0, 0, 10, 10) with Rect(5, 5, 10, 10) gives x0 = 0, y0 = 0 and max edges of 15,
  // so the result is Rect(0, 0, 15, 15).
  return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

}  // namespace platform::ui
