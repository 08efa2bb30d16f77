#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers one finger's touches to a view tree, the way the phone does:
// - Began lays the root's tree out (what is marked for layout gets its frames first), then
//   hit-tests the root (hidden, transparent and non-interactive views let the touch through
//   to the views below) and remembers the view it found; Moved, Ended and Cancelled go to that
//   view, wherever the finger is. A control tracks the sequence itself (a drag, a tap).
// - A tap (Began then Ended without the finger leaving the hit view) fires the first tap
//   recogniser that accepts it, on the hit view or the nearest ancestor with one; then the view's
//   touches are cancelled instead of ended. It never does so when the hit view is an enabled
//   control: the control's own action wins over a background tap.
// Points are in the root's coordinates (the window's). The root is not owned.
class TouchDispatcher {
 public:
  explicit TouchDispatcher(std::weak_ptr<View> root = {}) : root_(std::move(root)) {}

  void setRoot(std::weak_ptr<View> root);
  std::shared_ptr<View> root() const { return root_.lock(); }

  // Returns the view the touch went to, or nullptr when nothing took it.
  std::shared_ptr<View> send(TouchPhase phase, Point windowPoint);
  // Began and Ended at the same point. Returns the hit view, or nullptr.
  std::shared_ptr<View> tap(Point windowPoint);

  // The view the finger is on since Began, or nullptr.
  std::shared_ptr<View> trackedView() const { return tracked_.lock(); }

  // A tap at the centre of `view`, dispatched through the root of its tree: whatever is in front
  // of it, or a busy ancestor, gets the touch instead, as with a real finger.
  static std::shared_ptr<View> tapCenterOf(const std::shared_ptr<View>& view);

 private:
  std::shared_ptr<View> began(Point windowPoint);
  std::shared_ptr<View> ended(Point windowPoint);
  bool fireTapRecognizer(const std::shared_ptr<View>& hit, Point windowPoint, bool& cancels);

  std::weak_ptr<View> root_;
  std::weak_ptr<View> tracked_;
  bool leftView_ = false;
};

}  // namespace platform::ui
