/*
 * Ends every login and Graph request with the "Facebook login" unavailable error. The completion
 * is posted to the main run loop, never called inside the caller's own call, and nothing is posted
 * when the completion is empty.
 */
#include "platform/services/UnavailableFacebookClient.h"

#include "platform/foundation/RunLoop.h"

namespace platform::services {

namespace {

ServiceError unavailable() {
  return ServiceError::unavailable("Facebook login");
}

}  // namespace

void UnavailableFacebookClient::logIn(std::vector<std::string>, LoginCompletion completion) {
  if (!completion) {
    return;
  }
  RunLoop::main().post([completion = std::move(completion)] {
    completion(FacebookLoginResult::failed(unavailable()));
  });
}

void UnavailableFacebookClient::graphRequest(std::string, Value::Dictionary,
                                             GraphCompletion completion) {
  if (!completion) {
    return;
  }
  // The path and parameters are ignored; the answer is an empty Value with the error.
  RunLoop::main().post(
      [completion = std::move(completion)] { completion(Value(), unavailable()); });
}

}  // namespace platform::services
