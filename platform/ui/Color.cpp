/*
 * Turns text into colours and colours back into text: fromString checks the fixed names first,
 * then reads hex digits through fromHex, and describe writes each component as a rounded byte
 * through byteOf.
 */
#include "platform/ui/Color.h"

#include "platform/foundation/PercentEncoding.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace platform::ui {
namespace {

using platform::PercentEncoding;

std::optional<Color> fromHex(std::string_view hex) {
  // Six digits give red, green and blue with alpha left at 1; eight give all four; any other
  // length is refused.
  if (hex.size() != 6 && hex.size() != 8) {
    return std::nullopt;
  }
  std::array<double, 4> components{0, 0, 0, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    const auto high = PercentEncoding::hexDigit(hex[2 * i]);
    const auto low = PercentEncoding::hexDigit(hex[2 * i + 1]);
    if (!high || !low) {
      return std::nullopt;
    }
    // Each pair of digits is one byte scaled to [0, 1]: "80" gives 128 / 255, about 0.502.
    components[i] = (*high * 16 + *low) / 255.0;
  }
  return Color{components[0], components[1], components[2], components[3]};
}

int byteOf(double component) {
  // Components outside [0, 1] are clamped, then rounded: 0.5 gives 127.5, which lround takes to
  // 128 (hex 80).
  const double clamped = component < 0 ? 0 : (component > 1 ? 1 : component);
  return static_cast<int>(std::lround(clamped * 255.0));
}

}  // namespace

std::optional<Color> Color::fromString(std::string_view text) {
  static const std::pair<std::string_view, Color> kNamed[] = {
      {"clear", clear()},   {"white", whiteColor()},    {"black", black()},
      {"gray", gray()},     {"lightGray", lightGray()}, {"darkGray", darkGray()},
      {"red", redColor()},  {"green", greenColor()},    {"blue", blueColor()},
      {"orange", orange()}, {"yellow", yellow()},
  };
  for (const auto& [name, color] : kNamed) {
    // Names match exactly and case by case, before any '#' is stripped, so "#red" is read as hex
    // and refused.
    if (text == name) {
      return color;
    }
  }
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
  }
  return fromHex(text);
}

std::string Color::describe() const {
  // Only the exact clear colour prints as "clear"; any other colour with zero alpha prints eight
  // digits.
  if (*this == clear()) {
    return "clear";
  }
  char buffer[16];
  if (byteOf(alpha) == 255) {
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", byteOf(red), byteOf(green), byteOf(blue));
  } else {
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byteOf(red), byteOf(green),
                  byteOf(blue), byteOf(alpha));
  }
  return buffer;
}

}  // namespace platform::ui
