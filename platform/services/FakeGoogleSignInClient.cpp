/*
 * Asynchronous side of the test Google sign-in client. Sign-in and disconnect are counted at once,
 * then play out on the main run loop through the presentation delegate and the delegate. They use
 * the script as it stands when the posted work runs, not when the call was made.
 */
#include "platform/services/FakeGoogleSignInClient.h"

#include "platform/foundation/RunLoop.h"

namespace platform::services {

namespace {

// Runs `work` on the main queue if the client still exists then.
template <class Work>
void later(const std::weak_ptr<GoogleSignInClient>& weak, Work work) {
  RunLoop::main().post([weak, work = std::move(work)] {
    // The downcast holds because every caller passes its own weak_from_this. A client that is gone
    // by then skips the work.
    if (auto self = std::static_pointer_cast<FakeGoogleSignInClient>(weak.lock())) {
      work(*self);
    }
  });
}

}  // namespace

void FakeGoogleSignInClient::signIn() {
  ++signIns_;
  later(weak_from_this(), [](FakeGoogleSignInClient& self) {
    if (auto presenter = self.presentationDelegate()) {
      presenter->willDispatch(self, std::nullopt);
      presenter->present(self, self.signInViewController_);
    }
    // When sign-in does not complete at once, the screen stays presented until the test calls
    // completeSignIn.
    if (self.completesAtOnce_) {
      self.finishSignIn();
    }
  });
}

void FakeGoogleSignInClient::completeSignIn() {
  later(weak_from_this(), [](FakeGoogleSignInClient& self) { self.finishSignIn(); });
}

void FakeGoogleSignInClient::finishSignIn() {
  if (auto presenter = presentationDelegate()) {
    presenter->dismiss(*this, signInViewController_);
  }
  // A failed sign-in leaves the current user as it was, yet the delegate still gets the null user
  // and the error.
  if (signInUser_) {
    currentUser_ = signInUser_;
  }
  if (auto delegate = this->delegate()) {
    delegate->didSignIn(*this, signInUser_, signInError_);
  }
}

void FakeGoogleSignInClient::disconnect() {
  ++disconnects_;
  later(weak_from_this(), [](FakeGoogleSignInClient& self) {
    // The user is captured before it is cleared, so the delegate learns who was disconnected. A
    // scripted disconnect error keeps that user signed in.
    auto user = self.currentUser_;
    if (!self.disconnectError_) {
      self.currentUser_.reset();
    }
    if (auto delegate = self.delegate()) {
      delegate->didDisconnect(self, user, self.disconnectError_);
    }
  });
}

}  // namespace platform::services
