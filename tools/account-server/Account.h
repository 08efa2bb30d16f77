#pragma once

#include <cstdint>
#include <string>

#include "tools/account-server/PasswordHash.h"

namespace orvek::server {

// A player's account as the server keeps it.
struct Account {
  std::string id;
  std::string userName;
  // The player chose the user name (registered, or renamed later); the kit then shows it
  // read-only. Quick-play and social accounts start with a made-up name.
  bool userNameSettled = false;
  PasswordHash password;
  std::int64_t coins = 0;

  std::string email;
  std::string phone;
  bool emailVerified = false;
  bool phoneVerified = false;

  std::string address;
  std::string birthday;
  std::string idCardNumber;
  std::string idCardDate;
  std::string idCardPlace;
  std::string displayName;
  std::string avatarUrl;

  // Social identities, empty when the account has none.
  std::string facebookId;
  std::string googleId;
};

}  // namespace orvek::server
