/*
 * Checks ViewAnimation against a manually driven main RunLoop. Model values change as soon as an
 * animation block runs, while completions, presentation values and redraw marks follow the clock
 * as advance() moves it. The fixture resets the platform before and after each test so no running
 * animation, queued completion or clock time carries over, and record() builds completions that
 * append "name:true" or "name:false" to a shared list. The tests cover superseding by property and
 * view, delays and curves, cancellation, views freed mid-animation, nesting, presentation
 * interpolation, redraw marks, slide-in and slide-away departures, and a clock that is set back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/testing/Driver.h"

namespace platform::ui {
namespace {

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::Driver::resetPlatform(); }
  void TearDown() override { testing::Driver::resetPlatform(); }

  // Records each completion as "name:true" / "name:false".
  ViewAnimation::Completion record(const std::string& name) {
    // Captures name by value, so the label survives the caller's temporary string; it also
    // captures this to reach completions.
    return [this, name](bool finished) {
      completions.push_back(name + (finished ? ":true" : ":false"));
    };
  }

  // A 50x50 view at the origin whose centre starts at (25,25), which the tests that move it by
  // centre rely on.
  std::shared_ptr<View> button = std::make_shared<View>(Rect(0, 0, 50, 50));
  std::vector<std::string> completions;
};

TEST_F(AnimationTest, TheModelChangesAtOnceAndTheCompletionWaitsForTheClock) {
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0); }, record("hide"));
  EXPECT_EQ(button->alpha(), 0) << "the model reads the new value right away";
  EXPECT_TRUE(ViewAnimation::isAnimating(*button));
  EXPECT_TRUE(ViewAnimation::isAnimating(*button, "alpha"));
  EXPECT_FALSE(ViewAnimation::isAnimating(*button, "position"));

  // runUntilIdle drains queued work without moving the clock, so the completion cannot fire here;
  // it needs the full 0.25 s, split as 0.24 then 0.01 to show it fires no earlier.
  RunLoop::main().runUntilIdle();
  RunLoop::main().advance(0.24);
  EXPECT_TRUE(completions.empty());
  RunLoop::main().advance(0.01);
  EXPECT_EQ(completions, (std::vector<std::string>{"hide:true"}));
  EXPECT_FALSE(ViewAnimation::isAnimating(*button));
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertySupersedesTheRunningOne) {
  ViewAnimation::animate(
      0.25,
      [&] {
        // Only the last value set in the block, 0.5, becomes the model value this animation runs
        // to.
        button->setAlpha(1);
        button->setAlpha(0.5);
      },
      record("show"));
  RunLoop::main().advance(0.1);
  // A second alpha animation on the same view at 0.1 s supersedes the first; it ends at 0.1 + 0.25
  // = 0.35 s, which the 0.24 and 0.01 advances below reach exactly.
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0); },
      [&](bool finished) {
        completions.push_back(std::string("hide:") + (finished ? "true" : "false"));
      });
  // The superseded completion runs on the main queue without any clock time passing, and it
  // sees the newest model value.
  EXPECT_TRUE(completions.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, (std::vector<std::string>{"show:false"}));
  EXPECT_EQ(button->alpha(), 0);

  RunLoop::main().advance(0.24);
  EXPECT_EQ(completions.size(), 1u);
  RunLoop::main().advance(0.01);
  EXPECT_EQ(completions, (std::vector<std::string>{"show:false", "hide:true"}));
  EXPECT_EQ(ViewAnimation::runningCount(), 0u);
}

TEST_F(AnimationTest, OtherPropertiesOtherViewsAndUnchangedValuesDoNotSupersede) {
  auto other = std::make_shared<View>(Rect(0, 0, 10, 10));
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0.5); }, record("fade"));
  ViewAnimation::animate(
      0.25, [&] { button->setFrame(Rect(100, 0, 50, 50)); }, record("snap"));
  ViewAnimation::animate(
      0.25, [&] { other->setAlpha(0.2); }, record("other"));
  // button's alpha is already 0.5 from the first block, so nothing changes. It still counts as
  // running and does not cut the fade short, which gives four running animations.
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0.5); }, record("same value"));
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(ViewAnimation::runningCount(), 4u);
  RunLoop::main().advance(0.25);
  EXPECT_EQ(completions,
            (std::vector<std::string>{"fade:true", "snap:true", "other:true", "same value:true"}));
}

TEST_F(AnimationTest, DelayCurveAndWithoutAnimation) {
  ViewAnimation::Options options;
  options.delay = 0.3;
  options.curve = ViewAnimation::Curve::Linear;
  // A delay of 0.3 plus a duration of 0.1 puts the end at 0.4 s, so nothing completes at 0.39 and
  // the move completes on the next 0.01.
  ViewAnimation::animate(
      0.1, options,
      [&] {
        button->setCenter({200, 200});
        // The alpha change inside performWithoutAnimation reaches the model at once and is not
        // registered as an animation, while the centre change around it is.
        ViewAnimation::performWithoutAnimation([&] { button->setAlpha(0.4); });
      },
      record("move"));
  EXPECT_EQ(button->alpha(), 0.4);
  EXPECT_FALSE(ViewAnimation::isAnimating(*button, "alpha"));
  const auto info = ViewAnimation::runningAnimation(*button, "position");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->duration, 0.1);
  EXPECT_EQ(info->delay, 0.3);
  EXPECT_EQ(info->curve, ViewAnimation::Curve::Linear);
  RunLoop::main().advance(0.39);
  EXPECT_TRUE(completions.empty());
  RunLoop::main().advance(0.01);
  EXPECT_EQ(completions, (std::vector<std::string>{"move:true"}));
}

TEST_F(AnimationTest, CancellingTheFadeCompletesItUnfinished) {
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0); }, record("fade"));
  // Cancelling removes the animation at once but queues its completion with false, which runs when
  // the main queue is drained rather than inside this call.
  ViewAnimation::cancelAnimations(*button);
  EXPECT_FALSE(ViewAnimation::isAnimating(*button));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, (std::vector<std::string>{"fade:false"}));
  RunLoop::main().advance(1);
  EXPECT_EQ(completions.size(), 1u) << "a cancelled animation completes once";
}

TEST_F(AnimationTest, AViewFreedMidAnimationLeavesACompletionThatStillRunsSafely) {
  std::weak_ptr<View> weak = button;
  ViewAnimation::animate(
      0.25, [&] { button->setAlpha(0); },
      [&, weak](bool finished) {
        completions.push_back(weak.expired() && finished ? "gone:true" : "unexpected");
      });
  button.reset();
  // The newcomer may occupy the freed view's address. The count of two shows its fade does not
  // supersede the freed view's, and that one still completes as finished.
  auto newcomer = std::make_shared<View>();  // may reuse the freed address
  ViewAnimation::animate(
      0.25, [&] { newcomer->setAlpha(0); }, record("newcomer"));
  EXPECT_EQ(ViewAnimation::runningCount(), 2u) << "a freed view's animation is not superseded";
  RunLoop::main().advance(0.25);
  EXPECT_EQ(completions, (std::vector<std::string>{"gone:true", "newcomer:true"}));
}

TEST_F(AnimationTest, ANestedAnimationOwnsItsOwnChanges) {
  auto other = std::make_shared<View>();
  ViewAnimation::animate(
      0.5,
      [&] {
        button->setAlpha(0);
        // The inner block's change belongs to the inner animation, 0.1 s on other, and the outer
        // keeps only button's change at 0.5 s; the inner completes first, at 0.1 s.
        ViewAnimation::animate(
            0.1, [&] { other->setAlpha(0); }, record("inner"));
      },
      record("outer"));
  EXPECT_EQ(ViewAnimation::runningAnimation(*other)->duration, 0.1);
  EXPECT_EQ(ViewAnimation::runningAnimation(*button)->duration, 0.5);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(completions, (std::vector<std::string>{"inner:true", "outer:true"}));
}

// --- What is shown while an animation runs ---------------------------------------------------

TEST_F(AnimationTest, ThePresentationRunsFromTheShownValueToTheModelWithTheCurve) {
  struct Case {
    std::string name;
    ViewAnimation::Curve curve;
    // Where the change has got to at a quarter, half and three quarters of the time.
    std::vector<double> progress;
  };
  const std::vector<Case> cases{
      {"linear", ViewAnimation::Curve::Linear, {0.25, 0.5, 0.75}},
      {"ease in and out: slow at both ends", ViewAnimation::Curve::EaseInOut, {0.129, 0.5, 0.871}},
      {"ease in: slow at the start", ViewAnimation::Curve::EaseIn, {0.093, 0.315, 0.622}},
      {"ease out: slow at the end", ViewAnimation::Curve::EaseOut, {0.378, 0.685, 0.907}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    testing::Driver::resetPlatform();
    auto view = std::make_shared<View>(Rect(0, 0, 40, 20));
    ViewAnimation::Options options;
    options.curve = test.curve;
    // With a delay of 0.5 and a duration of 1, the first check after the delay falls at 0.75 s of
    // clock, a quarter of the way through, and each further 0.25 adds a quarter.
    options.delay = 0.5;
    ViewAnimation::animate(1, options, [&] {
      view->setAlpha(0.2);
      view->setFrame(Rect(100, 50, 80, 60));
    });
    // The model has its new values at once; what is shown starts where the view was.
    EXPECT_EQ(view->alpha(), 0.2);
    EXPECT_EQ(view->frame(), Rect(100, 50, 80, 60));
    RunLoop::main().advance(0.5);
    EXPECT_DOUBLE_EQ(ViewAnimation::presentationAlpha(*view, ViewAnimation::presentationTime()), 1)
        << "unchanged through the delay";
    for (std::size_t i = 0; i < test.progress.size(); ++i) {
      RunLoop::main().advance(0.25);
      const double p = test.progress[i];
      const double time = ViewAnimation::presentationTime();
      // Alpha runs from the shown 1 to the model 0.2, so progress p shows 1 - 0.8p; for the linear
      // case at a quarter that is 0.8.
      EXPECT_NEAR(ViewAnimation::presentationAlpha(*view, time), 1 - 0.8 * p, 0.002);
      const Rect shown = ViewAnimation::presentationFrame(*view, time);
      // The frame goes from (0,0,40,20) to (100,50,80,60), and each edge moves by p times its
      // change. For example, width 40 + 40p is 50 at p = 0.25 under the linear curve.
      EXPECT_NEAR(shown.minX(), 100 * p, 0.2);
      EXPECT_NEAR(shown.minY(), 50 * p, 0.1);
      EXPECT_NEAR(shown.width(), 40 + 40 * p, 0.1);
      EXPECT_NEAR(shown.height(), 20 + 40 * p, 0.1);
    }
    RunLoop::main().advance(0.25);
    const double end = ViewAnimation::presentationTime();
    // At the end the presentation must equal the model exactly, not just within the tolerances
    // above.
    EXPECT_EQ(ViewAnimation::presentationAlpha(*view, end), 0.2) << "the model's exactly";
    EXPECT_EQ(ViewAnimation::presentationFrame(*view, end), Rect(100, 50, 80, 60));
  }
}

TEST_F(AnimationTest, AnAnimationThatOvertakesAnotherStartsWhereTheViewShows) {
  ViewAnimation::Options linear;
  linear.curve = ViewAnimation::Curve::Linear;
  // Moving the centre from (25,25) to (125,25) takes minX from 0 to 100, so half way through the
  // linear second it shows 50.
  ViewAnimation::animate(1, linear, [&] { button->setCenter({125, 25}); });
  RunLoop::main().advance(0.5);
  ASSERT_EQ(ViewAnimation::presentationFrame(*button, ViewAnimation::presentationTime()).minX(),
            50);
  // The new animation starts from the shown 50 and heads for minX 0, so after half of it the view
  // shows 50 - 25 = 25.
  ViewAnimation::animate(1, linear, [&] { button->setCenter({25, 25}); });
  EXPECT_EQ(ViewAnimation::presentationFrame(*button, ViewAnimation::presentationTime()).minX(), 50)
      << "no jump back to the model";
  RunLoop::main().advance(0.5);
  EXPECT_EQ(ViewAnimation::presentationFrame(*button, ViewAnimation::presentationTime()).minX(),
            25);
  // A change of the model without animation carries the running presentation with it.
  button->setCenter({35, 25});
  EXPECT_EQ(ViewAnimation::presentationFrame(*button, ViewAnimation::presentationTime()).minX(),
            35);
  ViewAnimation::cancelAnimations(*button);
  EXPECT_EQ(ViewAnimation::presentationFrame(*button, ViewAnimation::presentationTime()).minX(), 10)
      << "a cancelled animation shows the model";
}

TEST_F(AnimationTest, AnAnimatingViewIsMarkedAtEachTurnAndOnceWhenItEndsNeverAfter) {
  auto parent = std::make_shared<View>(Rect(0, 0, 300, 300));
  parent->addSubview(button);
  auto still = std::make_shared<View>(Rect(0, 100, 10, 10));
  parent->addSubview(still);
  const auto clearMarks = [&] {
    for (const auto& view : {parent, button, still}) {
      view->clearNeedsDisplay();
    }
  };
  ViewAnimation::animate(0.25, [&] { button->setAlpha(0); });
  int marked = 0;
  // Twenty frames of 1/64 s overshoot the 0.25 s fade by four frames, which must leave the button
  // unmarked.
  for (int frame = 1; frame <= 20; ++frame) {
    // Marks are cleared before each advance so each check sees only what that frame marked; still
    // never animates and must stay unmarked.
    clearMarks();
    RunLoop::main().advance(1.0 / 64);
    marked += button->needsDisplay() ? 1 : 0;
    EXPECT_FALSE(still->needsDisplay());
    if (frame <= 16) {
      EXPECT_TRUE(button->needsDisplay()) << "frame " << frame;
      // The parent reports a subtree mark while its child animates.
      EXPECT_TRUE(parent->subtreeNeedsDisplay()) << "frame " << frame;
    }
  }
  EXPECT_EQ(marked, 16) << "a quarter second of 64 Hz frames, the last one at the model value";
}

TEST_F(AnimationTest, AFadeMarksTheViewForItsAlphaAndAMoveForWhatItDraws) {
  struct Case {
    std::string name;
    std::function<void(View&)> change;
    bool alpha;
    bool drawing;
  };
  const std::vector<Case> cases{
      {"alpha set", [](View& view) { view.setAlpha(0.5); }, true, false},
      {"faded", [](View& view) { ViewAnimation::animate(0.25, [&] { view.setAlpha(0); }); }, true,
       false},
      {"moved",
       [](View& view) {
         ViewAnimation::animate(0.25, [&] { view.setFrame(Rect(40, 0, 50, 50)); });
       },
       false, true},
      {"faded and moved",
       [](View& view) {
         ViewAnimation::animate(0.25, [&] {
           view.setAlpha(0);
           view.setFrame(Rect(40, 0, 50, 50));
         });
       },
       true, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto parent = std::make_shared<View>(Rect(0, 0, 300, 300));
    auto view = std::make_shared<View>(Rect(0, 0, 50, 50));
    parent->addSubview(view);
    // As drawn: no mark left.
    parent->clearNeedsDisplay();
    view->clearNeedsDisplay();
    test.change(*view);
    // The change itself, then a few turns of the animation.
    for (int turn = 0; turn < 3; ++turn) {
      SCOPED_TRACE(turn);
      // A pure alpha change marks only alpha, and a frame change marks what is drawn; both kinds
      // must also set needsDisplay and the parent's subtree mark.
      EXPECT_EQ(view->alphaNeedsDisplay(), test.alpha);
      EXPECT_EQ(view->drawingNeedsDisplay(), test.drawing);
      EXPECT_TRUE(view->needsDisplay());
      EXPECT_TRUE(parent->subtreeNeedsDisplay());
      parent->clearNeedsDisplay();
      view->clearNeedsDisplay();
      RunLoop::main().advance(1.0 / 64);
      // With no animation running, this case sets a new alpha each turn (0.25, then 0.5, then
      // 0.25), each differing from the last, so every turn has a fresh change to mark.
      if (test.name == "alpha set") {
        view->setAlpha(turn % 2 ? 0.5 : 0.25);
      }
    }
    // Clears animations left by this case before the next one starts.
    ViewAnimation::reset();
  }
}

TEST_F(AnimationTest, SlidesMoveOnlyWhatIsShownAndAViewSlidingAwayShowsOverItsOldSuperview) {
  auto window = std::make_shared<View>(Rect(0, 0, 200, 400));
  auto screen = std::make_shared<View>(Rect(0, 0, 200, 400));
  window->addSubview(screen);
  // slideIn puts the model in place at once and shows the view offset by (0,400). The presentation
  // starts at y 400, passes y 200 half way and reaches 0 after 0.25 s.
  ViewAnimation::slideIn(screen, {0, 400}, 0.25);
  EXPECT_EQ(screen->frame(), Rect(0, 0, 200, 400)) << "the model is in place at once";
  EXPECT_EQ(ViewAnimation::presentationFrame(*screen, ViewAnimation::presentationTime()),
            Rect(0, 400, 200, 400));
  RunLoop::main().advance(0.125);
  EXPECT_NEAR(ViewAnimation::presentationFrame(*screen, ViewAnimation::presentationTime()).minY(),
              200, 1e-9);
  RunLoop::main().advance(0.125);
  EXPECT_EQ(ViewAnimation::presentationFrame(*screen, ViewAnimation::presentationTime()),
            Rect(0, 0, 200, 400));

  // slideAway leaves the view in the tree; departures lists only views removed while their slide
  // runs.
  ViewAnimation::slideAway(screen, {0, 400}, 0.25);
  EXPECT_TRUE(ViewAnimation::departures(*window, ViewAnimation::presentationTime()).empty())
      << "it shows in the tree until it leaves";
  // Once the view is removed and the test's reference dropped, the slide keeps it alive so it can
  // still be shown over window, at y 200 half way.
  screen->removeFromSuperview();
  std::weak_ptr<View> gone = screen;
  screen.reset();
  RunLoop::main().advance(0.125);
  {
    const auto departures = ViewAnimation::departures(*window, ViewAnimation::presentationTime());
    ASSERT_EQ(departures.size(), 1u);
    EXPECT_NEAR(departures[0].frame.minY(), 200, 1e-9);
  }
  RunLoop::main().advance(0.125);
  EXPECT_TRUE(ViewAnimation::departures(*window, ViewAnimation::presentationTime()).empty());
  EXPECT_TRUE(gone.expired()) << "nothing holds it once it has gone";
}

TEST_F(AnimationTest, AViewSlidingAwayIsLetGoAtOnceWhenItsOldSuperviewGoes) {
  auto window = std::make_shared<View>(Rect(0, 0, 200, 400));
  auto screen = std::make_shared<View>(Rect(0, 0, 200, 400));
  screen->addSubview(button);
  window->addSubview(screen);
  ViewAnimation::slideAway(screen, {0, 400}, 0.25);
  screen->removeFromSuperview();
  std::weak_ptr<View> gone = screen;
  screen.reset();
  RunLoop::main().advance(1.0 / 64);
  ASSERT_FALSE(gone.expired()) << "held while it shows";
  // With window gone the departing screen has nothing to show over, so it is released on the next
  // frame, and the button it held is detached with it.
  window.reset();
  RunLoop::main().advance(1.0 / 64);
  EXPECT_TRUE(gone.expired()) << "nothing left to show it over, long before its slide would end";
  EXPECT_FALSE(button->superview()) << "what it held went with it";
}

// A host or a test may set the clock back (a new manual clock). The picture shows the moment of
// the new clock from then on: what starts there runs from its start to its end, once.
TEST_F(AnimationTest, AfterTheClockIsSetBackAnAnimationRunsFromItsStartToItsEnd) {
  // Advancing 10 s and then installing a manual clock at 0 sets presentation time back for
  // everything started afterwards.
  RunLoop::main().advance(10);
  RunLoop::main().useManualClock(0);
  auto window = std::make_shared<View>(Rect(0, 0, 200, 400));
  auto screen = std::make_shared<View>(Rect(0, 0, 200, 400));
  window->addSubview(screen);
  ViewAnimation::slideIn(screen, {0, 400}, 0.25);
  ViewAnimation::animate(0.25, [&] { screen->setAlpha(0); });

  struct Shown {
    double top;
    double alpha;
  };
  const auto shown = [&] {
    const double time = ViewAnimation::presentationTime();
    return Shown{ViewAnimation::presentationFrame(*screen, time).minY(),
                 ViewAnimation::presentationAlpha(*screen, time)};
  };
  // One sample is taken before any clock turn and another after draining the queue, so the start
  // values are checked both before and after queued work runs with no time passing.
  std::vector<Shown> frames{shown()};
  RunLoop::main().runUntilIdle();
  frames.push_back(shown());
  // Sixteen frames of 1/64 s make exactly the 0.25 s of both animations.
  for (int frame = 1; frame <= 16; ++frame) {
    RunLoop::main().advance(1.0 / 64);
    frames.push_back(shown());
  }
  EXPECT_EQ(frames.front().top, 400) << "the start, not the end of the last clock's moment";
  EXPECT_EQ(frames.front().alpha, 1);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_LE(frames[i].top, frames[i - 1].top) << "frame " << i << " moves back";
    EXPECT_LE(frames[i].alpha, frames[i - 1].alpha) << "frame " << i << " moves back";
  }
  EXPECT_EQ(frames.back().top, 0) << "in place at the end";
  EXPECT_EQ(frames.back().alpha, 0);
  EXPECT_EQ(ViewAnimation::runningCount(), 0u) << "ended with the new clock's quarter second";
}

}  // namespace
}  // namespace platform::ui
