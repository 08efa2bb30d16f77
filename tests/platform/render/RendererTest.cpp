/*
 * Tests Renderer by building small view trees, drawing them whole and checking the bitmap. Most
 * tests put a tree on a 40 x 40 point canvas and compare chosen pixels with expected colours, each
 * channel within a tolerance. Text tests render at scale 2 on white and count pixels by colour
 * class, because glyph shapes vary while their colour and place do not. The ImageFolder fixture
 * gives image tests a per-process temporary folder for PNG files, removed after each test. The
 * remaining tests cover how far a blur reaches, how a blur view fades, scale and bad sizes, and
 * PNG round trips.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Pixels.h"
#include "platform/render/PngFile.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::render {
namespace {

namespace fs = std::filesystem;
using platform::ui::Bitmap;
using platform::ui::Color;
using platform::ui::Pixel;
using platform::ui::Rect;
using platform::ui::View;

// Every test tree is built from this: a View at `frame` whose background is set from `color` as
// given, an empty optional included.
std::shared_ptr<View> box(Rect frame, std::optional<Color> color = {}) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(color);
  return view;
}

// A 40 x 40 point canvas holding `child`.
std::shared_ptr<View> canvas(const std::shared_ptr<View>& child,
                             std::optional<Color> background = {}) {
  // The root sits at the origin, so the child's frame is also its place in the bitmap, which is 40
  // x 40 pixels at scale 1.
  auto root = box(Rect(0, 0, 40, 40), background);
  root->addSubview(child);
  return root;
}

// Every one of the four channels must be within `tolerance`, inclusive; a tolerance of 0 asks for
// an exact match. For example, (127, 128, 255, 255) is near (128, 128, 255, 255) at tolerance 1.
bool near(Pixel a, Pixel b, int tolerance) {
  const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) &&
         close(a.alpha, b.alpha);
}

// Formats a pixel as "(r, g, b, a)" for failure messages.
std::string text(Pixel p) {
  return "(" + std::to_string(p.red) + ", " + std::to_string(p.green) + ", " +
         std::to_string(p.blue) + ", " + std::to_string(p.alpha) + ")";
}

// A pixel position in the bitmap, the colour expected there and the allowed difference per
// channel, which defaults to 0 (exact).
struct Probe {
  int x;
  int y;
  Pixel expected;
  int tolerance = 0;
};

// `build` makes a fresh tree on each call, so no case shares views with another.
struct TreeCase {
  const char* name;
  std::function<std::shared_ptr<View>()> build;
  std::vector<Probe> probes;
};

TEST(RendererTest, DrawsEachTreeWithTheColoursExpectedAtItsPoints) {
  const std::vector<TreeCase> cases = {
      {"a background fills the frame, nothing around it",
       [] { return canvas(box(Rect(10, 10, 20, 20), Color::redColor())); },
       {{15, 15, kRed}, {29, 29, kRed}, {5, 5, kClear}, {30, 30, kClear}}},
      {"a hidden view and its subviews are not drawn",
       [] {
         auto hidden = box(Rect(0, 0, 40, 40), Color::redColor());
         hidden->addSubview(box(Rect(0, 0, 10, 10), Color::blueColor()));
         hidden->setHidden(true);
         return canvas(hidden, Color::whiteColor());
       },
       {{5, 5, kWhite}, {20, 20, kWhite}}},
      {"alpha fades a view and its subviews together",
       [] {
         auto faded = box(Rect(0, 0, 40, 40), Color::redColor());
         faded->addSubview(box(Rect(0, 0, 20, 40), Color::blueColor()));
         // Alpha applies to the group: at (5, 5), blue at half over white gives (128, 128, 255);
         // at (30, 5), red at half gives (255, 128, 128).
         faded->setAlpha(0.5);
         return canvas(faded, Color::whiteColor());
       },
       {{5, 5, {128, 128, 255, 255}, 1}, {30, 5, {255, 128, 128, 255}, 1}}},
      {"an alpha below a hundredth hides the view",
       [] {
         auto faded = box(Rect(0, 0, 40, 40), Color::redColor());
         // The probe has tolerance 0, so even a faint trace of red over the white fails it.
         faded->setAlpha(0.005);
         return canvas(faded, Color::whiteColor());
       },
       {{20, 20, kWhite}}},
      {"a translucent background blends over what lies below",
       [] {
         // A quarter of blue over red: red becomes 0.75 * 255 = 191 and blue 0.25 * 255 = 64,
         // after rounding.
         return canvas(box(Rect(0, 0, 40, 40), Color::rgba(0, 0, 1, 0.25)), Color::redColor());
       },
       {{20, 20, {191, 0, 64, 255}, 1}}},
      {"the layer's corner radius rounds the background",
       [] {
         auto round = box(Rect(0, 0, 40, 40), Color::redColor());
         // A radius of half the side makes a circle. The corner pixels (1, 1) and (38, 38) fall
         // outside it, while (20, 1) at the top middle falls inside.
         round->layer().cornerRadius = 20;
         return canvas(round);
       },
       {{1, 1, kClear}, {38, 38, kClear}, {20, 20, kRed}, {20, 1, kRed}}},
      {"the layer's background colour wins over the view's",
       [] {
         auto view = box(Rect(0, 0, 40, 40), Color::redColor());
         view->layer().backgroundColor = Color::greenColor();
         return canvas(view);
       },
       {{20, 20, kGreen}}},
      {"a border lies inside the edge, over the subviews",
       [] {
         auto bordered = box(Rect(0, 0, 40, 40), Color::redColor());
         bordered->addSubview(box(Rect(0, 0, 40, 40), Color::blueColor()));
         // The border covers columns 0 to 3, so (3, 20) is green even though the blue subview
         // fills the frame. Column 5 is past the border and shows the subview.
         bordered->layer().borderWidth = 4;
         bordered->layer().borderColor = Color::greenColor();
         return canvas(bordered);
       },
       {{0, 20, kGreen}, {3, 20, kGreen}, {39, 39, kGreen}, {5, 20, kBlue}, {20, 20, kBlue}}},
      {"a gradient runs from its start point to its end point",
       [] {
         auto view = box(Rect(0, 0, 40, 40));
         platform::ui::Layer::Sublayer gradient;
         gradient.frame = Rect(0, 0, 40, 40);
         gradient.gradientColors = {Color::redColor(), Color::blueColor()};
         // Start and end points are in unit coordinates, across the middle from left to right.
         // Each pixel is sampled at its centre: x = 0 is 0.5 / 40 of the way, giving about 252 red
         // and 3 blue, and x = 20 is just past halfway.
         gradient.startPoint = {0, 0.5};
         gradient.endPoint = {1, 0.5};
         view->layer().sublayers.push_back(gradient);
         return canvas(view);
       },
       {{0, 20, {252, 0, 3, 255}, 4},
        {39, 5, {3, 0, 252, 255}, 4},
        {20, 30, {125, 0, 130, 255}, 5}}},
      {"sub-layers lie below the subviews",
       [] {
         auto view = box(Rect(0, 0, 40, 40));
         platform::ui::Layer::Sublayer line;
         line.frame = Rect(0, 0, 40, 40);
         line.backgroundColor = Color::redColor();
         view->layer().sublayers.push_back(line);
         // The blue subview covers the left half, and the red sub-layer shows only on the right.
         view->addSubview(box(Rect(0, 0, 20, 40), Color::blueColor()));
         return canvas(view);
       },
       {{10, 20, kBlue}, {30, 20, kRed}}},
      {"clipping cuts subviews at the bounds, and only when asked",
       [] {
         auto root = box(Rect(0, 0, 40, 40));
         auto clipping = box(Rect(0, 0, 20, 20));
         clipping->setClipsToBounds(true);
         // The red child reaches canvas (40, 40), but the clipping parent ends at 20. So (25, 15)
         // stays clear, while the blue child of `open` still shows at (35, 35).
         clipping->addSubview(box(Rect(10, 10, 30, 30), Color::redColor()));
         auto open = box(Rect(0, 20, 20, 20));
         open->addSubview(box(Rect(10, 10, 30, 30), Color::blueColor()));
         root->addSubview(clipping);
         root->addSubview(open);
         return root;
       },
       {{15, 15, kRed}, {25, 15, kClear}, {15, 35, kBlue}, {35, 35, kBlue}}},
      {"a scrolled view shows its subviews moved by its bounds' origin",
       [] {
         auto scrolled = box(Rect(0, 0, 40, 40));
         scrolled->addSubview(box(Rect(20, 20, 10, 10), Color::redColor()));
         // A bounds origin of (10, 10) moves subviews up and left by 10. The red box at (20, 20)
         // therefore lands on canvas (10, 10) to (20, 20): (15, 15) is red and (25, 25) is clear.
         scrolled->setBounds(Rect(10, 10, 40, 40));
         return canvas(scrolled);
       },
       {{15, 15, kRed}, {25, 25, kClear}}},
      {"later subviews cover earlier ones",
       [] {
         auto root = box(Rect(0, 0, 40, 40));
         root->addSubview(box(Rect(0, 0, 40, 40), Color::redColor()));
         root->addSubview(box(Rect(0, 0, 40, 20), Color::blueColor()));
         return root;
       },
       {{20, 10, kBlue}, {20, 30, kRed}}},
      {"a blur view at alpha 0 leaves what lies below untouched",
       [] {
         auto blur = std::make_shared<platform::ui::VisualEffectView>(
             platform::ui::BlurEffectStyle::Dark, Rect(0, 0, 40, 40));
         blur->contentView()->setBackgroundColor(Color::blueColor());
         // With alpha 0 the edge between red and white stays sharp, at exactly column 19/20, so
         // nothing was blurred.
         blur->setAlpha(0);
         auto root = canvas(box(Rect(0, 0, 20, 40), Color::redColor()), Color::whiteColor());
         root->addSubview(blur);
         return root;
       },
       {{19, 20, kRed}, {20, 20, kWhite}}},
      {"a blur view blurs what lies below under its style's tint",
       [] {
         auto blur = std::make_shared<platform::ui::VisualEffectView>(
             platform::ui::BlurEffectStyle::Dark, Rect(0, 0, 40, 40));
         auto root = box(Rect(0, 0, 40, 40), Color::whiteColor());
         root->addSubview(box(Rect(0, 0, 20, 40), Color::blueColor()));
         root->addSubview(blur);
         return root;
       },
       // White under a dark tint (0.11 grey at 0.73): 0.27 * 255 + 0.73 * 28 = 89. The edge
       // between blue and white is smeared: both sides hold some of the other.
       {{39, 20, {89, 89, 89, 255}, 3},
        {0, 20, {20, 20, 89, 255}, 3},
        {18, 20, {55, 55, 89, 255}, 12},
        {21, 20, {70, 70, 89, 255}, 12}}},
  };
  // SCOPED_TRACE labels failures with the case name. An ASSERT_EQ failing on size ends the whole
  // test, since probes into a bitmap of the wrong size would mean nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = c.build();
    const Bitmap bitmap = Renderer::render(*view);
    ASSERT_EQ(bitmap.width(), 40);
    ASSERT_EQ(bitmap.height(), 40);
    for (const auto& probe : c.probes) {
      const Pixel got = bitmap.pixelAt(probe.x, probe.y);
      EXPECT_TRUE(near(got, probe.expected, probe.tolerance))
          << "at (" << probe.x << ", " << probe.y << "): " << text(got) << ", expected "
          << text(probe.expected);
    }
  }
}

// Stripes a blur would smear: black and white bars two points wide.
std::shared_ptr<View> stripes() {
  // Ten black bars at x = 0, 4, ..., 36, each two points wide, with white between them.
  auto root = box(Rect(0, 0, 40, 40), Color::whiteColor());
  for (int x = 0; x < 40; x += 4) {
    root->addSubview(box(Rect(x, 0, 2, 40), Color::black()));
  }
  return root;
}

// The blur is framed at (-10, -10) inside a card at (10, 10), so it spans the whole canvas. Only
// the card's clip keeps it to the 20 x 20 square, and the test requires every pixel outside the
// square to match the drawing without the blur.
TEST(RendererTest, ABlurChangesNothingOutsideTheClipOfItsContainer) {
  auto plain = stripes();
  const Bitmap without = Renderer::render(*plain);
  auto blurred = stripes();
  auto card = box(Rect(10, 10, 20, 20));
  card->setClipsToBounds(true);
  card->addSubview(std::make_shared<platform::ui::VisualEffectView>(
      platform::ui::BlurEffectStyle::Light, Rect(-10, -10, 40, 40)));
  blurred->addSubview(card);
  const Bitmap with = Renderer::render(*blurred);
  int changedOutside = 0;
  int changedInside = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // These bounds are the card's frame in canvas coordinates.
      const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
      const bool changed = with.pixelAt(x, y) != without.pixelAt(x, y);
      (inside ? changedInside : changedOutside) += changed ? 1 : 0;
    }
  }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(changedInside, 0);
}

TEST(RendererTest, ABlurViewsBackgroundBorderAndShadowFadeWithItsAlpha) {
  // No blur style, so only the view's own drawing matters. A shadow offset of 6 with radius 0 puts
  // a hard shadow at (16, 16) to (36, 36). The three probes hit background (12, 12), border (10,
  // 20, inside the 2-point edge) and shadow only (33, 33, outside the view).
  const auto draw = [](double alpha) {
    auto blur =
        std::make_shared<platform::ui::VisualEffectView>(std::nullopt, Rect(10, 10, 20, 20));
    blur->setBackgroundColor(Color::redColor());
    blur->layer().borderWidth = 2;
    blur->layer().borderColor = Color::blueColor();
    blur->layer().shadowOpacity = 1;
    blur->layer().shadowRadius = 0;
    blur->layer().shadowOffset = {6, 6};
    blur->setAlpha(alpha);
    auto root = canvas(blur, Color::whiteColor());
    return Renderer::render(*root);
  };
  const Bitmap opaque = draw(1);
  const Bitmap faded = draw(0.5);
  // Background, border and shadow: each half of itself over the white below.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{12, 12}, {10, 20}, {33, 33}}) {
    const Pixel full = opaque.pixelAt(x, y);
    // Half of the channel over white, rounded up: (channel + 256) / 2, so 255 stays 255 and 0
    // becomes 128.
    const auto half = [](int channel) {
      return static_cast<std::uint8_t>((channel + 255 + 1) / 2);
    };
    const Pixel expected{half(full.red), half(full.green), half(full.blue), 255};
    // Every probe must show something other than white when opaque; otherwise the half-alpha
    // comparison would prove nothing.
    EXPECT_NE(full, kWhite);
    EXPECT_TRUE(near(faded.pixelAt(x, y), expected, 2))
        << x << "," << y << ": " << text(faded.pixelAt(x, y)) << " not " << text(expected);
  }
}

TEST(RendererTest, ScaleMultipliesThePixelsAndBadSizesGiveAnEmptyPicture) {
  const auto view = canvas(box(Rect(10, 10, 10, 10), Color::redColor()));
  // At scale 2 the canvas is 80 pixels wide and the box at points 10 to 20 covers pixels 20 to 39.
  // Pixels 19 and 41 sit just outside it on either side.
  const Bitmap doubled = Renderer::render(*view, 2);
  EXPECT_EQ(doubled.width(), 80);
  EXPECT_EQ(doubled.pixelAt(21, 21), kRed);
  EXPECT_EQ(doubled.pixelAt(19, 19), kClear);
  EXPECT_EQ(doubled.pixelAt(39, 39), kRed);
  EXPECT_EQ(doubled.pixelAt(41, 41), kClear);
  // A scale of zero, a negative scale or NaN gives an empty bitmap rather than a failure.
  EXPECT_TRUE(Renderer::render(*view, 0).empty());
  EXPECT_TRUE(Renderer::render(*view, -1).empty());
  EXPECT_TRUE(Renderer::render(*view, std::numeric_limits<double>::quiet_NaN()).empty());
  View flat(Rect(0, 0, 0, 10));
  View negative(Rect(0, 0, -5, 10));
  View huge(Rect(0, 0, 1e9, 1));
  EXPECT_TRUE(Renderer::render(flat).empty());
  EXPECT_TRUE(Renderer::render(negative).empty());
  const Bitmap capped = Renderer::render(huge);
  // A width of 1e9 points still draws, but only as wide as Renderer::kMaxPixels.
  EXPECT_EQ(capped.width(), Renderer::kMaxPixels);
}

// --- Text --------------------------------------------------------------------------------------

int countMatching(const Bitmap& bitmap, const std::function<bool(Pixel)>& match) {
  // Scans every pixel, row by row.
  int count = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      count += match(bitmap.pixelAt(x, y)) ? 1 : 0;
    }
  }
  return count;
}

// These thresholds accept antialiased edges of red or blue text while rejecting white, grey and
// the other colour.
bool reddish(Pixel p) {
  return p.red > 150 && p.green < 90 && p.blue < 90;
}
bool bluish(Pixel p) {
  return p.blue > 150 && p.red < 90 && p.green < 90;
}
// A drawn pixel with red under 200. The white background always fails this, and so does red text,
// whose red channel stays high.
bool inked(Pixel p) {
  return p.alpha > 0 && p.red < 200;
}

// A white strip holding `view` at its full size.
Bitmap onWhite(const std::shared_ptr<View>& view) {
  // The white root is exactly the view's size at the origin. Scale 2 gives glyphs more pixels to
  // count.
  auto root = box(Rect(0, 0, view->frame().width(), view->frame().height()), Color::whiteColor());
  root->addSubview(view);
  return Renderer::render(*root, 2);
}

std::shared_ptr<platform::ui::Label> label(const std::string& text) {
  // At the scale of onWhite, this 160 x 30 point label becomes a 320 x 60 pixel bitmap.
  auto label = std::make_shared<platform::ui::Label>(Rect(0, 0, 160, 30));
  label->setText(text);
  return label;
}

TEST(RendererTest, LabelsDrawTheirTextInTheirColourAndAlignment) {
  auto red = label("Đăng nhập");
  red->setTextColor(Color::redColor());
  const Bitmap drawn = onWhite(red);
  EXPECT_GT(countMatching(drawn, reddish), 20);
  EXPECT_EQ(countMatching(drawn, bluish), 0);

  // Right-aligned text leaves the left half white, left-aligned the right half.
  for (const auto alignment :
       {platform::ui::TextAlignment::Left, platform::ui::TextAlignment::Right}) {
    auto aligned = label("abc");
    aligned->setTextAlignment(alignment);
    const Bitmap bitmap = onWhite(aligned);
    // Inked pixels are split by the bitmap's halfway column. For one alignment the far half must
    // have none at all.
    int left = 0;
    int right = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        (x < bitmap.width() / 2 ? left : right) += inked(bitmap.pixelAt(x, y)) ? 1 : 0;
      }
    }
    const bool leftAligned = alignment == platform::ui::TextAlignment::Left;
    EXPECT_GT(leftAligned ? left : right, 20);
    EXPECT_EQ(leftAligned ? right : left, 0);
  }
}

TEST(RendererTest, VietnameseMarksAreShapedTheSameWhetherComposedOrCombining) {
  // "Mật khẩu" with precomposed letters, and with base letters followed by combining marks:
  // shaping must place the marks the same way.
  const Bitmap composed = onWhite(label("M\u1EADt kh\u1EA9u"));
  // The same two words with their marks as separate combining code points. The test requires a
  // byte-for-byte identical bitmap, so the marks must be shaped onto the same places.
  const Bitmap combining = onWhite(label("Ma\u0323\u0302t kha\u0302\u0309u"));
  EXPECT_GT(countMatching(composed, inked), 50);
  EXPECT_EQ(composed.bytes(), combining.bytes());
  // The same letters without marks must differ, otherwise equal bitmaps could mean the marks are
  // simply dropped.
  EXPECT_NE(composed.bytes(), onWhite(label("Mat khau")).bytes()) << "the marks are drawn";
}

TEST(RendererTest, AttributedTextDrawsEachRunInItsColour) {
  platform::ui::AttributedString text("ABCDEF", Color::redColor());
  // Part of the string turns blue, and the row check below expects that part after the red
  // letters.
  text.addForegroundColor(Color::blueColor(), {3, 3});
  auto runs = label("");
  runs->setAttributedText(text);
  runs->setFont(platform::ui::Font::boldSystemFont(20));
  const Bitmap bitmap = onWhite(runs);
  int redRight = 0;
  int red = 0;
  int blue = 0;
  // The red run comes first: no red pixel right of any blue one on the same row.
  for (int y = 0; y < bitmap.height(); ++y) {
    // Reset on every row, so a red pixel counts against order only when blue appeared earlier in
    // that same row.
    bool seenBlue = false;
    for (int x = 0; x < bitmap.width(); ++x) {
      const Pixel p = bitmap.pixelAt(x, y);
      if (bluish(p)) {
        seenBlue = true;
        ++blue;
      } else if (reddish(p)) {
        ++red;
        redRight += seenBlue ? 1 : 0;
      }
    }
  }
  EXPECT_GT(red, 30);
  EXPECT_GT(blue, 30);
  EXPECT_EQ(redRight, 0);
}

// A run too long for a line gets break points, and a long text is cut to what shows: neither
// loses the string's runs.
TEST(RendererTest, AttributedTextKeepsItsRunsWhereTheTextIsGivenBreakPointsOrCut) {
  // The label is 100 points wide: 20 letters fit on a line, 120 do not, and 6000 go well past what
  // can show.
  const struct {
    const char* what;
    std::size_t letters;
  } cases[] = {
      {"a run that fits", 20},
      {"a run longer than a line", 120},
      {"a text cut to what shows", 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto red = std::make_shared<platform::ui::Label>(Rect(0, 0, 100, 30));
    red->setAttributedText(
        platform::ui::AttributedString(std::string(c.letters, 'x'), Color::redColor()));
    const Bitmap bitmap = onWhite(red);
    EXPECT_GT(countMatching(bitmap, reddish), 100);
    // On white, every pixel is opaque, so any pixel with little red counts here. Red text stays
    // out of this count even at its antialiased edges.
    EXPECT_EQ(countMatching(bitmap, [](Pixel p) { return p.red < 90 && p.alpha > 200; }), 0)
        << "nothing in the label's own black";
  }

  // The runs move past the break points: the last letter's run stays the last letter, on the
  // last line.
  constexpr std::size_t kLetters = 120;
  platform::ui::AttributedString text(std::string(kLetters, 'x'), Color::redColor());
  // Only the last letter is blue, so its run has to survive every break point inserted before it.
  text.addForegroundColor(Color::blueColor(), {kLetters - 1, 1});
  auto lines = std::make_shared<platform::ui::Label>(Rect(0, 0, 100, 400));
  lines->setNumberOfLines(0);
  lines->setAttributedText(text);
  // The 400-point frame gives 800 pixel rows at scale 2, room for several lines.
  const Bitmap bitmap = onWhite(lines);
  int lowestRed = -1;
  int highestBlue = bitmap.height();
  int blue = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (reddish(bitmap.pixelAt(x, y))) {
        // Rows are scanned top down, so this ends as the lowest row holding red.
        lowestRed = y;
      } else if (bluish(bitmap.pixelAt(x, y))) {
        highestBlue = std::min(highestBlue, y);
        ++blue;
      }
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(lowestRed, 100) << "the text runs over several lines";
  // At scale 2, 30 pixels is 15 points: the blue letter's top must lie within that distance above
  // the last red row.
  EXPECT_GT(highestBlue, lowestRed - 30) << "the blue letter is on the last line";
}

TEST(RendererTest, ASecureFieldShowsOneDotPerCharacterAndAnEmptyFieldItsPlaceholder) {
  // Each call builds a new field, so the bitmaps compared never share a view.
  const auto field = [](const std::string& text, bool secure) {
    auto f = std::make_shared<platform::ui::TextField>(Rect(0, 0, 160, 30));
    f->setText(text);
    f->setSecureTextEntry(secure);
    return f;
  };
  const Bitmap secret = onWhite(field("mật", true));
  // "mật" is five UTF-8 bytes but three characters. Matching three bullets, and not two, shows the
  // dots are counted per character rather than per byte.
  EXPECT_EQ(secret.bytes(), onWhite(field("\u2022\u2022\u2022", false)).bytes());
  EXPECT_NE(secret.bytes(), onWhite(field("mật", false)).bytes());
  EXPECT_NE(secret.bytes(), onWhite(field("\u2022\u2022", false)).bytes());

  auto empty = field("", false);
  empty->setPlaceholder("Mật khẩu");
  empty->setPlaceholderColor(Color::redColor());
  EXPECT_GT(countMatching(onWhite(empty), reddish), 20);
  // The same field is drawn again after typing; once it holds text, no red placeholder pixel may
  // remain.
  empty->setText("x");
  EXPECT_EQ(countMatching(onWhite(empty), reddish), 0) << "typed text hides the placeholder";
}

TEST(RendererTest, ButtonsDrawTheirTitleInTheColourOfTheirState) {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, 160, 30));
  button->setTitle("Chơi ngay");
  button->setTitleColor(Color::redColor());
  // Blue is set only for Disabled. The colour set without a state must show while the button is
  // enabled, and blue must replace it fully once disabled.
  button->setTitleColor(Color::blueColor(), platform::ui::ControlState::Disabled);
  EXPECT_GT(countMatching(onWhite(button), reddish), 20);
  button->setEnabled(false);
  const Bitmap disabled = onWhite(button);
  EXPECT_EQ(countMatching(disabled, reddish), 0);
  EXPECT_GT(countMatching(disabled, bluish), 20);
}

TEST(RendererTest, BrokenUtf8IsDrawnWithoutFailing) {
  // Here \xC3 starts a two-byte sequence that \x28 does not continue, and \xFF is never valid
  // UTF-8. The test only requires that something is still drawn.
  auto broken = label(std::string("ab\xC3\x28\xFF"));
  EXPECT_GT(countMatching(onWhite(broken), inked), 10);
}

// --- Images and files ----------------------------------------------------------------------------

class ImageFolder : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at once from sharing files.
  // Each test gets its own fixture, so each gets a fresh folder.
  ImageFolder()
      : folder_(fs::path(::testing::TempDir()) / ("orvek-render-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
  }
  // The error_code overload keeps a failed removal from throwing inside a destructor.
  ~ImageFolder() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
};

TEST_F(ImageFolder, BundleImagesAreDrawnFromTheirFilesAtTheirScale) {
  // A 4 x 4 pixel file at double density: 2 x 2 points, red on top, blue below.
  Bitmap pixels(4, 4);
  // Pixel rows 0 and 1 are red and rows 2 and 3 are blue, so at double density the top point row
  // is red and the bottom one blue.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      pixels.setPixel(x, y, y < 2 ? kRed : kBlue);
    }
  }
  // An empty optional means the write worked, as the failing writes at the end of the file show.
  ASSERT_EQ(PngFile::write(pixels, folder_ / "dot@2x.png"), std::nullopt);
  // The name is given without the "@2x.png" suffix. The size check of 2 x 2 points shows the
  // 4-pixel file was read at double density.
  const auto image = platform::ui::Image::named("dot", folder_);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (platform::ui::Size{2, 2}));

  const struct {
    platform::ui::ContentMode mode;
    std::vector<Probe> probes;
  } cases[] = {
      {platform::ui::ContentMode::ScaleToFill, {{20, 5, kRed}, {20, 35, kBlue}}},
      // A 40 x 20 view: fitting keeps the square in the middle, centring keeps its size.
      {platform::ui::ContentMode::ScaleAspectFit,
       {{20, 2, kRed}, {20, 18, kBlue}, {2, 10, kClear}}},
      {platform::ui::ContentMode::Center, {{20, 9, kRed}, {20, 10, kBlue}, {17, 10, kClear}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto view = std::make_shared<platform::ui::ImageView>(image);
    // Fill uses a square view; the other modes use a wide one, so fitting and centring differ
    // visibly from filling.
    view->setFrame(c.mode == platform::ui::ContentMode::ScaleToFill ? Rect(0, 0, 40, 40)
                                                                    : Rect(0, 0, 40, 20));
    view->setContentMode(c.mode);
    const Bitmap bitmap = Renderer::render(*canvas(view));
    for (const auto& probe : c.probes) {
      EXPECT_TRUE(near(bitmap.pixelAt(probe.x, probe.y), probe.expected, 2))
          << "at (" << probe.x << ", " << probe.y
          << "): " << text(bitmap.pixelAt(probe.x, probe.y));
    }
  }
}

TEST_F(ImageFolder, ImagesThatCannotBeDecodedDrawNothing) {
  // The file begins with the PNG signature and then holds nothing valid, so only decoding can
  // fail. The second image is named with a size but has no file at all.
  std::ofstream(folder_ / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  const std::shared_ptr<platform::ui::Image> images[] = {
      platform::ui::Image::named("broken", folder_),
      platform::ui::Image::withName("nowhere", {10, 10}),
  };
  for (const auto& image : images) {
    // Both images exist as objects; the test requires that they draw nothing rather than fail to
    // load.
    ASSERT_TRUE(image);
    auto view = std::make_shared<platform::ui::ImageView>(image);
    view->setFrame(Rect(0, 0, 40, 40));
    EXPECT_EQ(Renderer::render(*canvas(view)).pixelAt(20, 20), kClear) << image->describe();
  }
}

TEST_F(ImageFolder, ADrawnPictureRoundTripsThroughAPngFileAndAnImage) {
  // Without a background the left half stays translucent: red with alpha 0.5 * 255 = 128 after
  // rounding.
  auto view = canvas(box(Rect(0, 0, 20, 40), Color::rgba(1, 0, 0, 0.5)), std::nullopt);
  const Bitmap drawn = Renderer::render(*view);
  EXPECT_TRUE(near(drawn.pixelAt(5, 5), {255, 0, 0, 128}, 1)) << text(drawn.pixelAt(5, 5));
  ASSERT_EQ(Renderer::renderToPng(*view, folder_ / "view.png"), std::nullopt);
  const auto read = PngFile::read(folder_ / "view.png");
  ASSERT_TRUE(read);
  // The bytes must match exactly, so the PNG keeps every channel, alpha included.
  EXPECT_EQ(read->bytes(), drawn.bytes());

  // The picture as an image, drawn again inside another view.
  auto image = platform::ui::Image::withBitmap("picture", std::make_shared<Bitmap>(drawn), 1);
  EXPECT_EQ(image->size(), (platform::ui::Size{40, 40}));
  auto shown = std::make_shared<platform::ui::ImageView>(image);
  shown->setFrame(Rect(0, 0, 40, 40));
  const Bitmap again = Renderer::render(*canvas(shown));
  EXPECT_TRUE(near(again.pixelAt(5, 5), {255, 0, 0, 128}, 1)) << text(again.pixelAt(5, 5));
  EXPECT_EQ(again.pixelAt(30, 5), kClear);

  // The parent folder "missing" is never created, so writing there must report an error. Writing
  // an empty bitmap reports one as well, and reading a file that is absent gives no bitmap.
  EXPECT_NE(Renderer::renderToPng(*view, folder_ / "missing" / "view.png"), std::nullopt);
  EXPECT_NE(PngFile::write(Bitmap(), folder_ / "empty.png"), std::nullopt);
  EXPECT_EQ(PngFile::read(folder_ / "absent.png"), std::nullopt);
}

}  // namespace
}  // namespace platform::render
