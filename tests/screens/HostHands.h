#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace orvek::testing {

// What a game has to drive the kit's screens, and nothing more: it pumps the loop once a frame,
// forwards a finger to the window and sends keyboard text to the view that has the focus. It
// finds a view as a player does, by what is on screen where: it never lays out, never asks a
// list for a cell, never reaches into a controller. A screen that only works when somebody else
// lays it out fails here.
class HostHands {
 public:
  // One frame of a 60 Hz game on the tests' manual clock.
  static constexpr double kFrame = 1.0 / 60;

  explicit HostHands(std::shared_ptr<platform::ui::Window> window) : window_(std::move(window)) {}

  // One frame: the clock moves on and the loop runs one turn, as the game's pump does.
  void frame() const {
    platform::RunLoop::main().advance(kFrame);
    platform::RunLoop::main().runOnce();
  }
  // Enough frames for the kit's animations (fades, popovers) to end.
  void frames(int count = 60) const {
    for (int i = 0; i < count; ++i) {
      frame();
    }
  }
  // Pumps until `done` (a reply from the server came), at most `seconds` of real time.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 10) const {
    const bool came = platform::RunLoop::main().runUntil(done, seconds);
    frames(30);
    return came;
  }

  // The front-most view a player sees that `matches`; nullptr when none shows.
  std::shared_ptr<platform::ui::View> shown(
      const std::function<bool(const platform::ui::View&)>& matches) const {
    return window_->frontMostShown(matches);
  }
  std::shared_ptr<platform::ui::View> shownNamed(std::string_view name) const {
    return shown([name](const platform::ui::View& view) { return view.name() == name; });
  }
  // The view named `name` a player sees inside the front-most shown view named `area`.
  std::shared_ptr<platform::ui::View> shownNamedIn(std::string_view area,
                                                   std::string_view name) const {
    const auto within = shownNamed(area);
    return within
               ? window_->frontMostShown(
                     [name](const platform::ui::View& view) { return view.name() == name; }, within)
               : nullptr;
  }
  // A view of this class a player sees (a cell, a page).
  std::shared_ptr<platform::ui::View> shownOfClass(std::string_view className) const {
    return shown(
        [className](const platform::ui::View& view) { return view.className() == className; });
  }
  // A label or a button showing exactly `text`.
  std::shared_ptr<platform::ui::View> shownText(std::string_view text) const {
    return shown([text](const platform::ui::View& view) { return textOf(view) == text; });
  }

  // A finger on the centre of `view`; the view that took the touch, or nullptr.
  std::shared_ptr<platform::ui::View> tap(const std::shared_ptr<platform::ui::View>& view) const {
    if (!view) {
      return nullptr;
    }
    auto hit = window_->tap(view->convertPointTo(view->bounds().center(), nullptr));
    frame();
    return hit;
  }

  // Taps `field`, gives what took the touch the focus as the README's host does, and sends
  // `text` as the keyboard would. False when the touch reached no text field or text view.
  bool type(const std::shared_ptr<platform::ui::View>& field, const std::string& text) const {
    if (!field) {
      return false;
    }
    const auto hit = window_->tap(field->convertPointTo(field->bounds().center(), nullptr));
    if (!hit || !hit->canBecomeFirstResponder() || !hit->becomeFirstResponder()) {
      return false;
    }
    bool typed = false;
    if (const auto textField = std::dynamic_pointer_cast<platform::ui::TextField>(hit)) {
      typed = textField->typeText(text);
    } else if (const auto textView = std::dynamic_pointer_cast<platform::ui::TextView>(hit)) {
      typed = textView->typeText(text);
    }
    frame();
    return typed;
  }

  // What the window shows, one line a view, for failure messages.
  std::string dump() const { return window_->describeTree(); }

 private:
  static std::string textOf(const platform::ui::View& view) {
    if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view)) {
      return label->text();
    }
    if (const auto* button = dynamic_cast<const platform::ui::Button*>(&view)) {
      return button->currentTitle().value_or("");
    }
    return {};
  }

  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace orvek::testing
