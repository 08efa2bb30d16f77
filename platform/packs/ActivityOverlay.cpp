/*
 * Keeps at most one running indicator on a view and finds it again by name among the view's direct
 * subviews. show() reuses the indicator that indicatorOn() finds, or else creates, names, centres
 * and adds a new one. hide() removes every indicator it finds.
 */
#include "platform/packs/ActivityOverlay.h"

namespace platform::ui {
namespace {

void centre(View& indicator, const View& host) {
  indicator.setCenter(host.bounds().center());
}

}  // namespace

std::shared_ptr<ActivityIndicatorView> ActivityOverlay::show(const std::shared_ptr<View>& view) {
  if (!view) {
    return nullptr;
  }
  // A view that already has an indicator keeps it: moving it to the front and centring it again
  // matters if the view has since gained subviews or changed size.
  if (auto existing = indicatorOn(*view)) {
    view->bringSubviewToFront(existing);
    centre(*existing, *view);
    existing->startAnimating();
    return existing;
  }
  auto indicator = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
  indicator->setName(kIndicatorName);
  // White on the kit's light cards would not show; grey reads on light and dark alike.
  indicator->setColor(Color::gray());
  // Flexible margins on all four sides keep the indicator centred when the host view is resized.
  indicator->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin |
                                 View::FlexibleTopMargin | View::FlexibleBottomMargin);
  centre(*indicator, *view);
  view->addSubview(indicator);
  indicator->startAnimating();
  return indicator;
}

void ActivityOverlay::hide(const std::shared_ptr<View>& view) {
  if (!view) {
    return;
  }
  // Each pass stops and removes the first named indicator, so the loop ends once none is left,
  // even if several were added by other means.
  while (auto indicator = indicatorOn(*view)) {
    indicator->stopAnimating();
    indicator->removeFromSuperview();
  }
}

std::shared_ptr<ActivityIndicatorView> ActivityOverlay::indicatorOn(const View& view) {
  for (const auto& subview : view.subviews()) {
    if (subview->name() != kIndicatorName) {
      continue;
    }
    // A subview that has the name but is not an ActivityIndicatorView is skipped, and the search
    // goes on.
    if (auto indicator = std::dynamic_pointer_cast<ActivityIndicatorView>(subview)) {
      return indicator;
    }
  }
  return nullptr;
}

}  // namespace platform::ui
