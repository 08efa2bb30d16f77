/*
 * Checks that TextPainter::measure reports, for blocks of Vietnamese text, whether the text is
 * ellipsized or broken inside a word, and how tall it lays out, using one measured line's height
 * as the unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/TextPainter.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::TextAlignment;

// Literals only: a block holds a view of its text.
TextPainter::Text block(const char* text, double width, int lines) {
  // Aggregate order must match the Text type's fields: the text, a null second field, the font,
  // colour, alignment, line limit and a rect that is always 100 points tall.
  return {text,
          nullptr,
          Font::systemFont(14),
          Color::black(),
          TextAlignment::Left,
          lines,
          Rect(0, 0, width, 100)};
}

TEST(TextMeasureTest, SaysWhetherATextShowsWholeAsTheRendererLaysItOut) {
  struct Case {
    const char* what;
    TextPainter::Text block;
    bool ellipsized;
    bool brokenMidWord;
    int lines;
  };
  // With a line limit of 0 the text wraps as far as it needs and is not ellipsized; with a limit,
  // text that needs more lines is ellipsized at that limit, as the last case shows.
  const Case cases[] = {
      {"fits one line", block("Đăng nhập", 200, 1), false, false, 1},
      {"too wide for one line", block("Tên đăng nhập, số điện thoại hoặc email", 120, 1), true,
       false, 1},
      {"wraps at spaces", block("Tên đăng nhập số điện thoại", 90, 0), false, false, 3},
      {"a word wider than the line", block("GD20261201000123456789", 60, 0), false, true, 4},
      {"two lines allowed, three needed", block("một hai ba bốn năm sáu bảy tám", 70, 2), true,
       false, 2},
  };
  // One line's height, from a single glyph in the same font, is the unit every case's height is
  // checked against.
  const double lineHeight = TextPainter::measure(block("Đ", 200, 1)).size.height;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto measured = TextPainter::measure(c.block);
    EXPECT_EQ(measured.ellipsized, c.ellipsized);
    EXPECT_EQ(measured.brokenMidWord, c.brokenMidWord);
    // The height must fall in a half-open window one line wide: for 3 lines and a line height of
    // 17, from 50.5 up to but not including 67.5.
    EXPECT_GE(measured.size.height, lineHeight * c.lines - 0.5);
    EXPECT_LT(measured.size.height, lineHeight * (c.lines + 1) - 0.5);
    EXPECT_LE(measured.size.width, c.block.rect.width() + 0.5);
  }
}

}  // namespace
}  // namespace platform::render
