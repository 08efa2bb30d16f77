/*
 * Shows a content controller as a child of a host, with its view in front of a blur, both inside
 * one popover view added to the host's view. showIn() and dismiss() make the containment calls in
 * a fixed order, and showing_ stops each from running twice.
 */
#include "platform/packs/BlurredPopover.h"

#include "platform/foundation/Log.h"

namespace platform::ui {
namespace {

constexpr unsigned kFullSize = View::FlexibleWidth | View::FlexibleHeight;

}  // namespace

BlurredPopover::BlurredPopover(std::shared_ptr<ViewController> content)
    : content_(std::move(content)),
      popoverView_(std::make_shared<View>()),
      blurView_(std::make_shared<VisualEffectView>(kBlurStyle)) {
  popoverView_->setName("popover");
  popoverView_->setBackgroundColor(Color::clear());
  popoverView_->setAutoresizingMask(kFullSize);
  blurView_->setName("popoverBlur");
  blurView_->setAutoresizingMask(kFullSize);
  popoverView_->addSubview(blurView_);
}

void BlurredPopover::showIn(const std::shared_ptr<ViewController>& host) {
  if (!host || !content_ || showing_) {
    return;
  }
  // A controller that already has a parent or a presenter cannot also become this host's child, so
  // it is logged and refused.
  if (content_->parentViewController() || content_->presentingViewController()) {
    Log::write("Refused to show " + content_->className() +
               " in a popover: it is already in a container or presented");
    return;
  }
  const auto hostView = host->view();
  const Rect bounds = hostView->bounds();
  // Both frames start at the host view's size, at the origin. The full-size mask then makes them
  // follow the host's resizes.
  popoverView_->setFrame(Rect(Point{}, bounds.size));
  blurView_->setFrame(Rect(Point{}, bounds.size));

  // The child is added before its view, and didMoveToParentViewController() comes last, after the
  // appearance calls.
  host->addChildViewController(content_);
  const auto contentView = content_->view();
  contentView->setFrame(Rect(Point{}, bounds.size));
  contentView->setAutoresizingMask(kFullSize);
  popoverView_->addSubview(contentView);
  hostView->addSubview(popoverView_);
  host_ = host;
  showing_ = true;

  // Nothing notices a child's view going on screen: the container tells the child itself.
  if (host->isVisible()) {
    content_->beginAppearanceTransition(true, false);
    content_->endAppearanceTransition();
  }
  content_->didMoveToParentViewController(host);
}

void BlurredPopover::dismiss() {
  if (!showing_) {
    return;
  }
  // showing_ is cleared before any callback runs, so a dismiss() made from inside those callbacks
  // returns at once.
  showing_ = false;
  host_.reset();
  // The callbacks below may drop the last outside reference to this popover's parts.
  const auto content = content_;
  const auto popoverView = popoverView_;

  content->willMoveToParentViewController(nullptr);
  const bool wasVisible = content->isVisible();
  if (wasVisible) {
    content->beginAppearanceTransition(false, false);
  }
  popoverView->removeFromSuperview();
  // The content's view is removed only if it still sits in the popover. A view that was moved
  // elsewhere is left where it is.
  if (const auto contentView = content->viewIfLoaded();
      contentView && contentView->superview() == popoverView) {
    contentView->removeFromSuperview();
  }
  if (wasVisible) {
    content->endAppearanceTransition();
  }
  content->removeFromParentViewController();
}

}  // namespace platform::ui
