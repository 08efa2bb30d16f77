#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/account-server/Account.h"

namespace orvek::server {

// Replies keep their keys in the order written, which makes them easy to read in a log or a
// test failure.
using Json = nlohmann::ordered_json;

// The reply convention: "status" 1 success, 0 failure with the reason in "msg", -1 the access
// token no longer works.
class Reply {
 public:
  static Json success(std::string_view msg = {});
  static Json failure(std::string_view msg);
  static Json tokenExpired(std::string_view msg);

  // A login reply: what the kit's player state is filled from.
  static Json login(const Account& account, std::string_view accessToken, std::string_view msg);
  // The profile keys of a login reply, also sent after a profile change.
  static void addProfile(Json& reply, const Account& account);
};

}  // namespace orvek::server
