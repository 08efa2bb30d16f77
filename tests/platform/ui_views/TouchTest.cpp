/*
 * Checks which view a touch reaches and what then fires. Hit testing skips hidden, nearly
 * transparent and non-interactive views, and passes through an overlay at every point it does not
 * claim. A button's TouchUpInside depends on the button being enabled and visible and on its
 * ancestors taking touches. The nearest enabled, unvetoed tap recognizer wins, and a drag stays
 * with the control it began on. Each test starts from the fixture's 320x480 window, whose
 * full-size "game" view takes any point nothing else claims. Touches go through the fixture's
 * dispatcher or the static tapCenterOf, and timing cases move the main run loop's clock by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace platform::ui {
namespace {

// Claims only the points inside its button, like the launcher overlay over the game.
class ButtonOnlyOverlay : public View {
 public:
  using View::View;
  // The point is in the overlay's own coordinates, as the children's frames are. With the button
  // at (10,200,50,50), (30,220) falls inside it and (200,300) does not, so the dispatcher looks
  // past the overlay for the second.
  bool pointInside(Point point) const override {
    for (const auto& child : subviews()) {
      if (child->frame().contains(point)) {
        return true;
      }
    }
    return false;
  }
};

// A control that records where its touches were, in its superview's coordinates (the launcher
// button follows the finger that way).
class DragRecorder : public Control {
 public:
  using Control::Control;
  // Each phase is logged before it is passed to Control, so highlighting and the control events
  // still happen as they would without the recorder.
  void touchesBegan(const std::vector<Touch>& t) override {
    record("began", t);
    Control::touchesBegan(t);
  }
  void touchesMoved(const std::vector<Touch>& t) override {
    record("moved", t);
    Control::touchesMoved(t);
  }
  void touchesEnded(const std::vector<Touch>& t) override {
    record("ended", t);
    Control::touchesEnded(t);
  }
  void record(const std::string& phase, const std::vector<Touch>& t) {
    // Only the first touch is logged, so each call needs a non-empty vector. The superview here is
    // the game view at the window's origin, so a window point such as (200,300) is logged
    // unchanged even though it lies outside the control.
    const Point p = t.front().locationInView(superview().get());
    log.push_back(phase + " " + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y)));
  }
  std::vector<std::string> log;
};

class TouchTest : public ::testing::Test {
 protected:
  // The platform is reset before anything is built, so each test starts from the platform's reset
  // state. The game view is added first and sits at the back, under whatever a test adds later.
  void SetUp() override {
    testing::Driver::resetPlatform();
    window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    game = std::make_shared<View>(Rect(0, 0, 320, 480));
    game->setName("game");
    window->addSubview(game);
    dispatcher.setRoot(window);
  }

  // The action captures `taps` by reference, so the caller's counter must outlive every tap that
  // reaches the button. Only TouchUpInside counts.
  std::shared_ptr<Button> makeButton(const std::shared_ptr<View>& parent, Rect frame, int& taps) {
    auto button = std::make_shared<Button>(frame);
    button->addAction([&taps](const std::shared_ptr<View>&) { ++taps; },
                      ControlEvent::TouchUpInside);
    parent->addSubview(button);
    return button;
  }

  // The counter is captured by reference, as in makeButton. The recognizer is returned so a test
  // can change its taps required, enabled state or delegate.
  std::shared_ptr<TapGestureRecognizer> addTapRecognizer(const std::shared_ptr<View>& view,
                                                         int& fired) {
    auto recognizer = std::make_shared<TapGestureRecognizer>(
        [&fired](const std::shared_ptr<GestureRecognizer>&) { ++fired; });
    view->addGestureRecognizer(recognizer);
    return recognizer;
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<View> game;
  TouchDispatcher dispatcher;
};

TEST_F(TouchTest, ViewsThatTakeNoTouchesLetThemThroughToTheGame) {
  const std::vector<std::pair<std::string, std::function<void(View&)>>> cases = {
      {"hidden", [](View& v) { v.setHidden(true); }},
      {"alpha below 0.01", [](View& v) { v.setAlpha(0.009); }},
      {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }},
  };
  // Each cover is added last, so it starts out front-most. It is removed at the end so the next
  // case starts with only the game view.
  for (const auto& [what, make] : cases) {
    auto cover = std::make_shared<View>(Rect(0, 0, 320, 480));
    window->addSubview(cover);
    EXPECT_EQ(dispatcher.tap({100, 100}), cover) << what;
    make(*cover);
    EXPECT_EQ(dispatcher.tap({100, 100}), game) << what;
    cover->removeFromSuperview();
  }
  // Alpha 0.01 still counts as visible.
  auto faint = std::make_shared<View>(Rect(0, 0, 320, 480));
  // 0.01 is the first alpha that still takes touches, while 0.009 in the cases above lets them
  // through.
  faint->setAlpha(0.01);
  window->addSubview(faint);
  EXPECT_EQ(dispatcher.tap({100, 100}), faint);
}

TEST_F(TouchTest, AnOverlayThatClaimsOnlyItsButtonPassesEveryOtherPointToTheGame) {
  auto overlay = std::make_shared<ButtonOnlyOverlay>(Rect(0, 0, 320, 480));
  window->addSubview(overlay);
  int taps = 0;
  auto button = makeButton(overlay, Rect(10, 200, 50, 50), taps);

  // The overlay covers this point but claims it not, so the tap goes on to the game view behind
  // it.
  EXPECT_EQ(dispatcher.tap({200, 300}), game);
  EXPECT_EQ(dispatcher.tap({30, 220}), button);
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, ATapFiresTouchUpInsideOnlyOnAnEnabledVisibleButtonWithInteractiveAncestors) {
  auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(screen);
  int taps = 0;
  auto button = makeButton(screen, Rect(100, 100, 80, 40), taps);

  // tapCenterOf needs no dispatcher and returns the view that took the tap. The button is only
  // reached while it sits in the window that the fixture set up.
  EXPECT_EQ(TouchDispatcher::tapCenterOf(button), button);
  EXPECT_EQ(taps, 1);

  button->setEnabled(false);
  EXPECT_EQ(TouchDispatcher::tapCenterOf(button), button) << "a disabled button swallows the tap";
  EXPECT_EQ(taps, 1);

  button->setEnabled(true);
  button->setHidden(true);
  // A hidden button is skipped altogether, so the tap reaches its superview rather than being
  // swallowed.
  EXPECT_EQ(TouchDispatcher::tapCenterOf(button), screen);
  EXPECT_EQ(taps, 1);

  button->setHidden(false);
  screen->setUserInteractionEnabled(false);  // the busy indicator's state
  // With interaction off on the screen, its whole subtree is skipped, so even the enabled, visible
  // button is passed over.
  EXPECT_EQ(TouchDispatcher::tapCenterOf(button), game);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(button->takesTouchesWithAncestors());

  screen->setUserInteractionEnabled(true);
  EXPECT_TRUE(button->takesTouchesWithAncestors());
  TouchDispatcher::tapCenterOf(button);
  EXPECT_EQ(taps, 2);
}

TEST_F(TouchTest, ATapOnAButtonDoesNotAlsoFireTheBackgroundTapRecognizer) {
  auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(screen);
  int background = 0;
  addTapRecognizer(screen, background);
  int taps = 0;
  auto button = makeButton(screen, Rect(100, 100, 80, 40), taps);
  auto label = std::make_shared<Label>(Rect(100, 200, 80, 20));  // interaction off
  screen->addSubview(label);

  // The button takes the tap, so the recognizer on its superview does not fire.
  TouchDispatcher::tapCenterOf(button);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(background, 0);

  // A label takes no touch: the tap lands on the screen behind it.
  EXPECT_EQ(TouchDispatcher::tapCenterOf(label), screen);
  EXPECT_EQ(background, 1);

  // A disabled button does nothing itself, so the background recogniser gets the tap.
  button->setEnabled(false);
  // The button is still hit but refuses the tap, and the tap then counts for the screen's
  // recognizer.
  TouchDispatcher::tapCenterOf(button);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(background, 2);
}

TEST_F(TouchTest, TheNearestRecognizerWinsAndAVetoOrADisabledOneDefersToTheNextUp) {
  auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(screen);
  auto label = std::make_shared<Label>(Rect(0, 0, 100, 20));
  label->setUserInteractionEnabled(true);  // the tappable terms label
  screen->addSubview(label);
  int background = 0;
  int terms = 0;
  addTapRecognizer(screen, background);
  auto termsTap = addTapRecognizer(label, terms);

  // The label's own recognizer is the nearest, so the screen's recognizer stays quiet.
  TouchDispatcher::tapCenterOf(label);
  EXPECT_EQ(terms, 1);
  EXPECT_EQ(background, 0);
  EXPECT_EQ(termsTap->view(), label);

  termsTap->setEnabled(false);
  // A disabled recognizer defers to the next one up the tree rather than swallowing the tap.
  TouchDispatcher::tapCenterOf(label);
  EXPECT_EQ(terms, 1);
  EXPECT_EQ(background, 1);

  struct Veto : GestureRecognizerDelegate {
    bool gestureRecognizerShouldBegin(const std::shared_ptr<GestureRecognizer>&) override {
      return false;
    }
  };
  auto veto = std::make_shared<Veto>();
  termsTap->setEnabled(true);
  termsTap->setDelegate(veto);
  // A delegate that refuses to begin works like disabling: the screen's recognizer takes the tap.
  TouchDispatcher::tapCenterOf(label);
  EXPECT_EQ(terms, 1);
  EXPECT_EQ(background, 2);
  veto.reset();  // the delegate is not owned: once gone, the default answers apply
  TouchDispatcher::tapCenterOf(label);
  EXPECT_EQ(terms, 2);
}

TEST_F(TouchTest, ADoubleTapNeedsTwoTapsCloseInClockTime) {
  int fired = 0;
  auto recognizer = addTapRecognizer(game, fired);
  // The first two taps are 1.0 s apart and do not pair, so nothing fires. The third comes 0.2 s
  // after the second and completes the double tap. The allowed gap therefore lies between those
  // two values.
  recognizer->setNumberOfTapsRequired(2);
  dispatcher.tap({10, 10});
  RunLoop::main().advance(1.0);
  dispatcher.tap({10, 10});
  EXPECT_EQ(fired, 0);
  RunLoop::main().advance(0.2);
  dispatcher.tap({10, 10});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(recognizer->locationInView(game.get()), (Point{10, 10}));
}

TEST_F(TouchTest, ADragFollowsTheFingerOutsideTheControlAndOnlyEndingInsideCountsAsATap) {
  auto control = std::make_shared<DragRecorder>(Rect(10, 10, 50, 50));
  game->addSubview(control);
  std::vector<std::string> events;
  control->addAction([&](const std::shared_ptr<View>&) { events.push_back("up inside"); },
                     ControlEvent::TouchUpInside);
  control->addAction([&](const std::shared_ptr<View>&) { events.push_back("up outside"); },
                     ControlEvent::TouchUpOutside);
  control->addAction([&](const std::shared_ptr<View>&) { events.push_back("exit"); },
                     ControlEvent::TouchDragExit);
  int background = 0;
  addTapRecognizer(game, background);

  // send returns the view that got the phase. Later phases return the same control even when the
  // finger is far outside it.
  EXPECT_EQ(dispatcher.send(TouchPhase::Began, {20, 20}), control);
  EXPECT_TRUE(control->isHighlighted());
  EXPECT_EQ(dispatcher.send(TouchPhase::Moved, {200, 300}), control);
  // Leaving the control's frame drops the highlight and fires TouchDragExit.
  EXPECT_FALSE(control->isHighlighted());
  dispatcher.send(TouchPhase::Ended, {200, 310});
  EXPECT_EQ(control->log,
            (std::vector<std::string>{"began 20,20", "moved 200,300", "ended 200,310"}));
  EXPECT_EQ(events, (std::vector<std::string>{"exit", "up outside"}));
  // The control kept the touch to the end, so the game view's tap recognizer never saw a tap.
  EXPECT_EQ(background, 0);

  // Leaving and coming back still ends inside.
  events.clear();
  dispatcher.send(TouchPhase::Began, {20, 20});
  dispatcher.send(TouchPhase::Moved, {200, 300});
  dispatcher.send(TouchPhase::Moved, {30, 30});
  dispatcher.send(TouchPhase::Ended, {30, 30});
  // Only one exit is logged, since no event for coming back in is registered. Ending at (30,30),
  // inside (10,10,50,50), gives TouchUpInside.
  EXPECT_EQ(events, (std::vector<std::string>{"exit", "up inside"}));
  // Once Ended is sent, the dispatcher no longer tracks a view.
  EXPECT_EQ(dispatcher.trackedView(), nullptr);
}

TEST_F(TouchTest, AFingerThatLeavesTheViewIsNoTapForItsRecognizer) {
  int fired = 0;
  auto target = std::make_shared<View>(Rect(0, 0, 50, 50));
  game->addSubview(target);
  addTapRecognizer(target, fired);
  dispatcher.send(TouchPhase::Began, {10, 10});
  dispatcher.send(TouchPhase::Moved, {100, 100});
  dispatcher.send(TouchPhase::Moved, {10, 10});
  // Unlike the control above, a recognizer whose finger left the view does not count a tap, even
  // when the finger ends back inside.
  dispatcher.send(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(fired, 0);
}

TEST_F(TouchTest, SegmentsAndSwitchesAnswerAPersonsTapButNotCode) {
  auto segments = std::make_shared<SegmentedControl>(Rect(0, 0, 300, 30),
                                                     std::vector<std::string>{"A", "B", "C"});
  auto toggle = std::make_shared<Switch>(Rect(0, 100, 50, 30));
  game->addSubview(segments);
  game->addSubview(toggle);
  int segmentChanges = 0;
  int switchChanges = 0;
  segments->addAction([&](const std::shared_ptr<View>&) { ++segmentChanges; },
                      ControlEvent::ValueChanged);
  toggle->addAction([&](const std::shared_ptr<View>&) { ++switchChanges; },
                    ControlEvent::ValueChanged);

  // Values set from code send no ValueChanged, which the zero sum below checks.
  segments->setSelectedSegmentIndex(0);
  toggle->setOn(true);
  EXPECT_EQ(segmentChanges + switchChanges, 0);

  // The 300-point control holds three segments of 100 points each, so x = 250 selects index 2 and
  // x = 260 hits the same segment again.
  dispatcher.tap({250, 15});
  EXPECT_EQ(segments->selectedSegmentIndex(), 2);
  dispatcher.tap({260, 15});  // the selected segment again: no change
  EXPECT_EQ(segmentChanges, 1);
  // (10,110) is inside the switch at (0,100,50,30) and turns it from on to off.
  dispatcher.tap({10, 110});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(switchChanges, 1);
}

TEST_F(TouchTest, AnActionThatClosesTheScreenDuringTheTapIsSafe) {
  auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(screen);
  auto button = std::make_shared<Button>(Rect(0, 0, 50, 50));
  screen->addSubview(button);
  std::weak_ptr<View> weakScreen = screen;
  button->addAction(
      [weakScreen](const std::shared_ptr<View>&) {
        if (auto s = weakScreen.lock()) {
          s->removeFromSuperview();
        }
      },
      ControlEvent::TouchUpInside);
  std::weak_ptr<Button> weakButton = button;
  // Once both are reset, only the view tree holds the screen and the button. The action removes
  // the screen during the tap, and the test checks that both are freed afterwards.
  screen.reset();
  button.reset();
  dispatcher.tap({10, 10});
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakButton.expired());
}

}  // namespace
}  // namespace platform::ui
