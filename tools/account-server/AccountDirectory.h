#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/account-server/Account.h"

namespace orvek::server {

// Every account, by id, with the lookups the commands need. Not locked: the server's state
// lock guards it.
class AccountDirectory {
 public:
  enum class Social { Facebook, Google };

  // A new account with the next id; `userName` empty gives it a made-up name from `namePrefix`.
  Account& create(std::string_view userName, std::string_view namePrefix = "player");

  Account* byId(std::string_view id);
  Account* byUserName(std::string_view userName);
  // What the login screen accepts as a login name: the user name, or a verified e-mail or phone.
  Account* byLoginName(std::string_view loginName);
  Account* bySocialId(Social kind, std::string_view socialId);
  Account* byEmail(std::string_view email);
  Account* byPhone(std::string_view phone);

  bool userNameTaken(std::string_view userName, std::string_view exceptId = {}) const;
  std::vector<Account> all() const;

 private:
  template <typename Match>
  Account* findFirst(Match match);

  std::map<std::string, Account, std::less<>> accounts_;
  std::uint64_t nextId_ = 100001;
};

}  // namespace orvek::server
