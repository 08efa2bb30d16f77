#pragma once

#include <memory>
#include <optional>

#include "platform/services/ServiceError.h"

namespace platform::ui {
class ViewController;
}

namespace platform::services {

class GoogleSignInClient;

// Shows the sign-in client's screens for it: the app knows which screen is on top.
class GoogleSignInPresentationDelegate {
 public:
  virtual ~GoogleSignInPresentationDelegate() = default;

  // The client is about to show its sign-in screen (or failed to get ready for it).
  virtual void willDispatch(GoogleSignInClient& /*client*/,
                            const std::optional<ServiceError>& /*error*/) {}
  // Present `viewController` over the top-most screen. A stand-in may pass nullptr.
  virtual void present(GoogleSignInClient& client,
                       const std::shared_ptr<ui::ViewController>& viewController) = 0;
  // `viewController` (as given to present()) should go away.
  virtual void dismiss(GoogleSignInClient& client,
                       const std::shared_ptr<ui::ViewController>& viewController) = 0;
};

}  // namespace platform::services
