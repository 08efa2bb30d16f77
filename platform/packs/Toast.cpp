/*
 * Shows one toast per view. show() removes any toasts already there and cancels their timers, adds
 * a new ToastView sized to the view, schedules its removal on the main run loop, and records the
 * text in a bounded process-wide history.
 */
#include "platform/packs/Toast.h"

#include <algorithm>
#include <deque>

#include "platform/foundation/RunLoop.h"

namespace platform::ui {
namespace {

std::deque<std::string>& history() {
  static std::deque<std::string> texts;
  return texts;
}

void remember(const std::string& text) {
  auto& texts = history();
  texts.push_back(text);
  // The history is trimmed from the front: with a limit of 32, the 33rd text pushes out the oldest
  // one.
  while (texts.size() > Toast::kHistoryLimit) {
    texts.pop_front();
  }
}

}  // namespace

std::shared_ptr<ToastView> Toast::show(const std::shared_ptr<View>& view, const std::string& text,
                                       double duration) {
  if (!view || text.empty()) {
    return nullptr;
  }
  auto& loop = RunLoop::main();
  // The old timers are cancelled so a replaced toast's timer does not fire later.
  for (const auto& old : toastsOn(*view)) {
    loop.cancel(old->removalTimer());
    old->removeFromSuperview();
  }

  auto toast = std::make_shared<ToastView>(text);
  toast->placeIn(view->bounds());
  view->addSubview(toast);
  // The timer holds the toast weakly: a view that goes away takes its toast with it.
  std::weak_ptr<ToastView> weakToast = toast;
  // A negative duration is clamped to 0, so -1 schedules the removal after 0 seconds.
  toast->setRemovalTimer(loop.schedule(std::max(0.0, duration), [weakToast] {
    if (const auto shown = weakToast.lock()) {
      shown->removeFromSuperview();
    }
  }));
  // Only shown texts are recorded, so empty texts and missing views never enter the history.
  remember(text);
  return toast;
}

std::vector<std::shared_ptr<ToastView>> Toast::toastsOn(const View& view) {
  std::vector<std::shared_ptr<ToastView>> toasts;
  for (const auto& subview : view.subviews()) {
    // Only direct subviews that are ToastViews are counted.
    if (auto toast = std::dynamic_pointer_cast<ToastView>(subview)) {
      toasts.push_back(std::move(toast));
    }
  }
  return toasts;
}

std::vector<std::string> Toast::textsOn(const View& view) {
  std::vector<std::string> texts;
  for (const auto& toast : toastsOn(view)) {
    texts.push_back(toast->text());
  }
  return texts;
}

std::vector<std::string> Toast::recentTexts() {
  return {history().begin(), history().end()};
}

void Toast::resetForTesting() {
  history().clear();
}

}  // namespace platform::ui
