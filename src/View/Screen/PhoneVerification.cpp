/*
 * Wraps the two phone-code requests of APIHandler, turning each raw reply into the optional
 * message, and for sendCode the status, that the callers' callbacks take.
 */
#include "View/Screen/PhoneVerification.h"

#include <utility>

#include "Controller/APIHandler.h"
#include "platform/foundation/Value.h"

namespace orvek {

namespace {

std::optional<std::string> messageOf(const platform::Value& reply) {
  // Only a text "msg" counts; a number or a missing key gives nothing.
  if (const std::string* text = reply["msg"].string()) {
    return *text;
  }
  return std::nullopt;
}

}  // namespace

void PhoneVerification::askForCode(CodeAsked done) {
  // The request takes no argument: the server texts the phone it has on file.
  APIHandler::getInstance()->processGetPhoneCode(
      platform::Value(), [done = std::move(done)](bool /*replied*/, const platform::Value& reply) {
        if (done) {
          done(messageOf(reply));
        }
      });
}

void PhoneVerification::sendCode(const std::string& code, CodeSent done) {
  APIHandler::getInstance()->processSendPhoneCode(
      platform::Dictionary{{"code", code}},
      [done = std::move(done)](bool /*replied*/, const platform::Value& reply) {
        if (done) {
          // The replied flag is ignored, so a missing reply is read like one without these keys.
          done(messageOf(reply), static_cast<std::int32_t>(reply["status"].integerValue()));
        }
      });
}

}  // namespace orvek
