/*
 * Player reaches the game's window only through the shared `window_`. Every lookup goes through
 * `shown`, which hands a predicate to the window's `frontMostShown`, and the named and class
 * lookups only build that predicate. `allShown` asks the same question again and again, leaving
 * out each view already found, then sorts the results. Touches, drags and typing go out as window
 * taps and touch phases, and `dump` passes the window's screen dump through the narrator's
 * outside-text escaping.
 */
#include "examples/demo-game/Player.h"

#include <algorithm>
#include <set>
#include <utility>

#include <orvek/Host.h>

#include "examples/demo-game/Narrator.h"
#include "platform/ui/ScreenDump.h"

namespace orvek::demo {

using platform::ui::View;

Player::Player(std::shared_ptr<platform::ui::Window> window) : window_(std::move(window)) {}

std::shared_ptr<View> Player::shown(const std::function<bool(const View&)>& matches,
                                    const std::shared_ptr<View>& within) const {
  return window_->frontMostShown(matches, within);
}

std::shared_ptr<View> Player::shownNamed(std::string_view name,
                                         const std::shared_ptr<View>& within) const {
  return shown([name](const View& view) { return view.name() == name; }, within);
}

std::shared_ptr<View> Player::shownOfClass(std::string_view className,
                                           const std::shared_ptr<View>& within) const {
  return shown([className](const View& view) { return view.className() == className; }, within);
}

std::vector<std::shared_ptr<View>> Player::allShown(const std::function<bool(const View&)>& matches,
                                                    const std::shared_ptr<View>& within) const {
  // The window answers one view at a time, front-most first: each answer is left out of the
  // next question until none is left.
  std::vector<std::shared_ptr<View>> found;
  // Raw addresses are safe to compare here because `found` holds each seen view alive, so no
  // address is reused during the loop.
  std::set<const View*> seen;
  while (
      auto view = shown(
          [&](const View& candidate) { return !seen.contains(&candidate) && matches(candidate); },
          within)) {
    seen.insert(view.get());
    found.push_back(std::move(view));
  }
  const auto origin = [](const std::shared_ptr<View>& view) {
    // Converting the local origin to window coordinates gives each view's top-left on the window,
    // so views with different parents still compare.
    return view->convertPointTo({0, 0}, nullptr);
  };
  // A stable sort keeps front-most-first order among views with the same origin.
  std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    const auto pa = origin(a);
    const auto pb = origin(b);
    // For example, (5,10) sorts before (0,20), and (0,10) sorts before (5,10).
    return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
  });
  return found;
}

std::string Player::textOf(const std::shared_ptr<View>& view) {
  if (const auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
    return label->text();
  }
  if (const auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) {
    return field->text();
  }
  return {};
}

std::shared_ptr<platform::ui::ViewController> Player::frontScreen() const {
  const auto root = shown([](const View& view) { return view.viewController() != nullptr; });
  // The front-most view with a controller is the root of the screen in front.
  return root ? root->viewController() : nullptr;
}

std::shared_ptr<View> Player::tap(const std::shared_ptr<View>& view) const {
  if (!view) {
    return nullptr;
  }
  // A view whose bounds are 100 by 40 is touched at its local point (50,20), moved to where that
  // point lies on the window.
  const platform::ui::Point point = view->convertPointTo(view->bounds().center(), nullptr);
  return tapAt(point.x, point.y);
}

std::shared_ptr<View> Player::tapAt(double x, double y) const {
  return window_->tap({x, y});
}

void Player::drag(platform::ui::Point from, platform::ui::Point to) const {
  constexpr int kSteps = 4;
  window_->sendTouch(platform::ui::TouchPhase::Began, from);
  for (int step = 1; step <= kSteps; ++step) {
    // With four steps from (0,0) to (100,0), the moves go to x 25, 50, 75 and 100, so the last
    // move already sits on `to`.
    const double part = static_cast<double>(step) / kSteps;
    window_->sendTouch(platform::ui::TouchPhase::Moved,
                       {from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
  }
  window_->sendTouch(platform::ui::TouchPhase::Ended, to);
}

bool Player::type(const std::shared_ptr<View>& field, const std::string& text) const {
  const auto hit = tap(field);
  // Focus is tried only on the view that took the touch, and only when it can hold focus.
  if (!hit || !hit->canBecomeFirstResponder() || !hit->becomeFirstResponder()) {
    return false;
  }
  if (const auto textField = std::dynamic_pointer_cast<platform::ui::TextField>(hit)) {
    // Empty text counts as success once focus is taken.
    return text.empty() || textField->typeText(text);
  }
  if (const auto textView = std::dynamic_pointer_cast<platform::ui::TextView>(hit)) {
    return text.empty() || textView->typeText(text);
  }
  // Any other focusable view keeps the focus it just took, but the call still reports false.
  return false;
}

void Player::dismissKeyboard() const {
  if (const auto editing = View::firstResponder()) {
    editing->resignFirstResponder();
  }
}

std::string Player::dump() const {
  return Narrator::outsideLines(platform::ui::ScreenDump::of(*window_));
}

}  // namespace orvek::demo
