/*
 * Checks the view tree's bookkeeping. This covers moving views between superviews and the
 * callbacks each one gets, subview order, and refused moves that would make a cycle. It also
 * covers freeing of removed views, tag search, point and rect conversion, bounds and centre,
 * autoresizing and layout passes. The rest checks storyboard property keys, colour parsing and
 * printing, and the describe lines used in failure messages. Each test builds its own views. The
 * ones that need answers in window coordinates put them in a 320x480 window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// Records the tree callbacks it receives, with the window it sees at that moment.
class RecordingView : public View {
 public:
  using View::View;
  // Both callbacks read the tree at the moment they run, so each entry records whether the move
  // gave or took away a superview or a window.
  void didMoveToSuperview() override {
    events.push_back(superview() ? "superview" : "no superview");
  }
  void didMoveToWindow() override { events.push_back(window() ? "window" : "no window"); }
  void layoutSubviews() override { ++layouts; }
  std::vector<std::string> events;
  int layouts = 0;
};

TEST(ViewTreeTest, AddingAViewElsewhereMovesItAndTellsTheWholeSubtreeAboutTheWindow) {
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  auto offscreen = std::make_shared<View>();
  auto child = std::make_shared<RecordingView>();
  auto grandchild = std::make_shared<RecordingView>();
  child->addSubview(grandchild);
  // Adding the grandchild logged its own superview event. Clearing it leaves only what the later
  // moves send.
  grandchild->events.clear();

  offscreen->addSubview(child);
  // The offscreen parent has no window, so the child gets a superview callback but no window
  // callback.
  EXPECT_EQ(child->events, (std::vector<std::string>{"superview"}));
  EXPECT_EQ(child->window(), nullptr);

  window->addSubview(child);
  EXPECT_TRUE(offscreen->subviews().empty());
  EXPECT_EQ(child->superview(), window);
  EXPECT_EQ(grandchild->window(), window);
  // The window comes before the superview, as on the phone.
  EXPECT_EQ(child->events, (std::vector<std::string>{"superview", "window", "superview"}));
  // The grandchild's superview does not change, so it only learns about the window.
  EXPECT_EQ(grandchild->events, (std::vector<std::string>{"window"}));

  child->removeFromSuperview();
  EXPECT_EQ(grandchild->window(), nullptr);
  EXPECT_EQ(grandchild->events, (std::vector<std::string>{"window", "no window"}));
  EXPECT_EQ(child->events.back(), "no superview");
}

TEST(ViewTreeTest, OrderAndIllegalMoves) {
  auto parent = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto c = std::make_shared<View>();
  parent->addSubview(a);
  parent->addSubview(b);
  // Index 0 is the back of the list, and bringSubviewToFront moves a view to the end.
  parent->insertSubview(c, 0);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  parent->bringSubviewToFront(c);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
  parent->addSubview(a);  // already a subview: moves to the front, no duplicate
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));

  // Handing over a reference into the old superview's own list is safe.
  auto other = std::make_shared<View>();
  // front() refers to an element of the very list that addSubview removes b from. The test checks
  // that b still arrives intact in `other`.
  other->addSubview(parent->subviews().front());
  EXPECT_EQ(other->subviews(), (std::vector<std::shared_ptr<View>>{b}));
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a}));
  // b goes back to the back of the list, so parent has three subviews again for the cycle checks
  // below.
  parent->insertSubview(b, 0);

  a->addSubview(parent);  // would make a cycle: refused
  EXPECT_EQ(parent->superview(), nullptr);
  EXPECT_TRUE(a->subviews().empty());
  // Adding a view to itself is refused too, so the count stays at 3.
  parent->addSubview(parent);
  EXPECT_EQ(parent->subviews().size(), 3u);
}

TEST(ViewTreeTest, ARemovedViewThatNobodyHoldsIsFreedAndItsChildrenForgetIt) {
  auto parent = std::make_shared<View>();
  auto child = std::make_shared<View>();
  std::weak_ptr<View> weakChild = child;
  auto grandchild = std::make_shared<View>();
  child->addSubview(grandchild);
  parent->addSubview(child);
  child.reset();
  // The temporary from lock() keeps the child alive only for this call. After it, the tree's
  // reference was the last one. The grandchild's superview then reads nullptr rather than pointing
  // at the freed view.
  weakChild.lock()->removeFromSuperview();
  EXPECT_TRUE(weakChild.expired());
  EXPECT_EQ(grandchild->superview(), nullptr);
}

TEST(ViewTreeTest, ViewWithTagSearchesDepthFirstIncludingItself) {
  auto root = std::make_shared<View>();
  auto first = std::make_shared<View>();
  auto deep = std::make_shared<View>();
  auto second = std::make_shared<View>();
  first->addSubview(deep);
  root->addSubview(first);
  root->addSubview(second);
  deep->setTag(7);
  second->setTag(7);
  root->setTag(1);
  // The search checks the view itself, then each subtree in order. The deep view inside `first` is
  // found before the shallower `second`.
  EXPECT_EQ(root->viewWithTag(7), deep);
  EXPECT_EQ(root->viewWithTag(1), root);
  EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(ViewTreeTest, ConvertsPointsThroughFramesAndBoundsOrigins) {
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  auto outer = std::make_shared<View>(Rect(10, 20, 200, 200));
  auto scrolled = std::make_shared<View>(Rect(5, 5, 100, 100));
  scrolled->setBounds(Rect(0, 30, 100, 100));  // scrolled down by 30
  auto inner = std::make_shared<View>(Rect(1, 40, 10, 10));
  window->addSubview(outer);
  outer->addSubview(scrolled);
  scrolled->addSubview(inner);

  struct Case {
    const View* from;
    Point point;
    const View* to;
    Point expected;
  };
  // A nullptr target means window coordinates. Each step adds a frame origin and subtracts the
  // bounds origin. Inner (0,0) becomes (1,40) in scrolled and (1+5, 40+5-30) = (6,15) in outer,
  // then (16,35) in the window. Inner (2,3) becomes (8,18) in outer by the same steps.
  const Case cases[] = {
      {outer.get(), {0, 0}, nullptr, {10, 20}},    {scrolled.get(), {0, 30}, nullptr, {15, 25}},
      {inner.get(), {0, 0}, nullptr, {16, 35}},    {inner.get(), {2, 3}, outer.get(), {8, 18}},
      {outer.get(), {8, 18}, inner.get(), {2, 3}}, {window.get(), {16, 35}, inner.get(), {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.from->convertPointTo(c.point, c.to), c.expected)
        << c.from << " (" << c.point.x << "," << c.point.y << ")";
  }
  EXPECT_EQ(inner->convertPointFrom({16, 35}, nullptr), (Point{0, 0}));
  // A touch holds a window point. Converting (16,35) back gives (6,15) in outer and (1,40) in
  // scrolled.
  EXPECT_EQ((Touch{{16, 35}}.locationInView(scrolled.get())), (Point{1, 40}));
  EXPECT_EQ(inner->convertRectTo(inner->bounds(), nullptr), Rect(16, 35, 10, 10));
}

TEST(ViewTreeTest, BoundsSizeChangesAroundTheCentreAndCenterMovesTheFrame) {
  auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
  view->setBounds(Rect(0, 0, 300, 300));
  // The centre stays at (50,50), so a 300-point size puts the origin at 50 - 150 = -100. The later
  // centre of (10,10) gives 10 - 150 = -140.
  EXPECT_EQ(view->frame(), Rect(-100, -100, 300, 300));
  view->setCenter({10, 10});
  EXPECT_EQ(view->frame(), Rect(-140, -140, 300, 300));
}

TEST(ViewTreeTest, AutoresizingFollowsTheSuperviewsNewSize) {
  auto panel = std::make_shared<View>(Rect(0, 0, 320, 480));
  auto blur = std::make_shared<View>(Rect(0, 0, 320, 480));
  blur->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
  auto close = std::make_shared<View>(Rect(280, 10, 30, 30));  // pinned to the top right
  close->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleBottomMargin);
  auto fixed = std::make_shared<View>(Rect(10, 10, 50, 50));
  panel->addSubview(blur);
  panel->addSubview(close);
  panel->addSubview(fixed);

  // Width grows by 160 and height shrinks by 160. The blur view takes the new size, and the close
  // button's flexible left margin moves it from x = 280 to 440. Its top margin is fixed, so y
  // stays at 10, and the view with no mask keeps its frame.
  panel->setFrame(Rect(0, 0, 480, 320));  // rotated
  EXPECT_EQ(blur->frame(), Rect(0, 0, 480, 320));
  EXPECT_EQ(close->frame(), Rect(440, 10, 30, 30));
  EXPECT_EQ(fixed->frame(), Rect(10, 10, 50, 50));
}

TEST(ViewTreeTest, LayoutIfNeededRunsOnceUntilTheLayoutIsInvalidatedAgain) {
  auto parent = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
  auto child = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
  parent->addSubview(child);
  // The first call lays out parent and child once each. The second finds nothing left to do.
  parent->layoutIfNeeded();
  parent->layoutIfNeeded();
  EXPECT_EQ(parent->layouts, 1);
  EXPECT_EQ(child->layouts, 1);

  child->setFrame(Rect(5, 5, 10, 10));  // moved, same size: nothing to lay out
  parent->layoutIfNeeded();
  EXPECT_EQ(child->layouts, 1);
  child->setFrame(Rect(5, 5, 20, 20));
  parent->layoutIfNeeded();
  // The child's size change lays out only the child, while a move alone lays out nothing. The
  // parent runs again only after setNeedsLayout.
  EXPECT_EQ(child->layouts, 2);
  EXPECT_EQ(parent->layouts, 1);
  parent->setNeedsLayout();
  parent->layoutIfNeeded();
  EXPECT_EQ(parent->layouts, 2);
}

TEST(ViewTreeTest, SetPropertyTakesTheStoryboardKeysAndRefusesTheRest) {
  auto view = std::make_shared<View>();
  EXPECT_TRUE(view->setProperty("frame", Value(List{1, 2, 3.5, 4})));
  EXPECT_TRUE(view->setProperty("hidden", true));
  EXPECT_TRUE(view->setProperty("alpha", 0.5));
  EXPECT_TRUE(view->setProperty("tag", 114));
  EXPECT_TRUE(view->setProperty("userInteractionEnabled", false));
  EXPECT_TRUE(view->setProperty("backgroundColor", "clear"));
  // Each pair of hex digits is one channel on the 0-255 scale, as the expected rgba on the
  // borderColor check spells out.
  EXPECT_TRUE(view->setProperty("borderColor", "07762C"));
  EXPECT_TRUE(view->setProperty("cornerRadius", 5));
  EXPECT_EQ(view->frame(), Rect(1, 2, 3.5, 4));
  EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(view->alpha(), 0.5);
  EXPECT_EQ(view->tag(), 114);
  EXPECT_FALSE(view->isUserInteractionEnabled());
  EXPECT_EQ(view->backgroundColor(), Color::clear());
  EXPECT_EQ(view->layer().borderColor, Color::rgba(7 / 255.0, 0x76 / 255.0, 0x2C / 255.0));
  EXPECT_EQ(view->layer().cornerRadius, 5);

  EXPECT_FALSE(view->setProperty("noSuchKey", 1));
  // A frame list needs four numbers, and a key whose value has the wrong type or does not parse is
  // refused.
  EXPECT_FALSE(view->setProperty("frame", Value(List{1, 2, 3})));
  EXPECT_FALSE(view->setProperty("backgroundColor", "not a colour"));
  EXPECT_FALSE(view->setProperty("hidden", "yes"));
  // A subclass key falls back to its base and refuses what neither knows.
  auto field = std::make_shared<TextField>();
  // keyboardType 5 maps to PhonePad, while 42 is out of range and refused. "title" belongs to
  // neither TextField nor View.
  EXPECT_TRUE(field->setProperty("keyboardType", 5));
  EXPECT_TRUE(field->setProperty("secureTextEntry", true));
  EXPECT_TRUE(field->setProperty("placeholderColor", "AAAAAA"));
  EXPECT_TRUE(field->setProperty("enabled", false));
  EXPECT_TRUE(field->setProperty("hidden", true));
  EXPECT_TRUE(field->setProperty("font", "SFUFuturaBook 17"));
  EXPECT_FALSE(field->setProperty("keyboardType", 42));
  EXPECT_FALSE(field->setProperty("title", "x"));
  EXPECT_EQ(field->keyboardType(), KeyboardType::PhonePad);
  EXPECT_TRUE(field->isSecureTextEntry());
  EXPECT_EQ(field->placeholderColor(), Color::fromString("AAAAAA"));
  EXPECT_FALSE(field->isEnabled());
  EXPECT_TRUE(field->isHidden());
  EXPECT_EQ(field->font(), Font::named("SFUFuturaBook", 17));
}

TEST(ViewTreeTest, ColoursParseFromHexAndNamesAndPrintBackTheSameWay) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // Six hex digits give RGB, with an optional '#' and either letter case. Eight digits add alpha
  // as the last pair. Names are read as well, and other lengths or non-hex digits give nullopt.
  const Case cases[] = {
      {"FF0000", Color::redColor()},
      {"#00ff00", Color::greenColor()},
      {"00000080", Color::rgba(0, 0, 0, 128 / 255.0)},
      {"lightGray", Color::lightGray()},
      {"clear", Color::clear()},
      {"12345", std::nullopt},
      {"GGGGGG", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Color::fromString(c.text), c.expected) << c.text;
  }
  // Printing gives uppercase hex, with eight digits only when alpha is not full. Clear prints by
  // name, but gray prints as hex.
  for (const char* hex : {"E5C708", "999999", "07762C", "10993E80"}) {
    EXPECT_EQ(Color::fromString(hex)->describe(), hex);
  }
  EXPECT_EQ(Color::clear().describe(), "clear");
  EXPECT_EQ(Color::gray().describe(), "808080");
}

TEST(ViewTreeTest, DescribeLinesShowWhatAPersonSees) {
  auto label = std::make_shared<Label>(Rect(0, 0, 100, 20));
  label->setName("labelUser");
  label->setText("Tài khoản");
  // A line holds the class, name if set and frame, then flags such as noInteraction, disabled or
  // hidden, then the quoted text or title.
  EXPECT_EQ(label->describe(), "Label labelUser (0,0,100,20) noInteraction text=\"Tài khoản\"");

  auto button = std::make_shared<Button>(Rect(10, 10, 80, 30));
  button->setName("btnAccept");
  button->setTitle("Đồng ý");
  button->setEnabled(false);
  EXPECT_EQ(button->describe(), "Button btnAccept (10,10,80,30) disabled title=\"Đồng ý\"");

  auto field = std::make_shared<TextField>(Rect(0, 0, 100, 30));
  field->setPlaceholder("Mật khẩu");
  field->setSecureTextEntry(true);
  field->setText("hunter2");
  field->setHidden(true);
  const auto line = field->describe();
  // With secure entry on, the typed text never appears in the line, but the placeholder does.
  EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  EXPECT_NE(line.find("placeholder=\"Mật khẩu\""), std::string::npos) << line;
  EXPECT_NE(line.find(" hidden"), std::string::npos) << line;

  auto image = std::make_shared<ImageView>(Image::withName("icon_phone_brown"));
  EXPECT_NE(image->describe().find("image=icon_phone_brown"), std::string::npos);

  auto spinner = std::make_shared<ActivityIndicatorView>();
  // A new activity indicator is hidden, takes no touches and is not animating.
  EXPECT_NE(spinner->describe().find("hidden noInteraction stopped"), std::string::npos)
      << spinner->describe();
}

TEST(ViewTreeTest, DescribeTreeLeavesOutWhatCannotBeSeen) {
  auto root = std::make_shared<View>(Rect(0, 0, 10, 10));
  auto shown = std::make_shared<Label>();
  shown->setText("shown");
  auto hiddenParent = std::make_shared<View>();
  hiddenParent->setHidden(true);
  auto hiddenChild = std::make_shared<Label>();
  hiddenChild->setText("under a hidden parent");
  auto faded = std::make_shared<Label>();
  faded->setAlpha(0);
  faded->setText("faded");
  root->addSubview(shown);
  root->addSubview(hiddenParent);
  hiddenParent->addSubview(hiddenChild);
  root->addSubview(faded);

  // By default a hidden view is left out along with its whole subtree, and so is a view with alpha
  // 0. Each level of depth is indented by two spaces.
  const auto visible = root->describeTree();
  EXPECT_NE(visible.find("\n  Label (0,0,0,0) noInteraction text=\"shown\"\n"), std::string::npos)
      << visible;
  EXPECT_EQ(visible.find("under a hidden parent"), std::string::npos) << visible;
  EXPECT_EQ(visible.find("faded"), std::string::npos) << visible;
  // Passing false includes every view. The child of the hidden parent then appears at depth two
  // with four spaces.
  const auto everything = root->describeTree(false);
  EXPECT_NE(everything.find("    Label (0,0,0,0) noInteraction text=\"under a hidden parent\""),
            std::string::npos)
      << everything;
  EXPECT_FALSE(hiddenChild->isVisibleOnScreen());
  EXPECT_TRUE(shown->isVisibleOnScreen());
}

}  // namespace
}  // namespace platform::ui
