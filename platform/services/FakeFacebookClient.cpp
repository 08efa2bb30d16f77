/*
 * Scripted login and Graph answers of the test Facebook client. Each call is recorded at once, and
 * its answer is delivered later on the main run loop.
 */
#include "platform/services/FakeFacebookClient.h"

#include "platform/foundation/RunLoop.h"

namespace platform::services {

void FakeFacebookClient::logIn(std::vector<std::string> readPermissions,
                               LoginCompletion completion) {
  logins_.push_back(std::move(readPermissions));
  // The token becomes current with the answer, not before: a real login ends later.
  RunLoop::main().post(
      [weak = weak_from_this(), result = loginResult_, completion = std::move(completion)] {
        // If the client is destroyed before the posted work runs, the answer is dropped and the
        // completion is never called.
        auto self = weak.lock();
        if (!self) {
          return;
        }
        // Only a login whose result has a token changes the current token. A failed or cancelled
        // one leaves the previous token in place.
        if (result.token()) {
          self->accessToken_ = result.token();
        }
        if (completion) {
          completion(result);
        }
      });
}

void FakeFacebookClient::graphRequest(std::string path, Value::Dictionary parameters,
                                      GraphCompletion completion) {
  graphRequests_.push_back({std::move(path), std::move(parameters)});
  // A request without a completion is still recorded, but nothing is posted.
  if (!completion) {
    return;
  }
  RunLoop::main().post([result = graphResult_, error = graphError_,
                        completion = std::move(completion)] { completion(result, error); });
}

}  // namespace platform::services
