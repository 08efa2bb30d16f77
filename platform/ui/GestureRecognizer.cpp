/*
 * Keeps a recogniser's targets as callbacks and asks its weakly held delegate for permission.
 * fire() then calls every target and puts a finished gesture back to Possible. The base handleTap
 * recognises nothing.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

GestureRecognizer::GestureRecognizer(Action action) {
  addTarget(std::move(action));
}

void GestureRecognizer::addTarget(Action action) {
  // An empty function is dropped here, so fire() never calls one.
  if (action) {
    actions_.push_back(std::move(action));
  }
}

Point GestureRecognizer::locationInView(const View* view) const {
  return Touch{lastWindowLocation_}.locationInView(view);
}

bool GestureRecognizer::handleTap(const Touch&) {
  return false;
}

bool GestureRecognizer::delegateAllows(const Touch& touch) {
  auto delegate = delegate_.lock();
  // With no delegate set, or one already gone, everything is allowed.
  if (!delegate) {
    return true;
  }
  auto self = shared_from_this();
  // The && short-circuits, so shouldBegin is asked only once shouldReceiveTouch has agreed.
  return delegate->gestureRecognizerShouldReceiveTouch(self, touch) &&
         delegate->gestureRecognizerShouldBegin(self);
}

void GestureRecognizer::fire(State state) {
  state_ = state;
  // A target may remove targets or detach this recogniser: call a copy, keep this alive.
  auto self = shared_from_this();
  const auto actions = actions_;
  for (const auto& action : actions) {
    action(self);
  }
  // Began and Changed persist after the call, while a finished state resets so the next gesture
  // starts from Possible.
  if (state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed) {
    state_ = State::Possible;
  }
}

}  // namespace platform::ui
