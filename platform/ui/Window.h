#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

// The top of a view tree: holds the root controller's view at the bottom, the kit's overlay and
// presented screens above it. The host owns its window; the application only points at the key one.
class Window : public View {
 public:
  // A window as large as the main screen.
  Window();
  explicit Window(Rect frame);
  ~Window() override;

  std::string className() const override { return "Window"; }
  // A window is its layer and the screens on it.
  bool draw(Painter& /*painter*/, const Rect& /*bounds*/) const override { return true; }

  // Owned by the window. Setting it puts the controller's view full-size at the bottom of the
  // window, takes the old root's view out, and sends both their appearance callbacks.
  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(const std::shared_ptr<ViewController>& controller);
  // The root controller, then what it presents, and so on: the last of them, which is where a
  // new screen goes over everything. nullptr without a root.
  std::shared_ptr<ViewController> topPresentedViewController() const;

  // Shows the window and makes it the application's key window.
  void makeKeyAndVisible();
  bool isKeyWindow() const;

  // Keeps the root view and the views of presented screens as large as the window.
  void setFrame(const Rect& frame) override;

  // A window over the game's own picture passes touches through, like a phone's pass-through
  // window: neither the window nor its root controller's plain view (a View of no class of its
  // own, with no gesture recogniser) takes a touch itself, so a point where they would is
  // nobody's here (nullptr) and the game's. Views inside them hit-test as any view does. A screen
  // presented over the root covers the game, so while it takes no touches (a busy screen) the
  // window swallows what lands on it and returns itself; so does a root view whose touches are
  // turned off, which the views on it (a popover) lie in. While a presented screen slides in or
  // away, the window holds what lands on the part of it that shows, and the rest of the window
  // answers as if the screen were not there.
  std::shared_ptr<View> hitTest(Point point) override;

  // A finger on the glass, in window coordinates: one touch at a time, delivered as the phone
  // does (see TouchDispatcher). Returns the view that took the touch, or nullptr when the touch
  // is the game's: it fell on no view of the window's screens (see hitTest).
  std::shared_ptr<View> sendTouch(TouchPhase phase, Point windowPoint);
  // Down and up at the same point.
  std::shared_ptr<View> tap(Point windowPoint);

  // The front-most view a person sees that `matches`, under `within` (the whole window when
  // null): shown, with its centre inside the window and inside every ancestor that clips. What a
  // host (or its test) looks for before it touches something; nullptr when none shows.
  std::shared_ptr<View> frontMostShown(const std::function<bool(const View&)>& matches,
                                       const std::shared_ptr<View>& within = nullptr) const;

  // Lays out every window alive now, as the phone's loop does at the end of each turn. The main
  // run loop calls it after each turn once a window exists; windows are not kept alive by it.
  static void layoutAllWindows();

 protected:
  bool isWindow() const override { return true; }

 private:
  TouchDispatcher& dispatcher();

  std::shared_ptr<ViewController> rootViewController_;
  TouchDispatcher dispatcher_;
};

}  // namespace platform::ui
