/*
 * Sends a profile update and settles its answer in a fixed order: the player's record and the
 * toast first, then the form's part when the form gave one. The sent password is captured by
 * value, so the callback keeps it after the caller's string is gone.
 */
#include "Controller/ProfileUpdate.h"

#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ReplyMessage.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"

namespace orvek {

void ProfileUpdate::send(const platform::Dictionary& request, const std::string& sentPassword,
                         FormPart formPart) {
  APIHandler::getInstance()->processUpdateProfile(
      platform::Value(request),
      [sentPassword, formPart = std::move(formPart)](bool replied, const platform::Value& reply) {
        // settle runs first, so a form redrawing in formPart already sees the updated record.
        const bool made = settle(replied, reply, sentPassword);
        if (formPart) {
          formPart(made);
        }
      });
}

bool ProfileUpdate::settle(bool replied, const platform::Value& reply,
                           const std::string& sentPassword) {
  // No reply, a non-dictionary body or any status but 1 counts as not made; status 2 gives false
  // and leaves the record untouched.
  const bool made = succeeded(replied, reply);
  if (made) {
    applySuccess(reply, sentPassword);
  }
  // The toast needs no screen: the player learns how it went even after leaving the form.
  XUtility::getInstance()->showAlertBoxInView(nullptr, ReplyMessage::of(reply));
  return made;
}

bool ProfileUpdate::succeeded(bool replied, const platform::Value& reply) {
  return replied && reply.isDictionary() && reply["status"].integerValue() == 1;
}

void ProfileUpdate::applySuccess(const platform::Value& reply, const std::string& newPassword) {
  const std::string userName = XUtility::setDefaultIfNull(reply["username"]);
  // An empty name or password skips only the remembering; the record fields below are written all
  // the same.
  if (!newPassword.empty() && !userName.empty()) {
    APIHandler::getInstance()->rememberAccount(userName, newPassword);
  }
  const auto user = UserData::getInstance();
  user->setUserName(userName);
  user->setPhone(XUtility::setDefaultIfNull(reply["phone"]));
  user->setEmail(XUtility::setDefaultIfNull(reply["email"]));
  user->setPassword(XUtility::setDefaultIfNull(reply["password"]));
  user->setAddress(XUtility::setDefaultIfNull(reply["address"]));
  user->setBirthday(XUtility::setDefaultIfNull(reply["birthday"]));
  user->setCMND(XUtility::setDefaultIfNull(reply["cmnd"]));
  user->setCMNDDate(XUtility::setDefaultIfNull(reply["time_cmnd"]));
  user->setCMNDLocation(XUtility::setDefaultIfNull(reply["location_cmnd"]));
  user->setResetUserName(reply["levelUpdate"].boolValue());
}

}  // namespace orvek
