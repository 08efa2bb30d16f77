/*
 * Tests how Driver simulates a finger. tap, tapGesture, drag and selectSegment act only where a
 * real touch could land, and each returns an Outcome that is false when refused, naming the view
 * actually hit and giving a message that says why. The fixture builds a root view named game with
 * a background tap recogniser, a panel at y 100 holding a button, and a hidden cover over the
 * button, and it counts button actions and background taps. The last test checks that
 * resetPlatform undoes the global settings a test changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace platform::ui::testing {
namespace {

// A null hit becomes "(none)" so the table can compare names as strings.
std::string nameOf(const std::shared_ptr<View>& view) {
  return view ? view->name() : "(none)";
}

// The game's screen at the bottom with a background tap recogniser, a panel holding a button,
// and a cover in front of the button that is hidden until a case shows it.
class DriverTouchTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Set here as well as at construction, because the table test calls SetUp again on the same
    // fixture object.
    buttonTaps = 0;
    gameTaps = 0;
    root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    root->view()->setName("game");
    auto background = std::make_shared<TapGestureRecognizer>(
        [this](const std::shared_ptr<GestureRecognizer>&) { ++gameTaps; });
    root->view()->addGestureRecognizer(background);

    // In window coordinates the button spans x 20 to 120 and y 120 to 160, with its centre at (70,
    // 140); the cover runs from (0, 100) to (200, 200) and so sits over that centre once shown.
    panel = std::make_shared<View>(Rect(0, 100, 375, 300));
    panel->setName("panel");
    root->view()->addSubview(panel);
    button = std::make_shared<Button>(Rect(20, 20, 100, 40));
    button->setName("button");
    button->addAction([this](const std::shared_ptr<View>&) { ++buttonTaps; },
                      ControlEvent::TouchUpInside);
    panel->addSubview(button);
    cover = std::make_shared<View>(Rect(0, 100, 200, 100));
    cover->setName("cover");
    cover->setHidden(true);
    root->view()->addSubview(cover);
  }

  std::shared_ptr<ViewController> root;
  std::shared_ptr<View> panel;
  std::shared_ptr<Button> button;
  std::shared_ptr<View> cover;
  int buttonTaps = 0;
  int gameTaps = 0;
};

TEST_F(DriverTouchTest, ATapReachesOnlyWhatAFingerCouldReachAndSaysWhyNot) {
  // One row per way a tap can fail. done and hit are the expected result, message must appear
  // within the driver's explanation, and gameTaps, where set, is the expected background count;
  // nullopt leaves that count unchecked.
  struct Case {
    const char* title;
    std::function<void()> arrange;
    bool done;
    const char* hit;
    const char* message;
    // The game's background recogniser hears a tap that lands on a plain view in front of it.
    std::optional<int> gameTaps;
  };
  // In the row for the button past its panel's edge, the button's centre sits at y 420 in the
  // panel, beyond the panel's height of 300, so the finger lands on game.
  const std::vector<Case> cases = {
      {"a plain button", [] {}, true, "button", "", 0},
      {"a view in front", [this] { cover->setHidden(false); }, false, "cover",
       "went to View 'cover', which is in front of it", 1},
      {"a hidden button", [this] { button->setHidden(true); }, false, "panel",
       "Button 'button' is hidden", 1},
      {"a transparent button", [this] { button->setAlpha(0.005); }, false, "panel",
       "Button 'button' is transparent (alpha 0.005)", 1},
      {"a busy panel", [this] { panel->setUserInteractionEnabled(false); }, false, "game",
       "Button 'button' is inside View 'panel', which takes no touches", 1},
      {"a hidden panel", [this] { panel->setHidden(true); }, false, "game",
       "is inside View 'panel', which is hidden", 1},
      {"a disabled button", [this] { button->setEnabled(false); }, false, "button",
       "reached it, but Button 'button' is disabled: its action did not fire", std::nullopt},
      {"a button past its panel's edge", [this] { button->setFrame(Rect(20, 400, 100, 40)); },
       false, "game", "around it: its centre is outside a superview's bounds", 1},
      {"a panel taken off screen", [this] { panel->removeFromSuperview(); }, false, "(none)",
       "Button 'button' is not on screen (in no window)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case starts from a freshly built scene, since its arrange step would otherwise change
    // the scene the next case sees.
    TearDown();
    SetUp();
    c.arrange();

    const Outcome tapped = driver.tap(button);

    EXPECT_EQ(tapped.done, c.done) << tapped;
    EXPECT_EQ(nameOf(tapped.hit), c.hit);
    EXPECT_NE(tapped.message.find(c.message), std::string::npos) << tapped;
    EXPECT_EQ(buttonTaps, c.done ? 1 : 0);
    if (c.gameTaps) {
      EXPECT_EQ(gameTaps, *c.gameTaps);
    }
  }
}

TEST_F(DriverTouchTest, ATapGestureNeedsAViewThatTakesTouchesAndIsNotCovered) {
  // Placed in the panel at window y 300 to 330, clear of both the button and the hidden cover.
  auto terms = std::make_shared<Label>(Rect(20, 200, 200, 30));
  terms->setName("labelTerms");
  int opened = 0;
  terms->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
      [&opened](const std::shared_ptr<GestureRecognizer>&) { ++opened; }));
  panel->addSubview(terms);

  // A label takes no touches until a screen turns them on.
  const Outcome refused = driver.tapGesture(terms);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.message.find("takes no touches"), std::string::npos) << refused;

  terms->setUserInteractionEnabled(true);
  EXPECT_TRUE(driver.tapGesture(terms));
  EXPECT_EQ(opened, 1);
  // Only the label's own recogniser: the game's background hears nothing.
  EXPECT_EQ(gameTaps, 0);

  // A screen presented over the game covers the label.
  root->presentViewController(std::make_shared<ViewController>(), false);
  const Outcome covered = driver.tapGesture(terms);
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.message.find("is in front of it"), std::string::npos) << covered;
  EXPECT_EQ(opened, 1);

  // The panel has no tap recogniser of its own, so a gesture tap on it is refused.
  const Outcome bare = driver.tapGesture(panel);
  EXPECT_FALSE(bare);
}

// Remembers where each touch of a drag was, in its superview's coordinates.
class DragRecorder : public Control {
 public:
  using Control::Control;
  // Each phase logs the first touch in the superview's coordinates, then passes the touches on to
  // Control so its own handling still runs.
  void touchesBegan(const std::vector<Touch>& t) override {
    note("began", t);
    Control::touchesBegan(t);
  }
  void touchesMoved(const std::vector<Touch>& t) override {
    note("moved", t);
    Control::touchesMoved(t);
  }
  void touchesEnded(const std::vector<Touch>& t) override {
    note("ended", t);
    Control::touchesEnded(t);
  }
  std::vector<std::string> log;

 private:
  void note(const char* phase, const std::vector<Touch>& t) {
    // front expects every phase to carry at least one touch.
    const Point p = t.front().locationInView(superview().get());
    log.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y)));
  }
};

TEST_F(DriverTouchTest, ADragGoesToTheViewUnderTheFirstTouchInEvenSteps) {
  auto launcher = std::make_shared<DragRecorder>(Rect(300, 0, 50, 50));
  launcher->setName("launcher");
  panel->addSubview(launcher);

  // The launcher spans window x 300 to 350 and y 100 to 150, so the start at (325, 125) is on it.
  // In panel coordinates the drag runs from (325, 25) to (125, 225) in four moves of (-50, +50),
  // and ended repeats the last point.
  const Outcome dragged = driver.drag({325, 125}, {125, 325}, 4);

  ASSERT_TRUE(dragged) << dragged;
  EXPECT_EQ(dragged.hit, launcher);
  EXPECT_EQ(launcher->log,
            (std::vector<std::string>{"began 325,25", "moved 275,75", "moved 225,125",
                                      "moved 175,175", "moved 125,225", "ended 125,225"}));

  // The start point lies outside the window, so no view takes the touch.
  const Outcome outside = driver.drag({-5, -5}, {10, 10});
  EXPECT_FALSE(outside);
  EXPECT_NE(outside.message.find("nothing took the touch"), std::string::npos) << outside;
}

TEST_F(DriverTouchTest, ASegmentPickSendsValueChangedOnlyForANewReachableSegment) {
  auto tabs = std::make_shared<SegmentedControl>(Rect(20, 200, 300, 30),
                                                 std::vector<std::string>{"Nạp", "Rút"});
  tabs->setName("segmentType");
  int changes = 0;
  tabs->addAction([&changes](const std::shared_ptr<View>&) { ++changes; },
                  ControlEvent::ValueChanged);
  panel->addSubview(tabs);

  // The second pick of the same segment is not new, so ValueChanged fires only once.
  EXPECT_TRUE(driver.selectSegment(tabs, 1));
  EXPECT_TRUE(driver.selectSegment(tabs, 1));
  EXPECT_EQ(tabs->selectedSegmentIndex(), 1);
  EXPECT_EQ(changes, 1);

  // Index 2 is past the two segments, and once disabled the control refuses index 0 as well, so
  // changes stays at 1.
  const Outcome missing = driver.selectSegment(tabs, 2);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.message.find("it has 2 segments"), std::string::npos) << missing;
  tabs->setEnabled(false);
  EXPECT_FALSE(driver.selectSegment(tabs, 0));
  EXPECT_EQ(changes, 1);
}

TEST_F(DriverTouchTest, ResetPlatformUndoesWhatATestChanged) {
  auto field = std::make_shared<TextField>(Rect(20, 250, 200, 30));
  panel->addSubview(field);
  // Each call below changes global state: focus, orientation, idiom, transparency, time zone, the
  // current date and the clock.
  ASSERT_TRUE(driver.focus(field));
  driver.rotate(InterfaceOrientation::LandscapeLeft);
  driver.setIdiom(UserInterfaceIdiom::Pad);
  driver.setReduceTransparency(true);
  driver.setTimeZone(TimeZone::forSecondsFromGMT(7 * 3600));
  driver.setNow(Date(1715342400));
  driver.advance(5);

  Driver::resetPlatform();

  // The fixture's window is still alive, yet every check below expects the defaults: no focus,
  // portrait, phone, UTC, a manual clock at 0 and no key window.
  EXPECT_EQ(View::firstResponder(), nullptr);
  EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
  EXPECT_EQ(Device::current().userInterfaceIdiom(), UserInterfaceIdiom::Phone);
  EXPECT_FALSE(Application::shared().isReduceTransparencyEnabled());
  EXPECT_EQ(TimeZone::system(), TimeZone::utc());
  EXPECT_NE(Date::now(), Date(1715342400));
  EXPECT_TRUE(RunLoop::main().isManualClock());
  EXPECT_EQ(RunLoop::main().now(), 0);
  EXPECT_EQ(Application::shared().keyWindow(), nullptr);
}

}  // namespace
}  // namespace platform::ui::testing
