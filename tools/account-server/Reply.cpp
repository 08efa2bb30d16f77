/*
 * Builds every reply the command handlers send: a JSON object that starts with "status" and "msg",
 * where status is 1 for success, 0 for failure and -1 for an expired token. A login reply is a
 * success with the access token added, followed by the profile keys from addProfile. After a
 * profile change, addProfile alone sends the same keys.
 */
#include "tools/account-server/Reply.h"

#include <string>

namespace orvek::server {

namespace {

// The kit only asks whether the account has a password; the password itself never leaves the
// server.
constexpr std::string_view kPasswordOnFile = "******";

// These keys are written first, so with the ordered Json type "status" and "msg" lead every reply
// and any keys a caller adds come after them.
Json make(int status, std::string_view msg) {
  Json reply = Json::object();
  reply["status"] = status;
  reply["msg"] = std::string(msg);
  return reply;
}

}  // namespace

Json Reply::success(std::string_view msg) {
  return make(1, msg);
}

Json Reply::failure(std::string_view msg) {
  return make(0, msg);
}

Json Reply::tokenExpired(std::string_view msg) {
  return make(-1, msg);
}

Json Reply::login(const Account& account, std::string_view accessToken, std::string_view msg) {
  Json reply = success(msg);
  reply["accessToken"] = std::string(accessToken);
  addProfile(reply, account);
  return reply;
}

void Reply::addProfile(Json& reply, const Account& account) {
  reply["id"] = account.id;
  reply["username"] = account.userName;
  reply["coin"] = account.coins;
  // An account with no stored password sends an empty string; any other sends the fixed mask,
  // never the stored hash.
  reply["password"] = account.password.empty() ? std::string() : std::string(kPasswordOnFile);
  reply["levelUpdate"] = account.userNameSettled;
  reply["activeEmail"] = account.emailVerified;
  reply["activePhone"] = account.phoneVerified;
  reply["email"] = account.email;
  reply["phone"] = account.phone;
  reply["address"] = account.address;
  reply["birthday"] = account.birthday;
  reply["cmnd"] = account.idCardNumber;
  reply["time_cmnd"] = account.idCardDate;
  reply["location_cmnd"] = account.idCardPlace;
  reply["openAvatar"] = account.avatarUrl;
}

}  // namespace orvek::server
