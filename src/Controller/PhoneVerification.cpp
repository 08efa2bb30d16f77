#include "Controller/PhoneVerification.h"

#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ReplyMessage.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Value.h"

namespace orvek {

namespace {

// The player still learns how it went when the screen that asked is gone.
void toastUnheard(bool heard, const std::optional<std::string>& message) {
  if (!heard) {
    XUtility::getInstance()->showAlertBoxInView(nullptr, message);
  }
}

}  // namespace

void PhoneVerification::askForCode(CodeAsked done) {
  // The request takes no argument: the server texts the phone it has on file.
  APIHandler::getInstance()->processGetPhoneCode(
      platform::Value(), [done = std::move(done)](bool /*replied*/, const platform::Value& reply) {
        const auto message = ReplyMessage::of(reply);
        toastUnheard(done && done(message), message);
      });
}

void PhoneVerification::sendCode(const std::string& code, CodeSent done) {
  APIHandler::getInstance()->processSendPhoneCode(
      platform::Dictionary{{"code", code}},
      [done = std::move(done)](bool /*replied*/, const platform::Value& reply) {
        const auto message = ReplyMessage::of(reply);
        const auto status = static_cast<std::int32_t>(reply["status"].integerValue());
        // The server has verified the phone whether or not a screen is still open to hear it.
        if (status == kConfirmed) {
          UserData::getInstance()->setActivePhone(true);
        }
        toastUnheard(done && done(message, status), message);
      });
}

}  // namespace orvek
