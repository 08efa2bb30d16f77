#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui::testing {
namespace {

// A view that notes the touches it takes.
class TouchLog : public View {
 public:
  TouchLog(std::string name, Rect frame, Journal& journal)
      : View(frame), name_(std::move(name)), journal_(journal) {}
  void touchesBegan(const std::vector<Touch>&) override { journal_.push_back(name_ + ".began"); }
  void touchesMoved(const std::vector<Touch>&) override { journal_.push_back(name_ + ".moved"); }
  void touchesEnded(const std::vector<Touch>&) override { journal_.push_back(name_ + ".ended"); }

 private:
  std::string name_;
  Journal& journal_;
};

// Screen-sized like the kit's overlay, but claiming only the points of its button.
class Overlay : public View {
 public:
  Overlay(Rect frame, Rect button) : View(frame), button_(button) {}
  bool pointInside(Point point) const override { return button_.contains(point); }

 private:
  Rect button_;
};

using WindowTouchTest = ControllerTest;

TEST_F(WindowTouchTest, TouchesReachTheFrontMostTakerAndPassThroughTheOverlay) {
  auto root = showRoot();
  const auto game = std::make_shared<TouchLog>("game", window->bounds(), journal);
  root->view()->addSubview(game);
  const Rect buttonFrame{0, 100, 60, 60};
  const auto overlay = std::make_shared<Overlay>(window->bounds(), buttonFrame);
  const auto button = std::make_shared<TouchLog>("button", buttonFrame, journal);
  overlay->addSubview(button);
  window->addSubview(overlay);

  EXPECT_EQ(window->tap({200, 300}), game);
  EXPECT_EQ(window->tap({30, 130}), button);
  EXPECT_EQ(take(), (Journal{"game.began", "game.ended", "button.began", "button.ended"}));

  // A drag stays with the view it began on, wherever the finger goes.
  EXPECT_EQ(window->sendTouch(TouchPhase::Began, {30, 130}), button);
  window->sendTouch(TouchPhase::Moved, {200, 400});
  window->sendTouch(TouchPhase::Ended, {300, 500});
  EXPECT_EQ(take(), (Journal{"button.began", "button.moved", "button.ended"}));

  // A presented screen lies over everything, the overlay included.
  auto sheet = make("sheet");
  sheet->setView(std::make_shared<TouchLog>("sheetView", Rect{}, journal));
  root->presentViewController(sheet, false);
  take();
  EXPECT_EQ(window->tap({30, 130}), sheet->view());
  EXPECT_EQ(take(), (Journal{"sheetView.began", "sheetView.ended"}));
}

// The README's set-up: a plain root controller whose view is the game's ground. A touch that
// lands on no view of the window's screens is the game's, and nothing takes it; a modal screen
// covers the game wherever it lies, also while it takes no touches.
TEST_F(WindowTouchTest, APlainRootPassesTouchesToTheGameAndAPresentedScreenSwallowsThem) {
  auto root = showRoot();
  const Rect buttonFrame{0, 100, 60, 60};
  const auto overlay = std::make_shared<Overlay>(window->bounds(), buttonFrame);
  const auto button = std::make_shared<TouchLog>("button", buttonFrame, journal);
  overlay->addSubview(button);
  window->addSubview(overlay);
  const auto card = std::make_shared<TouchLog>("card", Rect{100, 400, 100, 100}, journal);
  root->view()->addSubview(card);

  EXPECT_EQ(window->tap({200, 300}), nullptr) << "the game's ground";
  EXPECT_EQ(window->sendTouch(TouchPhase::Began, {200, 300}), nullptr);
  EXPECT_EQ(window->sendTouch(TouchPhase::Moved, {30, 130}), nullptr) << "no drag began";
  EXPECT_EQ(window->sendTouch(TouchPhase::Ended, {30, 130}), nullptr);
  EXPECT_EQ(take(), Journal{}) << "nothing was touched";
  EXPECT_EQ(window->tap({30, 130}), button);
  EXPECT_EQ(window->tap({150, 450}), card) << "views on the root hit-test as before";
  take();

  auto sheet = make("sheet");
  sheet->setView(std::make_shared<TouchLog>("sheetView", Rect{}, journal));
  root->presentViewController(sheet, false);
  take();
  for (const Point point : {Point{200, 300}, Point{150, 450}, Point{370, 660}}) {
    EXPECT_EQ(window->tap(point), sheet->view()) << "the screen's backdrop takes it";
  }
  take();
  // A busy screen takes no touches, yet still lies over the game.
  sheet->view()->setUserInteractionEnabled(false);
  EXPECT_EQ(window->tap({200, 300}), window);
  EXPECT_EQ(take(), Journal{});
  sheet->view()->setUserInteractionEnabled(true);
  root->dismissViewController(false);
  EXPECT_EQ(window->tap({200, 300}), nullptr) << "the screen has gone";

  // A root whose touches are off (the kit busy over it) keeps them from the game too.
  root->view()->setUserInteractionEnabled(false);
  EXPECT_EQ(window->tap({150, 450}), window);
  root->view()->setUserInteractionEnabled(true);

  // A root view that handles touches itself (a background tap) takes them as before.
  root->view()->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([](const std::shared_ptr<GestureRecognizer>&) {}));
  EXPECT_EQ(window->tap({200, 300}), root->view());
}

}  // namespace
}  // namespace platform::ui::testing
