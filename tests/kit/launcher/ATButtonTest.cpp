/*
 * Tests the floating launcher button: where it snaps, how it saves its place, and how touches
 * drive it. ATButtonTest places a bare button in a full-screen parent on a 320 by 568 screen. It
 * checks the snap target, the animated snap that saves a truncated origin to user defaults, and
 * the starting frame. ATButtonTouchTest sets up the kit with its overlay and feeds touches through
 * a driver. It checks that the first touch only snaps, that a tap posts Event_ATButtonExpand, and
 * how drags and cancelled touches end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/launcher/LauncherFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TouchPhase;

class ATButtonTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    // Fixes the screen at 320 by 568, so the expected points in the snap cases hold whatever the
    // base fixture set.
    platform::ui::Screen::main().setBounds(Rect(0, 0, 320, 568));
  }

  // A bare button in a full-screen parent, without the overlay around it.
  std::shared_ptr<ATButton> placedButton(Point origin) {
    parent_ = std::make_shared<platform::ui::View>(platform::ui::Screen::main().bounds());
    auto made = ATButton::create();
    made->setButtonStickySide(0);  // no snap when it joins
    parent_->addSubview(made);
    // The frame is moved while the sticky side is still 0, so the placement itself causes no snap.
    // The default is restored afterwards so the calculation under test uses it.
    made->setFrame(Rect(origin, made->frame().size));
    made->setButtonStickySide(ATButton::kDefaultStickySide);
    return made;
  }

  std::shared_ptr<platform::ui::View> parent_;
};

struct SnapCase {
  Point from;
  Point expected;
  const char* why;
};

// Distances are signed and ignore the button's size: left is x, top is y, right is W - x and
// bottom is H - y. The smallest wins, and a tie goes to the top. For {250, 300} the distances are
// 250, 300, 70 and 268, so the right edge wins and x becomes 320 - 44 = 276. On the top or bottom
// edge, x is held between 0 and W - w.
TEST_F(ATButtonTest, SnapsToTheNearestEdgeAndStaysWhollyOnScreen) {
  // Phone button 44 x 40.5 on a 320 x 568 screen.
  const SnapCase cases[] = {
      {{10, 300}, {0, 300}, "left edge: 10 < 268"},
      {{150, 20}, {150, 0}, "top edge: 20 < 150"},
      {{276, 300}, {276, 300}, "right side measures 320 - 276 = 44, stays"},
      {{250, 300}, {276, 300}, "right edge: 70 < 268"},
      {{100, 100}, {100, 0}, "a tie goes to the top"},
      {{150, 560}, {150, 568 - 40.5}, "bottom edge, y limited"},
      {{10, -30}, {10, 0}, "above the top: y limited, to the top"},
      // Kept wholly on screen on the top and bottom edges.
      {{300, 10}, {276, 0}, "top edge, x + w beyond W"},
      {{-20, 5}, {0, 5}, "signed distances: -20 < 5 goes to the side"},
      {{-20, -30}, {0, 0}, "top edge, x below 0 is raised"},
      {{-20, 600}, {0, 568 - 40.5}, "bottom edge, x below 0 is raised"},
  };
  for (const SnapCase& c : cases) {
    auto made = placedButton(c.from);
    EXPECT_EQ(made->calculateStickyEdgeDestinationPosition(), c.expected) << c.why;
  }
}

// {12.7, 300.9} snaps left to x 0. Nothing is saved until the run loop advances by kSnapDuration.
// The completion then reports true and the origin is stored as truncated ints, 0 and 300.
TEST_F(ATButtonTest, SnapAnimatesThenSavesTruncatedOrigin) {
  auto made = placedButton({12.7, 300.9});
  made->setFrame(Rect({12.7, 300.9}, made->frame().size));
  bool reported = false;
  made->adjustControlPositionWithCompletion([&](bool moved) { reported = moved; });
  EXPECT_FALSE(platform::UserDefaults::standard().contains(ATButton::kPosXKey));
  platform::RunLoop::main().advance(ATButton::kSnapDuration);
  EXPECT_TRUE(reported);
  auto& defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults.objectForKey(ATButton::kPosXKey), platform::Value(0));
  EXPECT_EQ(defaults.objectForKey(ATButton::kPosYKey), platform::Value(300));
}

TEST_F(ATButtonTest, StickySideZeroNeitherSnapsNorSaves) {
  auto made = placedButton({150, 300});
  made->setButtonStickySide(0);
  std::optional<bool> reported;
  made->adjustControlPositionWithCompletion([&](bool moved) { reported = moved; });
  settle();
  // With sticky side 0 the completion still runs, with false. The frame stays where it was and no
  // position is saved.
  EXPECT_EQ(reported, false);
  EXPECT_EQ(made->frame().origin, (Point{150, 300}));
  EXPECT_FALSE(platform::UserDefaults::standard().contains(ATButton::kPosXKey));
}

TEST_F(ATButtonTest, StartsAtTheSavedPlaceElseOnTheLeftHalfWayDown) {
  // With nothing saved, the phone button is 44 by 40.5 at x 0 and y 284, half of 568. A saved X
  // alone is ignored; both keys are needed. On a pad the size becomes 65 by 61.
  EXPECT_EQ(ATButton::create()->frame(), Rect(0, 284, 44, 40.5));
  platform::UserDefaults::standard().set(ATButton::kPosXKey, 276);
  EXPECT_EQ(ATButton::create()->frame().origin, (Point{0, 284})) << "a partial place is ignored";
  platform::UserDefaults::standard().set(ATButton::kPosYKey, 100);
  EXPECT_EQ(ATButton::create()->frame().origin, (Point{276, 100}));
  platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
  EXPECT_EQ(ATButton::create()->frame().size, (platform::ui::Size{65, 61}));
}

// The touch state machine through the overlay, as a finger drives it.
class ATButtonTouchTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpKit();
    settle();
    driver_ = std::make_unique<platform::ui::testing::Driver>(window_);
  }
  Point centre() const { return button()->frame().center(); }
  // A tap is Began and Ended at the same point, the button's centre. An end even half a point away
  // is not a tap.
  void tapButton() {
    const Point p = centre();
    driver_->touch(TouchPhase::Began, p);
    driver_->touch(TouchPhase::Ended, p);
  }
  std::unique_ptr<platform::ui::testing::Driver> driver_;
};

TEST_F(ATButtonTouchTest, FirstTouchOnlySnapsThenATapOpens) {
  tapButton();
  // The first tap on a new button posts nothing and the second posts Event_ATButtonExpand. By the
  // time control returns, the screen it opened has already cleared the open flag.
  EXPECT_EQ(bus().names().size(), 0u) << "the first touch on a new button only snaps";
  tapButton();
  EXPECT_EQ(namesOf({Event_ATButtonExpand}), std::vector<std::string>{Event_ATButtonExpand});
  EXPECT_FALSE(button()->isOpen()) << "the login screen opened and cleared the open flag";
}

TEST_F(ATButtonTouchTest, ATouchEndingAnywhereElseIsNoTap) {
  tapButton();
  const Point p = centre();
  driver_->touch(TouchPhase::Began, p);
  driver_->touch(TouchPhase::Ended, {p.x + 0.5, p.y});
  EXPECT_FALSE(bus().saw(Event_ATButtonExpand)) << "half a point away is not a tap";

  // A drag of 40 points whose last movement was 3 points: not dragged, but away: snaps only.
  driver_->touch(TouchPhase::Began, p);
  driver_->touch(TouchPhase::Moved, {p.x + 37, p.y});
  // While moving, the button follows the finger: a 37-point move takes the origin from 0 to 37.
  EXPECT_EQ(button()->frame().origin.x, 37);
  driver_->touch(TouchPhase::Ended, {p.x + 40, p.y});
  EXPECT_FALSE(bus().saw(Event_ATButtonExpand));
  settle();
  // After the release it snaps back to the left edge and saves its y as an int.
  EXPECT_EQ(button()->frame().origin.x, 0);
  EXPECT_EQ(platform::UserDefaults::standard().objectForKey(ATButton::kPosYKey),
            platform::Value(static_cast<int>(button()->frame().origin.y)));
}

TEST_F(ATButtonTouchTest, ADragWhileOpenAnnouncesItselfOnce) {
  overlay()->hideATButton();
  overlay()->showATButton();
  button()->setIsOpen(true);
  const Point p = centre();
  driver_->touch(TouchPhase::Began, p);
  driver_->touch(TouchPhase::Moved, {p.x + 10, p.y + 10});
  driver_->touch(TouchPhase::Moved, {p.x + 20, p.y + 20});
  // Two moves produce only one Event_ATButtonExpand. The first move while open posts it and clears
  // isOpen, so the second move finds the button closed. The centre moves by exactly the finger's
  // 20 and 20.
  EXPECT_EQ(namesOf({Event_ATButtonExpand}).size(), 1u);
  EXPECT_FALSE(button()->isOpen());
  EXPECT_EQ(button()->frame().center(), (Point{p.x + 20, p.y + 20})) << "keeps its finger offset";
}

// The game's input layer may take a touch back mid-drag (focus lost, a system gesture): the drag
// ends there as a release does, and a taken-back touch never opens the kit.
TEST_F(ATButtonTouchTest, ACancelledTouchEndsTheDragOnAnEdgeAndNeverTaps) {
  const double W = platform::ui::Screen::main().bounds().size.width;
  const double H = platform::ui::Screen::main().bounds().size.height;
  const platform::ui::Size size = ATButton::buttonSize();
  struct Case {
    const char* name;
    Point to;  // where the finger drags the centre before the touch is taken back
    Point expected;
  };
  // Past the corner, the button snaps onto both the right and bottom limits. Dragged to (300,
  // 300), the origin's y is 300 minus half the height, and the button snaps to the right edge
  // while keeping that y.
  const Case cases[] = {
      // The finger went past the window's corner: the button comes back wholly inside it.
      {"past the window's edge", {500, 900}, {W - size.width, H - size.height}},
      {"inside the window", {300, 300}, {W - size.width, 300 - size.height / 2}},
      {"without moving", {}, {}},
  };
  tapButton();  // the first touch on a new button only snaps; from here a tap would open
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus().clear();
    const Rect before = button()->frame();
    const Point from = centre();
    driver_->touch(TouchPhase::Began, from);
    const bool moves = c.to != Point{};
    // Ten Moved steps, each one tenth of the way, with the last landing on c.to. The case without
    // movement skips them and cancels where it began.
    for (int step = 1; moves && step <= 10; ++step) {
      driver_->touch(TouchPhase::Moved, {from.x + (c.to.x - from.x) * step / 10,
                                         from.y + (c.to.y - from.y) * step / 10});
    }
    // A Cancelled touch ends the drag as a release does, so the button snaps and saves. It never
    // counts as a tap, even when it ends where it began.
    driver_->touch(TouchPhase::Cancelled, moves ? c.to : from);
    settle();
    EXPECT_FALSE(bus().saw(Event_ATButtonExpand)) << "a taken-back touch is no tap";
    EXPECT_FALSE(button()->isOpen());
    if (!moves) {
      EXPECT_EQ(button()->frame(), before) << "nothing happens";
      continue;
    }
    // The ten moves add up tenths, which binary doubles hold only nearly.
    EXPECT_NEAR(button()->frame().origin.x, c.expected.x, 1e-9);
    EXPECT_NEAR(button()->frame().origin.y, c.expected.y, 1e-9);
    const Rect f = button()->frame();
    // Even when the finger ended off screen, the whole frame must lie within 0 to W and 0 to H.
    EXPECT_TRUE(f.minX() >= 0 && f.minY() >= 0 && f.maxX() <= W && f.maxY() <= H) << "in reach";
    auto& defaults = platform::UserDefaults::standard();
    // The saved place is the expected origin truncated to ints.
    EXPECT_EQ(defaults.objectForKey(ATButton::kPosXKey),
              platform::Value(static_cast<int>(c.expected.x)));
    EXPECT_EQ(defaults.objectForKey(ATButton::kPosYKey),
              platform::Value(static_cast<int>(c.expected.y)));
  }
  // Cancelled touches leave the tap logic working: a normal tap afterwards still opens the kit.
  tapButton();
  EXPECT_TRUE(bus().saw(Event_ATButtonExpand)) << "a tap still opens after them";
}

}  // namespace
}  // namespace orvek::testing
