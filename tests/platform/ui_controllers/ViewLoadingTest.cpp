#include <memory>

#include "ControllerFixture.h"

namespace platform::ui::testing {
namespace {

using ViewLoadingTest = ControllerTest;

TEST_F(ViewLoadingTest, ViewLoadsOnFirstAccessAndViewDidLoadRunsOnce) {
  auto screen = make("screen");
  EXPECT_FALSE(screen->isViewLoaded());
  EXPECT_EQ(screen->viewIfLoaded(), nullptr);
  EXPECT_TRUE(take().empty());

  const auto view = screen->view();
  EXPECT_TRUE(screen->isViewLoaded());
  EXPECT_EQ(screen->view(), view);
  screen->loadViewIfNeeded();
  EXPECT_EQ(take(), (Journal{"screen.didLoad"}));

  // The plain view a controller makes for itself is as large as the screen and links back.
  EXPECT_EQ(view->frame(), Screen::main().bounds());
  EXPECT_EQ(view->viewController(), screen);
}

TEST_F(ViewLoadingTest, AViewSetByTheLoaderIsKeptAndStillGetsViewDidLoad) {
  auto screen = make("screen");
  const auto built = std::make_shared<View>(Rect{0, 0, 300, 504});
  screen->setView(built);
  EXPECT_TRUE(take().empty()) << "viewDidLoad waits for the first access";

  EXPECT_EQ(screen->view(), built);
  screen->view();
  EXPECT_EQ(take(), (Journal{"screen.didLoad"}));
  EXPECT_EQ(built->viewController(), screen);

  // Replacing the view drops the old view's link to the controller.
  const auto other = std::make_shared<View>();
  screen->setView(other);
  EXPECT_EQ(built->viewController(), nullptr);
  EXPECT_EQ(other->viewController(), screen);
  EXPECT_TRUE(take().empty());
}

TEST_F(ViewLoadingTest, LayoutCallbacksRunWhenShownWithTheViewAlreadyInPlace) {
  // A small popup sizes its superview from viewWillLayoutSubviews: the view must already be in
  // the window by then.
  struct Popup : Recorder {
    using Recorder::Recorder;
    bool hadSuperview = false;
    int layouts = 0;
    void viewWillLayoutSubviews() override {
      hadSuperview = view()->superview() != nullptr;
      ++layouts;
    }
  };
  showRoot();
  auto popup = std::make_shared<Popup>("popup", journal);
  window->rootViewController()->presentViewController(popup, false);
  EXPECT_TRUE(popup->hadSuperview);
  EXPECT_EQ(popup->layouts, 1);

  popup->layoutViewIfNeeded();
  EXPECT_EQ(popup->layouts, 2);
}

}  // namespace
}  // namespace platform::ui::testing
