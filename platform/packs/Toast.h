#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/packs/ToastView.h"

namespace platform::ui {

// Short messages shown over a view: an opaque white box with dark text, centred on the view,
// gone after `duration` seconds of run-loop time. Main thread only.
//
// A view shows one toast at a time: a newer toast replaces the one showing (which goes at once)
// and gets its own full duration. Two boxes centred on the same spot would cover each other,
// and a queue would keep showing messages about moments already past.
class Toast {
 public:
  static constexpr double kDefaultDuration = 3.0;
  // How many texts recentTexts() keeps.
  static constexpr std::size_t kHistoryLimit = 32;

  // Shows `text` on `view` (as its front-most subview) and returns the box. An empty text or no
  // view shows nothing, leaves any toast showing in place and returns nullptr.
  static std::shared_ptr<ToastView> show(const std::shared_ptr<View>& view, const std::string& text,
                                         double duration = kDefaultDuration);

  // The toasts showing on `view` now (its direct subviews), oldest first.
  static std::vector<std::shared_ptr<ToastView>> toastsOn(const View& view);
  static std::vector<std::string> textsOn(const View& view);

  // The texts shown on any view, oldest first, replaced ones included; the last kHistoryLimit.
  static std::vector<std::string> recentTexts();
  static void resetForTesting();
};

}  // namespace platform::ui
