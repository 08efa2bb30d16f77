#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class GestureRecognizer;
class View;
struct Touch;

// Lets an owner veto a recogniser. Every method has the platform's default answer.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<GestureRecognizer>&) {
    return true;
  }
  virtual bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<GestureRecognizer>&,
                                                   const Touch&) {
    return true;
  }
};

// Recognises a gesture on the view it is attached to and calls its targets. The touch dispatcher
// feeds it; the view owns it, the back reference to the view is weak.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(const std::shared_ptr<GestureRecognizer>& recognizer)>;
  enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

  GestureRecognizer() = default;
  explicit GestureRecognizer(Action action);
  virtual ~GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  virtual std::string className() const { return "GestureRecognizer"; }

  // The caller captures its target weakly; see the template below for the usual form.
  void addTarget(Action action);
  // Calls `method` on `target` while the target lives; the recogniser never keeps it alive.
  template <class T>
  void addTarget(const std::shared_ptr<T>& target,
                 void (T::*method)(const std::shared_ptr<GestureRecognizer>&)) {
    std::weak_ptr<T> weak = target;
    addTarget([weak, method](const std::shared_ptr<GestureRecognizer>& recognizer) {
      if (auto strong = weak.lock()) {
        ((*strong).*method)(recognizer);
      }
    });
  }
  void removeAllTargets() { actions_.clear(); }
  std::size_t targetCount() const { return actions_.size(); }

  // The view it is attached to, or nullptr.
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // When true (the default) a recognised gesture cancels the touches of the view it ended on.
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<GestureRecognizerDelegate>& delegate) {
    delegate_ = delegate;
  }
  State state() const { return state_; }
  // Where the last touch it saw was, in `view`'s coordinates (window coordinates for nullptr).
  Point locationInView(const View* view) const;
  // The storyboard name, for dumps and error messages.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Called by the touch dispatcher for a finished tap (finger down and up without leaving the hit
  // view) at a window point. Returns true when this recogniser recognised and fired.
  virtual bool handleTap(const Touch& touch);

 protected:
  // Asks the delegate whether this recogniser may see the touch and begin.
  bool delegateAllows(const Touch& touch);
  // Moves to `state` and calls every target.
  void fire(State state);
  void setLastLocation(Point windowLocation) { lastWindowLocation_ = windowLocation; }

 private:
  friend class View;

  std::vector<Action> actions_;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  Point lastWindowLocation_;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  std::string name_;
};

}  // namespace platform::ui
