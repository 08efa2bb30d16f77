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

// A screen moving in or out shows over the game where it is drawn, not where its frame is: a
// touch on what shows of it is held by the window (neither the game below nor the moving screen's
// controls get it), and one where the game shows is the game's.
TEST_F(WindowTouchTest, WhileAScreenSlidesATouchOnWhatShowsOfItIsHeldAndTheRestIsTheGames) {
  auto root = showRoot();
  Journal touches;
  const auto card = std::make_shared<TouchLog>("card", Rect{0, 360, 120, 80}, touches);
  root->view()->addSubview(card);
  auto sheet = make("sheet");
  sheet->setView(std::make_shared<TouchLog>("sheetView", Rect{}, touches));
  const auto close = std::make_shared<TouchLog>("close", Rect{0, 0, 120, 80}, touches);
  sheet->view()->addSubview(close);
  // Half way through either slide the screen's top edge is half the window's height down, so its
  // close button shows over the game's card.
  const double half = ViewController::kTransitionDuration / 2;
  const Point onTheCard{60, 400};
  const Point onTheClose{60, 40};

  const auto who = [&](const std::shared_ptr<View>& hit) -> std::string {
    return !hit ? "the game" : hit == window ? "the window" : "a view on the window";
  };
  struct Case {
    std::string name;
    bool presenting;
    Point point;
    std::string takes;
  };
  const std::vector<Case> cases{
      {"sliding away: the close button going down, over the card", false, onTheCard, "the window"},
      {"sliding away: where the game shows again", false, onTheClose, "the game"},
      {"rising: the close button coming up, over the card", true, onTheCard, "the window"},
      {"rising: where its close button will be, the game still showing", true, onTheClose,
       "the game"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.presenting) {
      root->presentViewController(sheet, true);
    } else {
      root->presentViewController(sheet, false);
      root->dismissViewController(true);
    }
    RunLoop::main().advance(half);
    EXPECT_EQ(who(window->tap(test.point)), test.takes);
    EXPECT_EQ(touches, Journal{}) << "nothing was touched";
    touches.clear();
    finishTransitions();
    root->dismissViewController(false);
  }

  // In place, the screen takes its touches again.
  root->presentViewController(sheet, true);
  finishTransitions();
  EXPECT_EQ(window->tap(onTheClose), close);
  EXPECT_EQ(window->tap(onTheCard), sheet->view());
  EXPECT_EQ(touches, (Journal{"close.began", "close.ended", "sheetView.began", "sheetView.ended"}));
}

}  // namespace
}  // namespace platform::ui::testing
