#include <gtest/gtest.h>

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
    return [this, name](bool finished) {
      completions.push_back(name + (finished ? ":true" : ":false"));
    };
  }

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
        button->setAlpha(1);
        button->setAlpha(0.5);
      },
      record("show"));
  RunLoop::main().advance(0.1);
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
  ViewAnimation::animate(
      0.1, options,
      [&] {
        button->setCenter({200, 200});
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
        ViewAnimation::animate(
            0.1, [&] { other->setAlpha(0); }, record("inner"));
      },
      record("outer"));
  EXPECT_EQ(ViewAnimation::runningAnimation(*other)->duration, 0.1);
  EXPECT_EQ(ViewAnimation::runningAnimation(*button)->duration, 0.5);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(completions, (std::vector<std::string>{"inner:true", "outer:true"}));
}

}  // namespace
}  // namespace platform::ui
