#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::ui {

// Shows a content controller over another controller's view, on a blurred background.
//
// It is a view-level overlay, not a presentation: showIn() adds one view as the host view's
// front-most subview (a blur covering the whole host view, the content's view above it) and
// makes the content a child of the host, so the host's presentedViewController chain is left
// alone and the host can still present over it. dismiss() takes both down at once, without
// animation. The blur swallows touches and nothing on it closes the popover: neither a tap nor a
// fling; only dismiss() does. Main thread only.
class BlurredPopover {
 public:
  static constexpr BlurEffectStyle kBlurStyle = BlurEffectStyle::Dark;

  explicit BlurredPopover(std::shared_ptr<ViewController> content);
  // Dropping a popover that is showing leaves it on screen: the host's view and the host own
  // what it put there, so a screen shown in it keeps running (as when the launcher overlay that
  // opened it is replaced).
  ~BlurredPopover() = default;
  BlurredPopover(const BlurredPopover&) = delete;
  BlurredPopover& operator=(const BlurredPopover&) = delete;

  const std::shared_ptr<ViewController>& contentViewController() const { return content_; }

  // Covers `host`'s view and makes the content its child. The content hears its appearance
  // callbacks now if the host is on screen, else when the host next appears. Does nothing while
  // the popover is showing, or when the content already has a parent.
  void showIn(const std::shared_ptr<ViewController>& host);
  // Removes the popover's view and the child at once, without animation. Safe to call when not
  // showing, and twice.
  void dismiss();

  bool isShowing() const { return showing_; }
  // The controller it is shown in, while showing (not owned: the host's view owns the popover).
  std::shared_ptr<ViewController> hostViewController() const { return host_.lock(); }
  // The whole popover: the blur with the content's view in front of it.
  const std::shared_ptr<View>& popoverView() const { return popoverView_; }
  // Its alpha is the one callers fade (0 hides the blur, 1 shows it).
  const std::shared_ptr<VisualEffectView>& blurView() const { return blurView_; }

 private:
  std::shared_ptr<ViewController> content_;
  std::shared_ptr<View> popoverView_;
  std::shared_ptr<VisualEffectView> blurView_;
  std::weak_ptr<ViewController> host_;
  bool showing_ = false;
};

}  // namespace platform::ui
