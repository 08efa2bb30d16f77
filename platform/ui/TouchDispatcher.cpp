/*
 * Routes one finger's touch phases through a view tree. Began hit-tests from the root and keeps
 * the hit view weakly in tracked_. Moved, Ended and Cancelled go to that view. leftView_ records
 * whether a move ever left it, and Ended uses that to choose between a tap and a plain end,
 * climbing the superview chain for a tap recogniser. tap and tapCenterOf are Began followed by
 * Ended at one point.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

void TouchDispatcher::setRoot(std::weak_ptr<View> root) {
  // Cancels a touch still in flight so its view is not left tracking under the old root. With
  // nothing tracked, this delivers nothing.
  send(TouchPhase::Cancelled, {});
  root_ = std::move(root);
}

std::shared_ptr<View> TouchDispatcher::send(TouchPhase phase, Point windowPoint) {
  switch (phase) {
    case TouchPhase::Began:
      return began(windowPoint);
    case TouchPhase::Moved: {
      auto view = tracked_.lock();
      if (view) {
        const Touch touch{windowPoint};
        if (!view->pointInside(touch.locationInView(view.get()))) {
          // Once set, the flag stays set even if the finger comes back. Only began resets it, so
          // such a sequence never counts as a tap.
          leftView_ = true;
        }
        view->touchesMoved({touch});
      }
      return view;
    }
    case TouchPhase::Ended:
      return ended(windowPoint);
    case TouchPhase::Cancelled: {
      auto view = tracked_.lock();
      // Cleared before delivery, so a send made from inside touchesCancelled finds nothing
      // tracked.
      tracked_.reset();
      if (view) {
        view->touchesCancelled({Touch{windowPoint}});
      }
      return view;
    }
  }
  // Reached only for a value outside the four enumerators.
  return nullptr;
}

std::shared_ptr<View> TouchDispatcher::tap(Point windowPoint) {
  auto hit = send(TouchPhase::Began, windowPoint);
  if (hit) {
    // Ended is sent only when Began found a view.
    send(TouchPhase::Ended, windowPoint);
  }
  return hit;
}

std::shared_ptr<View> TouchDispatcher::began(Point windowPoint) {
  // One finger: a touch that never ended is cancelled by the next one.
  if (!tracked_.expired()) {
    send(TouchPhase::Cancelled, windowPoint);
  }
  auto root = root_.lock();
  if (!root) {
    return nullptr;
  }
  // The finger lands on the frames pending layouts give, as on the phone, where the loop lays
  // out at the end of the turn before any touch is handled.
  root->layoutIfNeeded();
  // The window point is converted into the root's own coordinates, which accounts for the root's
  // bounds origin.
  auto hit = root->hitTest(root->convertPointFrom(windowPoint, nullptr));
  if (!hit) {
    return nullptr;
  }
  tracked_ = hit;
  leftView_ = false;
  hit->touchesBegan({Touch{windowPoint}});
  return hit;
}

std::shared_ptr<View> TouchDispatcher::ended(Point windowPoint) {
  auto view = tracked_.lock();
  // Cleared first, so the touch counts as over whatever the delivered handler does.
  tracked_.reset();
  if (!view) {
    return nullptr;
  }
  const Touch touch{windowPoint};
  const bool isTap = !leftView_ && view->pointInside(touch.locationInView(view.get()));
  const auto* control = dynamic_cast<const Control*>(view.get());
  const bool enabledControl = control && control->isEnabled();
  bool cancels = false;
  // The recogniser is tried only for a tap on a non-control or a disabled control. The view's
  // touches are cancelled only when a recogniser accepts and cancels touches. Otherwise they end
  // normally, including when the recogniser fired but does not cancel.
  if (isTap && !enabledControl && fireTapRecognizer(view, windowPoint, cancels) && cancels) {
    view->touchesCancelled({touch});
  } else {
    view->touchesEnded({touch});
  }
  return view;
}

bool TouchDispatcher::fireTapRecognizer(const std::shared_ptr<View>& hit, Point windowPoint,
                                        bool& cancels) {
  const Touch touch{windowPoint};
  // Searches from the hit view up through its ancestors. The first recogniser that accepts stops
  // the search, and each view's list is copied before it is walked.
  for (auto view = hit; view; view = view->superview()) {
    const auto recognizers = view->gestureRecognizers();
    for (const auto& recognizer : recognizers) {
      if (recognizer->handleTap(touch)) {
        cancels = recognizer->cancelsTouchesInView();
        return true;
      }
    }
  }
  return false;
}

std::shared_ptr<View> TouchDispatcher::tapCenterOf(const std::shared_ptr<View>& view) {
  if (!view) {
    return nullptr;
  }
  auto root = view;
  // Climbs to the top of the tree. A temporary dispatcher on that root keeps its tracking apart
  // from every other dispatcher, and the local `root` keeps the tree alive.
  while (auto parent = root->superview()) {
    root = parent;
  }
  const Rect bounds = view->bounds();
  TouchDispatcher dispatcher(root);
  // Uses the centre of the view's bounds in root coordinates. Bounds (0, 0, 40, 20) give (20, 10)
  // before conversion.
  return dispatcher.tap(view->convertPointTo(bounds.center(), nullptr));
}

}  // namespace platform::ui
