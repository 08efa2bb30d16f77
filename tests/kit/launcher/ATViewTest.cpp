/*
 * Drives the launcher overlay ATView through the Orvek facade and through the notifications that
 * screens post on the default center. It checks which screens open in a popover and which are
 * presented modally. It also covers how the launcher hides, fades and comes back, which touches
 * the kit's views take and which go to the game, and the busy indicator, toasts and share sheet.
 * It checks that a reloaded overlay takes over the old one's popover. Time moves only through
 * settle() and the main run loop's advance, so each fade or glide can be stopped halfway.
 * LauncherFramesTest adds a renderer that keeps a picture at double density between frames and
 * checks that only the launcher's pixels are redrawn.
 */
#include <gtest/gtest.h>

#include "Utility/XUtility.h"
#include "View/Screen/VCBase.h"
#include "kit/launcher/LauncherFixture.h"
#include "platform/packs/ActivityOverlay.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/VisualEffectView.h"

namespace orvek::testing {
namespace {

using platform::ui::NavigationController;
using platform::ui::ViewController;

class ATViewTest : public LauncherFixture {
 protected:
  void SetUp() override {
    // The kit is set up over the fixture's window, and the overlay settles before every test.
    LauncherFixture::SetUp();
    setUpKit();
    settle();
  }
  static void post(const char* name, platform::Value payload = {}) {
    // The payload defaults to an empty Value. Several tests rely on handlers ignoring a post that
    // carries none.
    platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
  }
  // The screen inside the navigation controller an opener made.
  static std::shared_ptr<ViewController> screenIn(const std::shared_ptr<ViewController>& c) {
    // Any controller that is not a NavigationController gives null rather than a failure.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(c);
    return navigation ? navigation->topViewController() : nullptr;
  }
};

TEST_F(ATViewTest, OpenersShowInAPopoverOrModallyAndHideTheLauncher) {
  struct Case {
    const char* name;
    void (Orvek::*open)();
    bool inPopover;
    bool isBase;
    // Only the login screen lets the blur show through its navigation controller.
    bool clearBackground;
  };
  // Login and the main panel go in a popover; the other three are presented. Only the base-class
  // screens get refNavController set to their navigation controller.
  const Case cases[] = {
      {"login", &Orvek::showLoginScreen, true, true, true},
      {"main panel", &Orvek::showPaymentScreen, true, false, false},
      {"account", &Orvek::showUserInfoScreen, false, true, false},
      {"trades", &Orvek::showHistoryTrade, false, false, false},
      {"support", &Orvek::showAssisstantScreen, false, true, false},
  };
  auto facade = Orvek::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each flag starts at the value that fails its check, so a completion that never runs cannot
    // pass for either kind of opener.
    bool popoverAtPost = false;
    bool presentedAtPost = true;
    // The completion records, at the moment it runs, whether the popover is already showing and
    // whether anything is presented yet.
    facade->handleShowSDKCompletion([&] {
      popoverAtPost = overlay()->popOver() && overlay()->popOver()->isShowing();
      presentedAtPost = root_vc_->presentedViewController() != nullptr;
    });
    // The button is marked open so a modal opener can be seen closing it. Popover openers are not
    // checked for this.
    button()->setIsOpen(true);
    (facade.get()->*c.open)();
    EXPECT_EQ(overlay()->state(), ATView::kHidden);
    EXPECT_EQ(overlay()->alpha(), 0);
    std::shared_ptr<ViewController> shown;
    if (c.inPopover) {
      ASSERT_TRUE(overlay()->popOver());
      EXPECT_TRUE(popoverAtPost) << "popover first, then the post";
      shown = overlay()->popOver()->contentViewController();
      EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
    } else {
      EXPECT_FALSE(presentedAtPost) << "the post first, then the presentation";
      shown = root_vc_->presentedViewController();
      EXPECT_FALSE(button()->isOpen());
    }
    auto navigation = std::dynamic_pointer_cast<NavigationController>(shown);
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->navigationBarHidden());
    EXPECT_EQ(navigation->view()->backgroundColor() == platform::ui::Color::clear(),
              c.clearBackground);
    auto base = std::dynamic_pointer_cast<VCBase>(navigation->topViewController());
    EXPECT_EQ(base != nullptr, c.isBase);
    if (base) {
      EXPECT_EQ(base->refNavController(), navigation);
    }
    // Close it as the screens do, and let the launcher fade back.
    post(Event_ATCloseVC);
    root_vc_->dismissViewController(false);
    settle();
    EXPECT_EQ(overlay()->state(), ATView::kShown);
  }
  // Three events per opener times five openers gives 15.
  EXPECT_EQ(bus().names().size(), 3u * 5) << "show, close, hide for each";
}

TEST_F(ATViewTest, CloseTearsThePopoverDownAndBringsTheLauncherBackOnlyWhenEnabled) {
  auto facade = Orvek::getInstance();
  std::vector<std::string> calls;
  facade->handleCloseSDKCompletion([&] { calls.push_back("closed"); });
  // The launcher is hidden without animation before anything opens, so the close that follows must
  // not bring it back.
  facade->hideButtonLauncherWithAnimation(false);
  facade->showLoginScreen();
  EXPECT_EQ(overlay()->alpha(), 0) << "a screen opened while hidden keeps the launcher hidden";
  post(Event_ATCloseVC);
  settle();
  EXPECT_EQ(overlay()->popOver(), nullptr);
  // Closing removes the popover's controller from the root, leaving no child behind.
  EXPECT_EQ(root_vc_->childViewControllers().size(), 0u);
  EXPECT_EQ(overlay()->state(), ATView::kHidden);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});

  facade->showButtonLauncherWithAnimation(true);
  // An animated show gives touches back only once the fade duration has passed.
  EXPECT_FALSE(button()->isUserInteractionEnabled()) << "touches only after the fade";
  platform::RunLoop::main().advance(ATView::kFadeDuration);
  EXPECT_TRUE(button()->isUserInteractionEnabled());
  EXPECT_EQ(overlay()->state(), ATView::kShown);
}

TEST_F(ATViewTest, AnimatedHideTakesTouchesAwayAtOnceAndATapRightAfterDoesNothing) {
  UserData::getInstance()->setIsLogin(true);
  auto facade = Orvek::getInstance();
  facade->hideButtonLauncherWithAnimation(true);
  // Hidden in state at once, while its alpha is still fading out.
  EXPECT_EQ(overlay()->state(), ATView::kHidden) << "without waiting for the fade";
  EXPECT_FALSE(button()->isUserInteractionEnabled());
  EXPECT_FALSE(overlay()->isATButtonEnable());

  // The tap the button would announce: the hidden launcher opens nothing.
  post(Event_ATButtonExpand);
  settle();
  EXPECT_EQ(overlay()->popOver(), nullptr);
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
  platform::ui::testing::Driver driver(window_);
  // A real tap at the button's centre lands on some other view or on none.
  EXPECT_NE(driver.tapAt(button()->frame().center()).hit, button());

  platform::RunLoop::main().advance(ATView::kFadeDuration);
  EXPECT_EQ(overlay()->alpha(), 0);

  // The facade's instant show: at once, without a fade to wait for.
  facade->showButtonLauncherWithAnimation(false);
  // Not animated: alpha 1, state shown and touches all change in the same call.
  EXPECT_EQ(overlay()->alpha(), 1);
  EXPECT_EQ(overlay()->state(), ATView::kShown);
  EXPECT_TRUE(button()->isUserInteractionEnabled());
  EXPECT_TRUE(overlay()->isATButtonEnable());
}

TEST_F(ATViewTest, AnOpenerCancelsAFadeStillRunning) {
  overlay()->hideATButton();
  overlay()->showATButtonWithAnimation();
  // The test stops 0.1 s into the fade in, then opens a screen. The fade's end must not raise the
  // launcher or give it touches back.
  platform::RunLoop::main().advance(0.1);
  Orvek::getInstance()->showUserInfoScreen();
  settle();
  EXPECT_EQ(overlay()->alpha(), 0);
  EXPECT_EQ(overlay()->state(), ATView::kHidden);
  EXPECT_FALSE(button()->isUserInteractionEnabled());
}

// The game forwards every touch and handles those the window returns no view for.
TEST_F(ATViewTest, OnlyTheKitsViewsTakeTouchesAndTheGameGetsTheRest) {
  const platform::ui::Point gameArea{200, 100};
  const auto onButton =
      window_->sendTouch(platform::ui::TouchPhase::Began, button()->frame().center());
  window_->sendTouch(platform::ui::TouchPhase::Cancelled, button()->frame().center());
  EXPECT_EQ(onButton, button());
  // A null hit is how the window hands the touch to the game.
  EXPECT_EQ(window_->tap(gameArea), nullptr) << "the game gets the rest";
  overlay()->hideATButton();
  // After hideATButton, the button's own spot is game area too.
  EXPECT_EQ(window_->tap(button()->frame().center()), nullptr) << "a hidden launcher takes none";

  // An open screen takes every touch inside it, in a popover or presented, busy or not.
  struct Case {
    const char* name;
    void (Orvek::*open)();
  };
  const Case cases[] = {{"login popover", &Orvek::showLoginScreen},
                        {"support screen", &Orvek::showAssisstantScreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (Orvek::getInstance().get()->*c.open)();
    settle();
    // The game area lies under the open screen. The hit must be a view of that screen, not the
    // game's root view or the window itself.
    const auto hit = window_->tap(gameArea);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit, root_vc_->view());
    EXPECT_NE(hit, window_);
    post(Event_ShowLoadingView);
    EXPECT_TRUE(window_->tap(gameArea)) << "a busy screen still covers the game";
    post(Event_HideLoadingView);
    // The indicator is taken down before closing, so nothing is left covering the game.
    post(Event_ATCloseVC);
    root_vc_->dismissViewController(false);
    settle();
    EXPECT_EQ(window_->tap(gameArea), nullptr) << "closed: the game's again";
  }
}

TEST_F(ATViewTest, BusyIndicatorGivesInputBackToEveryScreenItBlocked) {
  auto first = root_vc_;
  // One indicator goes on the root. A second goes on the modal presented after it, so two screens
  // are blocked at once.
  post(Event_ShowLoadingView);
  auto modal = std::make_shared<ViewController>();
  root_vc_->presentViewController(modal, false);
  post(Event_ShowLoadingView);
  EXPECT_FALSE(first->view()->isUserInteractionEnabled());
  EXPECT_FALSE(modal->view()->isUserInteractionEnabled());
  // A single hide re-enables every blocked screen and removes each overlay.
  post(Event_HideLoadingView);
  for (const auto& screen : {first, modal}) {
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(platform::ui::ActivityOverlay::isShowing(*screen->view()));
  }
  // A hide with nothing showing changes nothing; the overlay's list of blocked controllers stays
  // empty.
  post(Event_HideLoadingView);  // with nothing showing: nothing happens
  EXPECT_TRUE(overlay()->loadingControllers().empty());
}

TEST_F(ATViewTest, BuyingShowsTheIndicatorAndAFailureTakesItDown) {
  // No product loaded: the store adapter fails at once.
  post(Request_BuyIAP, platform::Dictionary{{"productId", "gold"}});
  // The indicator goes up and comes down within the same post, and the root takes input again.
  EXPECT_EQ(namesOf({Event_ShowLoadingView, Event_HideLoadingView}),
            (std::vector<std::string>{Event_ShowLoadingView, Event_HideLoadingView}));
  EXPECT_TRUE(root_vc_->view()->isUserInteractionEnabled());
  post(Request_BuyIAP);  // without a payload: nothing
  // The bus records the requests themselves as well as the events, and the buy without a payload
  // adds no indicator events.
  EXPECT_EQ(bus().names(), (std::vector<std::string>{Request_BuyIAP, Event_ShowLoadingView,
                                                     Event_HideLoadingView, Request_BuyIAP}));
}

TEST_F(ATViewTest, ToastsGoOnTheTopMostScreen) {
  auto modal = std::make_shared<ViewController>();
  root_vc_->presentViewController(modal, false);
  // Only posts whose payload has a "msg" key show a toast. The empty post, the "other" key, the
  // update-info success and the empty alert add nothing to recentTexts.
  post(Event_ShowToast, platform::Dictionary{{"msg", "Đăng nhập thành công"}});
  post(Event_ShowToast);
  post(Event_ShowToast, platform::Dictionary{{"other", "x"}});
  post(Response_UpdateInfo_Success);
  post(Event_ShowAlertView, platform::Dictionary{{"msg", "alert"}});
  post(Event_ShowAlertView, platform::Dictionary{});
  EXPECT_EQ(platform::ui::Toast::recentTexts(),
            (std::vector<std::string>{"Đăng nhập thành công", "alert"}));
  // The modal is the top-most screen, so the alert's toast lands on it.
  EXPECT_EQ(platform::ui::Toast::textsOn(*modal->view()), std::vector<std::string>{"alert"});
  // Each toast is gone from the screen once kToastDuration has passed.
  platform::RunLoop::main().advance(ATView::kToastDuration);
  EXPECT_TRUE(platform::ui::Toast::textsOn(*modal->view()).empty());
}

TEST_F(ATViewTest, ReplacedOverlayHandsOverItsPopoverUnderAHiddenLauncherAndStopsReacting) {
  auto facade = Orvek::getInstance();
  facade->showPaymentScreen();
  auto old = overlay();
  auto popover = old->popOver();
  // The overlay is replaced and the old one is taken out of the window. The popover opened before
  // the reload stays the same object under the new overlay.
  facade->reloadMenu();
  settle();
  ASSERT_NE(overlay(), old);
  EXPECT_EQ(overlay()->popOver(), popover);
  EXPECT_EQ(old->superview(), nullptr);
  // The blur setting reaches the popover the new overlay took over.
  facade->setBlurAlpha(0);
  EXPECT_EQ(popover->blurView()->alpha(), 0);

  // The launcher stays hidden over the popover it took over: taps there open nothing more.
  EXPECT_EQ(overlay()->state(), ATView::kHidden);
  EXPECT_EQ(overlay()->alpha(), 0);
  platform::ui::testing::Driver driver(window_);
  // Two taps, so that not even a second one reaches the hidden button.
  for (int tap = 0; tap < 2; ++tap) {
    EXPECT_NE(driver.tapAt(button()->frame().center()).hit, button());
  }
  EXPECT_EQ(overlay()->popOver(), popover);
  EXPECT_EQ(root_vc_->childViewControllers().size(), 1u);

  post(Event_ATCloseVC);
  EXPECT_FALSE(popover->isShowing()) << "the screen can still close";
  // Only one overlay is still observing, so the hide event is posted once. The removed overlay
  // posts nothing more.
  EXPECT_EQ(namesOf({Event_handleHideSDK}).size(), 1u) << "only the new overlay reacts";

  // A popover opener that finds one still showing takes it down first, so that the one close
  // the screens post leaves nothing behind.
  facade->showPaymentScreen();
  auto panel = overlay()->popOver();
  // After a reload, the next popover opener still finds the old panel showing. It closes that
  // panel before showing its own, so the root keeps exactly one child.
  facade->reloadMenu();
  facade->showLoginScreen();
  EXPECT_FALSE(panel->isShowing());
  ASSERT_TRUE(overlay()->popOver());
  EXPECT_NE(overlay()->popOver(), panel);
  EXPECT_EQ(root_vc_->childViewControllers().size(), 1u);
  post(Event_ATCloseVC);
  // A single close empties the root because the opener has already closed the old panel.
  EXPECT_EQ(root_vc_->childViewControllers().size(), 0u);
}

TEST_F(ATViewTest, ReloadMenuDropsTheButtonsTheConfigurationSwitchedOff) {
  auto config = SDKConfig::getInstance();
  const struct {
    bool tradeShown;
    std::string yellow;
    std::vector<int> tags;
  } cases[] = {{false, "", {1}}, {true, "", {1, 2}}, {true, "https://y", {1, 3, 2}}};
  for (const auto& c : cases) {
    config->setIsHiddenTradeButton(c.tradeShown);
    config->setHelpIconYellowURL(c.yellow);
    Orvek::getInstance()->reloadMenu();
    std::vector<int> tags;
    for (const auto& b : overlay()->atMenu()->arrButtons()) {
      tags.push_back(b->tag());
    }
    EXPECT_EQ(tags, c.tags);
  }
  // The event drops the trade button from the full menu of three, leaving two. This is the same
  // 144-point width as two buttons in ATMenuTest.
  post(Event_HideTradeButton);
  EXPECT_EQ(overlay()->atMenu()->arrButtons().size(), 2u);
  EXPECT_EQ(overlay()->atMenu()->menuWidth(), 144);
}

TEST_F(ATViewTest, ShareSheetOpensOnlyWhereTheServiceIsAvailable) {
  using platform::ui::ComposeViewController;
  auto picture = XUtility::captureImage();
  // Facebook is not yet marked available, so the first share presents nothing.
  Orvek::getInstance()->shareFacebookWithImage(picture);
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
  ComposeViewController::setAvailableForServiceType(ComposeViewController::kServiceTypeFacebook,
                                                    true);
  Orvek::getInstance()->shareFacebookWithImage(picture);
  auto sheet =
      std::dynamic_pointer_cast<ComposeViewController>(root_vc_->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->initialText(), "");
  ASSERT_EQ(sheet->images().size(), 1u);
  EXPECT_EQ(sheet->images()[0], picture);
  settle();
  // The sheet is taken down from the main queue, so it stays presented until that queue has run.
  sheet->finish(ComposeViewController::Result::Done);
  EXPECT_NE(root_vc_->presentedViewController(), nullptr) << "closed from the main queue";
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
}

// A game's picture of the launcher, kept from frame to frame at double density.
class LauncherFramesTest : public ATViewTest {
 protected:
  // Two pixels per point in each direction.
  static constexpr double kScale = 2;

  void SetUp() override {
    ATViewTest::SetUp();
    // The renderer is made after the kit settles, so its first draw holds the launcher at rest.
    renderer = std::make_unique<platform::render::FrameRenderer>(window_, kScale);
  }

  // The launcher's pixels, wherever it shows, and a margin for its edges' anti-aliasing.
  static platform::ui::Rect pixelsAround(const platform::ui::Rect& points) {
    // Example: a rect with minX 10.3 and width 5.2 points starts at floor(20.6) - 1 = 19 and spans
    // ceil(10.4) + 2 = 13 pixels. This adds one pixel on each side.
    return platform::ui::Rect(
        std::floor(points.minX() * kScale) - 1, std::floor(points.minY() * kScale) - 1,
        std::ceil(points.width() * kScale) + 2, std::ceil(points.height() * kScale) + 2);
  }
  static bool within(const platform::ui::Rect& outer, const platform::ui::Rect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
  }
  platform::ui::Pixel keptAt(platform::ui::Point point) const {
    // Points are turned into pixel indexes by truncation, so 10.7 points reads column 21.
    return renderer->frame().bitmap.pixelAt(static_cast<int>(point.x * kScale),
                                            static_cast<int>(point.y * kScale));
  }
  // Once the animation has ended, the kept picture is the model's and nothing is left to draw.
  void expectAtRest() {
    // One run-loop pass lets the animation's end take effect before the kept picture is drawn.
    platform::RunLoop::main().runOnce();
    const auto& bitmap = renderer->draw().bitmap;
    // A fresh full render of the window is the model. Every pixel of the kept picture must match
    // it.
    const auto model = platform::render::Renderer::render(*window_, kScale);
    ASSERT_EQ(bitmap.width(), model.width());
    int differing = 0;
    for (int y = 0; y < model.height(); ++y) {
      for (int x = 0; x < model.width(); ++x) {
        differing += bitmap.pixelAt(x, y) == model.pixelAt(x, y) ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0);
    // Another 0.1 s with nothing animating must leave the next draw with an empty changed region.
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(renderer->draw().changed.width(), 0);
  }

  std::unique_ptr<platform::render::FrameRenderer> renderer;
};

TEST_F(LauncherFramesTest, TheFadeAndTheGlideAfterADragAreDrawnAsTheyRunOverTheLauncherAlone) {
  // The first draw gives a full picture for the later draws to update.
  renderer->draw();
  const auto facade = Orvek::getInstance();
  const platform::ui::Rect place = button()->frame();
  const platform::ui::Point middle = place.center();
  ASSERT_EQ(keptAt(middle).alpha, 255);

  facade->hideButtonLauncherWithAnimation(true);
  platform::RunLoop::main().advance(ATView::kFadeDuration / 2);
  const auto& fading = renderer->draw();
  EXPECT_TRUE(within(pixelsAround(place), fading.changed)) << "not the whole window";
  // Halfway through the fade, alpha lies between 100 and 155 of 255, around the midpoint of 127.5.
  EXPECT_GT(keptAt(middle).alpha, 100) << "half way";
  EXPECT_LT(keptAt(middle).alpha, 155) << "half way";
  platform::RunLoop::main().advance(ATView::kFadeDuration / 2);
  expectAtRest();
  EXPECT_EQ(keptAt(middle).alpha, 0);

  facade->showButtonLauncherWithAnimation(false);
  renderer->draw();
  // Dragged out and let go: it glides back to the left edge.
  window_->sendTouch(platform::ui::TouchPhase::Began, middle);
  // The touch moves right by 170 and down by 50. The dropped rect keeps the home row, so the glide
  // is read along x only.
  window_->sendTouch(platform::ui::TouchPhase::Moved, {middle.x + 170, middle.y + 50});
  window_->sendTouch(platform::ui::TouchPhase::Ended, {middle.x + 170, middle.y + 50});
  const platform::ui::Rect home = button()->frame();
  // Home is at the left edge, so the whole glide runs from x 170 to x 0.
  ASSERT_EQ(home.minX(), 0);
  const platform::ui::Rect dropped(170, home.minY(), home.width(), home.height());
  renderer->draw();
  EXPECT_EQ(keptAt(dropped.center()).alpha, 255) << "the glide starts where it was let go";
  platform::RunLoop::main().advance(ATButton::kSnapDuration / 2);
  const auto& gliding = renderer->draw();
  // Halfway through the snap, the button is at 170 / 2 = 85. It is drawn there and no longer at
  // either end.
  const platform::ui::Rect halfWay(85, home.minY(), home.width(), home.height());
  EXPECT_TRUE(
      within(pixelsAround(platform::ui::Rect(0, home.minY(), 170 + home.width(), home.height())),
             gliding.changed));
  EXPECT_EQ(keptAt(halfWay.center()).alpha, 255);
  EXPECT_EQ(keptAt(dropped.center()).alpha, 0);
  EXPECT_EQ(keptAt(home.center()).alpha, 0);
  platform::RunLoop::main().advance(ATButton::kSnapDuration / 2);
  expectAtRest();
  EXPECT_EQ(keptAt(home.center()).alpha, 255);
}

}  // namespace
}  // namespace orvek::testing
