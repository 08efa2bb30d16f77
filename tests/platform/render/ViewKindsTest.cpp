/*
 * Renders views of many kinds through Renderer::render and checks that each draws its state where
 * it should, by counting pixels that pass a colour test inside regions given in points. screenWith
 * sets a view on a white root so any ink stands out, and count turns a point region into pixel
 * bounds at the scale the picture was rendered at. Further tests check a toast's box against its
 * drawn text, an input picker shown only while its field is editing and its screen is drawn whole,
 * and a single log line for a kind with no drawing. Others cover extreme geometry, a huge scale,
 * and long or malformed text cut to what a frame shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UnicodeText.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/packs/Toast.h"
#include "platform/packs/ToastView.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"

namespace platform::render {
namespace {

using platform::ui::Bitmap;
using platform::ui::Color;
using platform::ui::Pixel;
using platform::ui::Rect;
using platform::ui::View;

// --- What each kind of view draws ----------------------------------------------------------------

bool isWhite(Pixel p) {
  // This is the only test that demands full opacity; the others accept alpha above 200.
  return p.red > 245 && p.green > 245 && p.blue > 245 && p.alpha == 255;
}
bool isRed(Pixel p) {
  return p.red > 200 && p.green < 60 && p.blue < 60 && p.alpha > 200;
}
bool isBlue(Pixel p) {
  return p.blue > 200 && p.red < 60 && p.green < 60 && p.alpha > 200;
}
bool isDark(Pixel p) {
  // Dark text ink needs all three channels under 90. isGrey starts above 60, so a neutral pixel
  // from 61 to 89 passes both tests.
  return p.red < 90 && p.green < 90 && p.blue < 90 && p.alpha > 200;
}
bool isTint(Pixel p) {
  // There is no alpha test here. Red must be under 20, green within 11 of 122 and blue above 240,
  // so only a fill close to that one colour matches.
  return p.red < 20 && std::abs(p.green - 122) < 12 && p.blue > 240;
}
bool isGreen(Pixel p) {
  // Green must also lead red by more than 60, which keeps a bright grey or white with high green
  // from passing.
  return p.green > 150 && p.red < 120 && p.blue < 140 && p.red < p.green - 60;
}
bool isGrey(Pixel p) {
  // Neutral mid tones: channels within 9 of each other and red from 61 to 234, so the white
  // background (above 245) and black ink are both excluded. Alpha is not checked.
  return std::abs(p.red - p.green) < 10 && std::abs(p.green - p.blue) < 10 && p.red > 60 &&
         p.red < 235;
}

// A region of the picture (in points) and what must be drawn in it: at least `atLeast` pixels
// that match, or none when `atLeast` is 0.
struct Ink {
  // Given in points; count multiplies it by the render scale.
  Rect region;
  const char* what;
  bool (*match)(Pixel);
  // The count is in pixels at the render scale, not points: at scale 2 a region of 80 x 6 points
  // has 1920 pixels, and the shadow case asks for 320 of them. A value of zero turns the check
  // into none at all.
  int atLeast = 1;
};

// Pixel bounds are the region times the scale, truncated and clamped to the bitmap, so a region
// partly outside the picture counts only its visible part. For example, Rect(30, 35, 140, 30) at
// scale 2 spans columns 60 to 339 and rows 70 to 129, which is 16800 pixels.
int count(const Bitmap& bitmap, const Rect& region, double scale, bool (*match)(Pixel)) {
  int found = 0;
  const int left = std::max(0, static_cast<int>(region.minX() * scale));
  const int top = std::max(0, static_cast<int>(region.minY() * scale));
  const int right = std::min(bitmap.width(), static_cast<int>(region.maxX() * scale));
  const int bottom = std::min(bitmap.height(), static_cast<int>(region.maxY() * scale));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      found += match(bitmap.pixelAt(x, y)) ? 1 : 0;
    }
  }
  return found;
}

// A white screen holding `view`, 200 x 100 points or as large as the view.
std::shared_ptr<View> screenWith(const std::shared_ptr<View>& view) {
  // The root grows to the view's far edges so nothing of the view is cut off. A view at Rect(0, 0,
  // 51, 31) still gets the full 200 x 100 white screen.
  auto root = std::make_shared<View>(
      Rect(0, 0, std::max(200.0, view->frame().maxX()), std::max(100.0, view->frame().maxY())));
  root->setBackgroundColor(Color::whiteColor());
  root->addSubview(view);
  return root;
}

// One object serves as both data source and delegate: one column of five rows, each titled with
// its row number.
class Rows : public platform::ui::PickerViewDataSource, public platform::ui::PickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(const std::shared_ptr<platform::ui::PickerView>&) override {
    return 1;
  }
  int pickerViewNumberOfRowsInComponent(const std::shared_ptr<platform::ui::PickerView>&,
                                        int) override {
    return 5;
  }
  std::optional<std::string> pickerViewTitleForRow(const std::shared_ptr<platform::ui::PickerView>&,
                                                   int row, int) override {
    return "Ngân hàng " + std::to_string(row);
  }
};

struct KindCase {
  const char* name;
  std::function<std::shared_ptr<View>()> build;
  std::vector<Ink> inks;
};

TEST(ViewKindsTest, EachKindDrawsItsOwnStateWithTheColoursExpectedWhereExpected) {
  // Created once outside the table and captured by the picker case, so the picker's data source
  // lives for the whole test.
  const auto rows = std::make_shared<Rows>();
  const std::vector<KindCase> cases = {
      {"a toast: its text in dark ink inside the white box, the screen around it as it was",
       [] {
         // A blue host is used instead of screenWith so the band above the toast can be checked as
         // untouched blue: 2000 of that band's 8000 pixels at scale 2 must stay blue.
         auto host = std::make_shared<View>(Rect(0, 0, 200, 100));
         host->setBackgroundColor(Color::blueColor());
         auto toast = std::make_shared<platform::ui::ToastView>("Nạp thẻ thành công");
         toast->placeIn(host->bounds());
         host->addSubview(toast);
         return host;
       },
       {{Rect(30, 35, 140, 30), "text", isDark, 40},
        {Rect(30, 35, 140, 30), "box", isWhite, 400},
        {Rect(0, 0, 200, 10), "screen", isBlue, 200 * 10}}},
      {"a filled layer with a shadow: grey on the shadow's side beyond the layer, none opposite",
       [] {
         // The card spans y 30 to 70. The offset of {4, 4} pushes the shadow down and right, so
         // the strip from 71 to 77 must hold grey and the strip from 22 to 27 above the card none.
         auto card = std::make_shared<View>(Rect(50, 30, 100, 40));
         card->setBackgroundColor(Color::whiteColor());
         card->layer().shadowOpacity = 0.8;
         card->layer().shadowColor = Color::black();
         card->layer().shadowRadius = 6;
         card->layer().shadowOffset = {4, 4};
         return screenWith(card);
       },
       {{Rect(60, 71, 80, 6), "shadow below", isGrey, 80 * 4},
        {Rect(60, 22, 80, 5), "above", isGrey, 0},
        {Rect(60, 40, 80, 20), "the layer itself", isWhite, 80 * 20}}},
      {"a filled layer that clips to its bounds: its shadow is clipped away with it",
       [] {
         auto card = std::make_shared<View>(Rect(50, 30, 100, 40));
         card->setBackgroundColor(Color::whiteColor());
         // Clipping to bounds removes the shadow too: no grey may appear anywhere within 10 points
         // around the card.
         card->layer().masksToBounds = true;
         card->layer().shadowOpacity = 0.8;
         card->layer().shadowColor = Color::black();
         card->layer().shadowRadius = 6;
         card->layer().shadowOffset = {4, 4};
         return screenWith(card);
       },
       {{Rect(40, 20, 120, 60), "shadow", isGrey, 0}}},
      {"an empty placeholder text view: its placeholder in the placeholder colour",
       [] {
         auto box = std::make_shared<platform::ui::PlaceholderTextView>(Rect(0, 0, 200, 100));
         box->setPlaceholder("Mô tả lỗi");
         // A red placeholder can be told apart from dark default text by isRed.
         box->setPlaceholderColor(Color::redColor());
         return screenWith(box);
       },
       {{Rect(0, 0, 100, 40), "placeholder", isRed, 40}}},
      {"a placeholder text view with text: the text in the text colour, no placeholder",
       [] {
         auto box = std::make_shared<platform::ui::PlaceholderTextView>(Rect(0, 0, 200, 100));
         box->setPlaceholder("Mô tả lỗi");
         box->setPlaceholderColor(Color::redColor());
         box->setText("Không nạp được");
         // Blue text with a red placeholder: the case passes only if the placeholder disappears
         // once text is set.
         box->setTextColor(Color::blueColor());
         return screenWith(box);
       },
       {{Rect(0, 0, 200, 100), "placeholder", isRed, 0},
        {Rect(0, 0, 200, 40), "text", isBlue, 40}}},
      {"a segmented control with nothing selected: no segment is filled",
       [] {
         // The 180-point control has three segments of 60 points each. The probes are 4-point
         // strips just inside the top of each segment, above the titles.
         return screenWith(std::make_shared<platform::ui::SegmentedControl>(
             Rect(0, 0, 180, 30), std::vector<std::string>{"Thẻ", "Ngân hàng", "Ví"}));
       },
       {{Rect(2, 2, 56, 4), "first segment", isTint, 0},
        {Rect(62, 2, 56, 4), "second segment", isTint, 0},
        {Rect(122, 2, 56, 4), "third segment", isTint, 0}}},
      {"a segmented control with the second segment selected",
       [] {
         auto control = std::make_shared<platform::ui::SegmentedControl>(
             Rect(0, 0, 180, 30), std::vector<std::string>{"Thẻ", "Ngân hàng", "Ví"});
         // The selected segment's fill takes the tint and its title turns white. The unselected
         // segment keeps a white fill with a tinted title, so the two swap the same two colours.
         control->setSelectedSegmentIndex(1);
         return screenWith(control);
       },
       {{Rect(62, 2, 56, 4), "selected fill", isTint, 56 * 4},
        {Rect(62, 6, 56, 20), "selected title", isWhite, 20},
        {Rect(2, 2, 56, 4), "other segment", isWhite, 56 * 4},
        {Rect(2, 6, 56, 20), "other title", isTint, 20}}},
      {"a switch that is on: the track in its on tint, the knob at the right",
       [] {
         // In a 51 x 31 frame that is on, the track is probed at x 4 to 14 and the knob at x 30 to
         // 40.
         auto on = std::make_shared<platform::ui::Switch>(Rect(0, 0, 51, 31));
         on->setOn(true);
         return screenWith(on);
       },
       {{Rect(4, 10, 10, 10), "track", isGreen, 100},
        {Rect(30, 10, 10, 10), "knob", isWhite, 100}}},
      {"a switch that is off: a white track with a grey edge, no green",
       [] { return screenWith(std::make_shared<platform::ui::Switch>(Rect(0, 0, 51, 31))); },
       {{Rect(0, 0, 51, 31), "on tint", isGreen, 0}, {Rect(10, 0, 30, 2), "edge", isGrey, 10}}},
      {"an activity indicator that spins: its spokes round the middle",
       [] {
         auto spinner = std::make_shared<platform::ui::ActivityIndicatorView>(
             platform::ui::ActivityIndicatorViewStyle::WhiteLarge);
         spinner->setFrame(Rect(0, 0, 40, 40));
         spinner->setColor(Color::redColor());
         // The 6 x 6-point centre must stay white, which at scale 2 means 36 of its 144 pixels,
         // while at least 4 red pixels fall in the top spoke's strip.
         spinner->startAnimating();
         return screenWith(spinner);
       },
       {{Rect(18, 0, 4, 10), "top spoke", isRed, 4}, {Rect(17, 17, 6, 6), "hole", isWhite, 36}}},
      {"a web view's HTML body: its text, not its tags",
       [] {
         auto page = std::make_shared<platform::ui::WebView>(Rect(0, 0, 200, 100));
         // Character references appear in the markup. The check only looks for dark ink in each
         // paragraph's band and for none from y 70 down.
         page->loadHTMLString(
             "<html><body><p>Ch&agrave;o b&#7841;n</p><p>Xin chào</p></body>"
             "</html>");
         return screenWith(page);
       },
       {{Rect(0, 0, 200, 30), "first paragraph", isDark, 30},
        {Rect(0, 30, 200, 30), "second paragraph", isDark, 30},
        {Rect(0, 70, 200, 30), "nothing below", isDark, 0}}},
      {"a picker that shows: the selected row across the middle, its neighbours in grey",
       [rows] {
         auto picker = std::make_shared<platform::ui::PickerView>(Rect(0, 0, 200, 100));
         picker->setDataSource(rows);
         picker->setDelegate(rows);
         // Row 2 of 5 is selected, so its title sits in the 28-point band centred on the picker's
         // middle. The row above must show grey ink with no dark ink at all.
         picker->selectRow(2, 0);
         return screenWith(picker);
       },
       {{Rect(0, 36, 200, 28), "selected row", isDark, 40},
        {Rect(0, 4, 200, 28), "row above", isGrey, 20},
        {Rect(0, 4, 200, 28), "row above in dark", isDark, 0}}},
      {"a date picker: its date in the band across the middle",
       [] {
         // Whatever the current date, its text must fall in the band from y 32 to 68.
         auto picker = std::make_shared<platform::ui::DatePicker>(Rect(0, 0, 200, 100));
         picker->setDatePickerMode(platform::ui::DatePickerMode::Date);
         return screenWith(picker);
       },
       {{Rect(0, 32, 200, 36), "date", isDark, 40}}},
      {"a dark blur view tints what lies below",
       [] {
         // Any pixel left pure white over the white screen means the dark style did not tint it.
         auto blur = std::make_shared<platform::ui::VisualEffectView>(
             platform::ui::BlurEffectStyle::Dark, Rect(0, 0, 200, 100));
         return screenWith(blur);
       },
       {{Rect(0, 0, 200, 100), "untinted white", isWhite, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = c.build();
    // A picker loads its rows when first asked, as a screen does when it shows one.
    const Bitmap bitmap = Renderer::render(*view, 2);
    // An empty bitmap would make every count zero and let the zero checks pass on nothing, so the
    // case stops first.
    ASSERT_FALSE(bitmap.empty());
    for (const auto& ink : c.inks) {
      const int found = count(bitmap, ink.region, 2, ink.match);
      if (ink.atLeast == 0) {
        EXPECT_EQ(found, 0) << ink.what;
      } else {
        EXPECT_GE(found, ink.atLeast) << ink.what;
      }
    }
  }
}

// How wide `text` is drawn in one line in `font`: the right-most inked column of a label.
double drawnWidth(const std::string& text, const platform::ui::Font& font) {
  // The label is left-aligned and 1000 points wide, so one line of text is not wrapped or cut
  // before its end.
  auto label = std::make_shared<platform::ui::Label>(Rect(0, 0, 1000, 40));
  label->setText(text);
  label->setFont(font);
  label->setTextAlignment(platform::ui::TextAlignment::Left);
  const Bitmap bitmap = Renderer::render(*screenWith(label));
  // The result is one past the right-most column with any non-white pixel on any row, or 0 when
  // nothing is drawn. It is rendered without a scale argument and compared directly with points
  // below.
  int right = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      right = isWhite(bitmap.pixelAt(x, y)) ? right : std::max(right, x + 1);
    }
  }
  return right;
}

TEST(ViewKindsTest, AToastBoxHoldsItsTextInTheDrawnFont) {
  // The box is sized without measuring; the drawn text must still fit in one line where the
  // box has one, or the player reads an ellipsis instead of the server's message.
  for (const char* text :
       {"Yêu cầu hỗ trợ đã được gửi", "Nạp xu thành công", "Thanh toán thành công",
        "Mật khẩu không đúng", "Đổi mật khẩu thành công"}) {
    platform::ui::ToastView toast(text);
    toast.placeIn(Rect(0, 0, 375, 667));
    // Room is the box's width less the padding on both sides. The text, drawn in the toast's own
    // font, must fit inside it.
    const double room = toast.frame().width() - 2 * platform::ui::ToastView::kPadding;
    EXPECT_LE(drawnWidth(text, toast.font()), room) << text;
  }
}

TEST(ViewKindsTest, TheFieldBeingEditedShowsItsPickerWhereTheKeyboardWouldBe) {
  const auto rows = std::make_shared<Rows>();
  auto root = std::make_shared<View>(Rect(0, 0, 200, 400));
  root->setBackgroundColor(Color::whiteColor());
  auto field = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 30));
  auto picker = std::make_shared<platform::ui::PickerView>();
  picker->setDataSource(rows);
  picker->setDelegate(rows);
  picker->selectRow(1, 0);
  field->setInputView(picker);
  root->addSubview(field);
  // The keyboard area is the bottom 216 points of the 400-point root. The selected row is the
  // 28-point band centred on it, from y 278 to 306.
  const Rect keyboard(0, 184, 200, 216);
  const Rect selectedRow(0, keyboard.midY() - 14, 200, 28);

  // Before editing, no picker ink appears in the keyboard area.
  EXPECT_EQ(count(Renderer::render(*root), keyboard, 1, isDark), 0) << "not editing";
  ASSERT_TRUE(field->becomeFirstResponder());
  const Bitmap editing = Renderer::render(*root);
  EXPECT_GT(count(editing, selectedRow, 1, isDark), 20) << "the selected row across the middle";
  EXPECT_GT(count(editing, keyboard, 1, isGrey), 20) << "its neighbours";
  // Nothing dark appears between the field and the keyboard area, so showing the picker leaves the
  // rest of the screen as it was.
  EXPECT_EQ(count(editing, Rect(0, 40, 200, 140), 1, isDark), 0) << "the screen above is as it was";
  // Once root has a superview it is no longer a whole screen: rendering it alone must show no
  // picker, even though the field is still first responder.
  auto window = std::make_shared<View>(Rect(0, 0, 200, 800));
  window->addSubview(root);
  EXPECT_EQ(count(Renderer::render(*root), keyboard, 1, isDark), 0)
      << "a part of a screen drawn alone has no keyboard area";
  // Root is detached again and editing ended, so the last render checks that resigning alone
  // removes the picker.
  root->removeFromSuperview();
  field->resignFirstResponder();
  EXPECT_EQ(count(Renderer::render(*root), keyboard, 1, isDark), 0) << "editing ended";
}

// A kind of view that has content but says nothing of how to draw it.
class Gauge : public View {
 public:
  using View::View;
  // This name is what the single log line must contain.
  std::string className() const override { return "Gauge"; }
};

TEST(ViewKindsTest, AKindTheRendererCannotDrawIsLoggedOnceByItsClassName) {
  std::vector<std::string> lines;
  // The sink captures lines by reference. It is cleared before any assertion, so an early return
  // from ASSERT_EQ cannot leave it pointing at a destroyed vector.
  platform::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
  auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
  auto gauge = std::make_shared<Gauge>(Rect(0, 0, 40, 40));
  gauge->setBackgroundColor(Color::redColor());
  root->addSubview(gauge);
  // A second Gauge and a label are added: two views of one undrawable class across two renders
  // must still give a single log line, and the label must add none.
  root->addSubview(std::make_shared<Gauge>(Rect(0, 0, 10, 10)));
  root->addSubview(std::make_shared<platform::ui::Label>(Rect(0, 0, 10, 10)));
  const Bitmap first = Renderer::render(*root);
  Renderer::render(*root);
  platform::Log::setSink({});
  EXPECT_TRUE(isRed(first.pixelAt(20, 20))) << "its layer is still drawn";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Gauge"), std::string::npos) << lines[0];
}

// --- Geometry and text the drawing library cannot take as they are
// ----------------------------------

TEST(ViewKindsTest, ExtremeGeometryIsDrawnCutToThePictureOrSkipped) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Rect frame;
    double radius;
    double borderWidth;
    // What the top edge of a 40 x 40 white canvas shows afterwards (the label's text lies
    // lower).
    bool (*top)(Pixel);
  };
  // Each case pairs extreme values with what pixel (20, 1) must show: red where the view covers
  // it, blue where a huge border does, and white where the view is skipped or leaves the top edge
  // bare.
  const Case cases[] = {
      {"a frame and radius of 1e20 from the origin", Rect(0, 0, 1e20, 1e20), 1e20, 0, isWhite},
      {"a frame of 1e20 round the picture", Rect(-1e6, -1e6, 1e20, 1e20), 1e20, 0, isRed},
      {"1e30 with a radius of 1e30", Rect(-1e6, -1e6, 1e30, 1e30), 1e30, 0, isRed},
      {"1e300 with a border of 1e300", Rect(-1e6, -1e6, 1e300, 1e300), 0, 1e300, isBlue},
      {"a border of 1e20 on a small view", Rect(0, 0, 40, 40), 3, 1e20, isBlue},
      {"a radius that is not a number", Rect(0, 0, 40, 40), kNaN, 0, isRed},
      {"an infinite radius", Rect(0, 0, 40, 40), kInf, 0, isRed},
      // Placed where the library cannot follow: skipped with everything on it.
      {"a frame that is not a number", Rect(kNaN, 0, 40, 40), 0, 0, isWhite},
      {"an infinite size", Rect(0, 0, kInf, kInf), 0, 0, isWhite},
      {"an origin 1e20 away", Rect(-1e20, -1e20, 2e20, 2e20), 1e20, 0, isWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
    root->setBackgroundColor(Color::whiteColor());
    auto view = std::make_shared<View>(c.frame);
    view->setBackgroundColor(Color::redColor());
    view->layer().cornerRadius = c.radius;
    view->layer().borderWidth = c.borderWidth;
    view->layer().borderColor = Color::blueColor();
    // Clipping is on, so the label and gradient inside are cut by the same extreme shape as their
    // parent.
    view->setClipsToBounds(true);
    // Text, a gradient and a blur inside, at the same extremes.
    auto label = std::make_shared<platform::ui::Label>(c.frame);
    label->setText("Đăng nhập");
    label->setNumberOfLines(0);
    view->addSubview(label);
    platform::ui::Layer::Sublayer gradient;
    gradient.frame = c.frame;
    gradient.gradientColors = {Color::redColor(), Color::redColor()};
    view->layer().sublayers.push_back(gradient);
    root->addSubview(view);
    // A blur with no style, at the same extreme frame, laid over everything.
    root->addSubview(std::make_shared<platform::ui::VisualEffectView>(std::nullopt, c.frame));
    const Bitmap bitmap = Renderer::render(*root);
    // 40 pixels for 40 points: the picture keeps its size whatever the geometry inside it.
    ASSERT_EQ(bitmap.width(), 40);
    const Pixel top = bitmap.pixelAt(20, 1);
    EXPECT_TRUE(c.top(top)) << static_cast<int>(top.red) << "," << static_cast<int>(top.green)
                            << "," << static_cast<int>(top.blue);
  }
}

// A blur, a title of broken bytes and a NaN font size are rendered once at a huge scale and once
// at scale 2.
TEST(ViewKindsTest, AHugeScaleANaNFontAndBrokenTextDrawWithoutComplaint) {
  auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
  root->setBackgroundColor(Color::whiteColor());
  root->addSubview(std::make_shared<platform::ui::VisualEffectView>(
      platform::ui::BlurEffectStyle::Light, Rect(0, 0, 40, 40)));
  // A title measured and drawn while broken, and a font size that is not a number: the text
  // library would warn on standard error for either.
  auto broken = std::make_shared<platform::ui::Button>(Rect(0, 0, 40, 20));
  // These bytes are not valid UTF-8, and the string ends in a lead byte with nothing after it.
  broken->setTitle(std::string("\xFF\xFE broken \xC3"));
  root->addSubview(broken);
  auto unsized = std::make_shared<platform::ui::Label>(Rect(0, 20, 40, 20));
  unsized->setText("Đăng nhập");
  unsized->setFont(platform::ui::Font::systemFont(std::numeric_limits<double>::quiet_NaN()));
  root->addSubview(unsized);
  ::testing::internal::CaptureStderr();
  // The picture is capped, and the blur's radius with it.
  const Bitmap huge = Renderer::render(*root, 1e5);
  const Bitmap normal = Renderer::render(*root, 2);
  // This holds everything written to standard error across both renders; any warning from the
  // drawing or text libraries fails the last check.
  const std::string complaints = ::testing::internal::GetCapturedStderr();
  // At scale 1e5 the 40-point root would be 4,000,000 pixels wide; its width comes out as
  // kMaxPixels instead.
  EXPECT_EQ(huge.width(), Renderer::kMaxPixels);
  EXPECT_FALSE(normal.empty());
  EXPECT_EQ(complaints, "");
}

std::string longText(std::size_t bytes) {
  std::string text;
  const std::string word = "Tiếng Việt có dấu ";
  // Whole copies of the phrase are appended until at least `bytes` are reached, so the text can
  // overshoot by less than one phrase and always ends in a space.
  while (text.size() < bytes) {
    text += word;
  }
  return text;
}

TEST(ViewKindsTest, LongTextsAreCutToWhatTheirFramesShow) {
  // A megabyte in a text view and a toast of a megabyte and a half: each frame lays out only
  // what shows, so they finish (under the sanitizers too) and still show their first words.
  auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
  // A blue screen, so the area around the toast can be checked by where blue remains.
  screen->setBackgroundColor(Color::blueColor());
  auto textView = std::make_shared<platform::ui::TextView>(Rect(0, 0, 320, 200));
  textView->setText(longText(1 << 20));
  screen->addSubview(textView);
  // Toast is reset before and after, so no earlier toast shares the screen and none is left for
  // later tests.
  platform::ui::Toast::resetForTesting();
  // 3 << 19 is 1572864 bytes, the megabyte and a half.
  const auto toast = platform::ui::Toast::show(screen, longText(3 << 19));
  ASSERT_TRUE(toast);
  const Rect box = toast->frame();
  EXPECT_GE(box.minY(), 0);
  EXPECT_LE(box.maxY(), 480) << "the box stays inside the screen";
  // Three frames in a row: every repeated draw must also finish and show the same ink.
  for (int frame = 0; frame < 3; ++frame) {
    const Bitmap bitmap = Renderer::render(*screen);
    // Pixel (5, 475) is near the bottom-left corner of the 480-point screen, where the toast's box
    // must not reach.
    EXPECT_TRUE(isBlue(bitmap.pixelAt(5, 475))) << "the toast does not cover the screen";
    EXPECT_GT(count(bitmap, Rect(0, 0, 320, 20), 1, isDark), 50) << "the text view's first line";
    EXPECT_GT(count(bitmap, box, 1, isDark), 200) << "the toast's text";
  }
  platform::ui::Toast::resetForTesting();

  // A text view far taller than any picture: only the lines within the picture are laid out.
  auto tall = std::make_shared<platform::ui::TextView>(Rect(0, 0, 320, 1e5));
  tall->setText(longText(1 << 20));
  auto window = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(tall);
  // Only the lines inside the 480-point window are drawn, and they must still give over 500 dark
  // pixels.
  EXPECT_GT(count(Renderer::render(*window), Rect(0, 0, 320, 480), 1, isDark), 500);
}

TEST(ViewKindsTest, TextThatIsNotUtf8OrHasNoPlaceToBreakIsCutAndMendedBeforeItIsLaidOut) {
  // A text view's block, as it lays out its text.
  platform::ui::Painter::Text block;
  block.font = platform::ui::Font::systemFont(12);
  block.numberOfLines = 0;
  // A text view's block, inset 5 and 8 points and 192 points tall; the same height is passed to
  // shownText.
  block.rect = Rect(5, 8, 310, 192);
  block.centredVertically = false;
  block.clipsToRect = true;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"continuation bytes", std::string(std::size_t{128} << 10, '\x80')},
      {"bytes that start nothing", std::string(std::size_t{64} << 10, '\xFF')},
      {"characters cut short",
       [] {
         // A valid prefix, then 60000 repeats of two bytes that never complete a character, 120000
         // bytes in all after it.
         std::string text = "bắt đầu ";
         for (int i = 0; i < 60000; ++i) {
           text += "\xE1\xBA";
         }
         return text;
       }()},
      {"one unbroken word", std::string(std::size_t{1} << 20, 'a')},
      {"empty lines", std::string(std::size_t{1} << 20, '\n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string storage;
    const std::string_view shown = TextPainter::shownText(c.text, block, 192, storage).text;
    // The output must be valid UTF-8, non-empty and under 64 KiB. The second case's input is
    // exactly 65536 bytes, so it must come out shorter than it went in.
    EXPECT_TRUE(platform::UnicodeText::isValidUtf8(shown));
    EXPECT_FALSE(shown.empty());
    // Far more than the view shows (about 20 lines of 50), far less than the whole.
    EXPECT_LT(shown.size(), std::size_t{64} << 10);
  }
}

TEST(ViewKindsTest, HostileTextsFillTheTextViewsTheyAreShownIn) {
  struct Case {
    const char* name;
    std::string text;
    // Where the first line reaches, wrapped between letters a few short of the edge at most.
    Rect lineEnd;
  };
  // Both regions end at x 195, the right inset of a 200-point view. The unbroken word must reach
  // from x 160, and the continuation bytes from x 110, before wrapping.
  const Case cases[] = {
      {"continuation bytes", std::string(std::size_t{128} << 10, '\x80'), Rect(110, 8, 85, 14)},
      {"one unbroken word", std::string(std::size_t{1} << 20, 'a'), Rect(160, 8, 35, 14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto textView = std::make_shared<platform::ui::TextView>(Rect(0, 0, 200, 100));
    textView->setText(c.text);
    const Bitmap bitmap = Renderer::render(*screenWith(textView));
    // The three probes are the first line's start, its end near the edge, and the band from y 84
    // to 100, so the text fills the view from top to bottom.
    EXPECT_GT(count(bitmap, Rect(5, 8, 20, 14), 1, isDark), 10) << "the first line starts";
    EXPECT_GT(count(bitmap, c.lineEnd, 1, isDark), 10) << "and goes on to the edge";
    EXPECT_GT(count(bitmap, Rect(5, 84, 190, 16), 1, isDark), 30) << "the last lines";
  }
}

}  // namespace
}  // namespace platform::render
