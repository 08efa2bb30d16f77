#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/services/GoogleSignInDelegate.h"
#include "platform/services/GoogleSignInPresentationDelegate.h"
#include "platform/services/GoogleUser.h"

namespace platform::services {

// The Google sign-in client. It reports to its delegate on the main queue, never inside the
// call that started the sign-in, and asks its presentation delegate to show its screens.
// Both delegates are followed weakly. Make it with std::make_shared: pending reports follow
// the client weakly and are dropped when it is gone.
class GoogleSignInClient : public std::enable_shared_from_this<GoogleSignInClient> {
 public:
  virtual ~GoogleSignInClient() = default;

  void setClientID(std::string clientID) { clientID_ = std::move(clientID); }
  const std::string& clientID() const { return clientID_; }
  void setDelegate(std::weak_ptr<GoogleSignInDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<GoogleSignInDelegate> delegate() const { return delegate_.lock(); }
  void setPresentationDelegate(std::weak_ptr<GoogleSignInPresentationDelegate> delegate) {
    presentationDelegate_ = std::move(delegate);
  }
  std::shared_ptr<GoogleSignInPresentationDelegate> presentationDelegate() const {
    return presentationDelegate_.lock();
  }

  // True when the URL was the client's own (the end of a sign-in in a browser). Absent values
  // are nil.
  virtual bool handleURL(const Value& url, const Value& sourceApplication,
                         const Value& annotation) = 0;
  // Asks the player to sign in; the delegate hears the user or an error.
  virtual void signIn() = 0;
  // Revokes the grant and signs the player out; the delegate hears didDisconnect.
  virtual void disconnect() = 0;
  // The signed-in user; nullptr when nobody is signed in.
  virtual std::shared_ptr<const GoogleUser> currentUser() const = 0;

 private:
  std::string clientID_;
  std::weak_ptr<GoogleSignInDelegate> delegate_;
  std::weak_ptr<GoogleSignInPresentationDelegate> presentationDelegate_;
};

}  // namespace platform::services
