/*
 * Reports each sign-in and disconnect to the delegate as the "Google sign-in" unavailable error,
 * posted to the main run loop. The posted task holds the client weakly, so nothing is reported if
 * the client is gone or has no delegate when the task runs.
 */
#include "platform/services/UnavailableGoogleSignInClient.h"

#include "platform/foundation/RunLoop.h"

namespace platform::services {

namespace {

ServiceError unavailable() {
  return ServiceError::unavailable("Google sign-in");
}

}  // namespace

void UnavailableGoogleSignInClient::signIn() {
  RunLoop::main().post([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) {
      return;
    }
    if (auto delegate = self->delegate()) {
      delegate->didSignIn(*self, nullptr, unavailable());
    }
  });
}

void UnavailableGoogleSignInClient::disconnect() {
  RunLoop::main().post([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) {
      return;
    }
    if (auto delegate = self->delegate()) {
      delegate->didDisconnect(*self, nullptr, unavailable());
    }
  });
}

}  // namespace platform::services
