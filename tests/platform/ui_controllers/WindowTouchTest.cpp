#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"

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

}  // namespace
}  // namespace platform::ui::testing
