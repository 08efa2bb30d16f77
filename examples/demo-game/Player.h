#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class View;
class ViewController;
class Window;
}  // namespace platform::ui

namespace orvek::demo {

// The player's hands and eyes on the game's window, with only what a game has: the window's
// touches, keyboard text sent to the view that has the focus, and what the window shows. It finds
// a view as a player does, by its name or its text where it shows on screen; it never lays a view
// out itself (the loop does, as on a phone) and never calls a screen's handlers. Main thread only.
class Player {
 public:
  explicit Player(std::shared_ptr<platform::ui::Window> window);

  // The front-most view showing that `matches`, under `within` (the window when null); nullptr
  // when none shows.
  std::shared_ptr<platform::ui::View> shown(
      const std::function<bool(const platform::ui::View&)>& matches,
      const std::shared_ptr<platform::ui::View>& within = nullptr) const;
  std::shared_ptr<platform::ui::View> shownNamed(
      std::string_view name, const std::shared_ptr<platform::ui::View>& within = nullptr) const;
  // The front-most view showing whose class is `className` (as the screen dump names it).
  std::shared_ptr<platform::ui::View> shownOfClass(
      std::string_view className,
      const std::shared_ptr<platform::ui::View>& within = nullptr) const;
  // Every view showing that `matches`, in reading order: top to bottom, then left to right.
  std::vector<std::shared_ptr<platform::ui::View>> allShown(
      const std::function<bool(const platform::ui::View&)>& matches,
      const std::shared_ptr<platform::ui::View>& within = nullptr) const;
  // The text a label or a text field shows; empty for any other view.
  static std::string textOf(const std::shared_ptr<platform::ui::View>& view);

  // The screen in front: the controller of the front-most view showing that is a screen's root.
  std::shared_ptr<platform::ui::ViewController> frontScreen() const;

  // A finger on the centre of `view`, through the window. The view that took the touch, or
  // nullptr; `view` itself does not have to be the one (a label passes the touch to its cell).
  std::shared_ptr<platform::ui::View> tap(const std::shared_ptr<platform::ui::View>& view) const;
  // A finger on a window point.
  std::shared_ptr<platform::ui::View> tapAt(double x, double y) const;
  // A finger down at `from`, moved in a few even steps to `to`, and lifted there.
  void drag(platform::ui::Point from, platform::ui::Point to) const;
  // Taps `field`; when a text field or text view took the touch it gets the focus and the keyboard
  // sends `text` to its end, as a game forwards its keyboard. False when nothing took the text.
  bool type(const std::shared_ptr<platform::ui::View>& field, const std::string& text) const;
  // The keyboard's "done": the view editing gives up the focus.
  void dismissKeyboard() const;

  // What the window shows, one line a view, for messages; the texts on screen escaped.
  std::string dump() const;

 private:
  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace orvek::demo
