/*
 * Keeps every account in a map keyed by its id string and answers lookups over it. Ids come from a
 * counter, and new accounts get a made-up name when none is given. byId is a keyed lookup; each of
 * the other lookups scans the map in key order and returns the first match. Pointers handed out
 * point into the map and stay valid while the entry stays in it.
 */
#include "tools/account-server/AccountDirectory.h"

namespace orvek::server {

// Iterates in string order of the ids, so "first" means the smallest id compared as text, not as a
// number.
template <typename Match>
Account* AccountDirectory::findFirst(Match match) {
  for (auto& [id, account] : accounts_) {
    if (match(account)) {
      return &account;
    }
  }
  return nullptr;
}

Account& AccountDirectory::create(std::string_view userName, std::string_view namePrefix) {
  // Post-increment: the first account gets "100001" and the counter then moves to 100002.
  const std::string id = std::to_string(nextId_++);
  Account account;
  account.id = id;
  // An empty name becomes prefix plus id, for example "player100001".
  account.userName = userName.empty() ? std::string(namePrefix) + id : std::string(userName);
  // The id is new because the counter only grows, so emplace always inserts; the reference is to
  // the stored copy.
  return accounts_.emplace(id, std::move(account)).first->second;
}

Account* AccountDirectory::byId(std::string_view id) {
  // The std::less<> comparator lets the string_view be looked up without building a std::string.
  const auto found = accounts_.find(id);
  return found == accounts_.end() ? nullptr : &found->second;
}

Account* AccountDirectory::byUserName(std::string_view userName) {
  // An empty name finds nothing, even an account whose name is empty.
  if (userName.empty()) {
    return nullptr;
  }
  return findFirst([&](const Account& a) { return a.userName == userName; });
}

Account* AccountDirectory::byLoginName(std::string_view loginName) {
  // A user name match wins over any e-mail or phone match, and unverified e-mails and phones are
  // never accepted.
  if (Account* account = byUserName(loginName)) {
    return account;
  }
  if (loginName.empty()) {
    return nullptr;
  }
  return findFirst([&](const Account& a) {
    return (a.emailVerified && a.email == loginName) || (a.phoneVerified && a.phone == loginName);
  });
}

Account* AccountDirectory::bySocialId(Social kind, std::string_view socialId) {
  if (socialId.empty()) {
    return nullptr;
  }
  return findFirst([&](const Account& a) {
    // `kind` selects which identity field is compared.
    return (kind == Social::Facebook ? a.facebookId : a.googleId) == socialId;
  });
}

Account* AccountDirectory::byEmail(std::string_view email) {
  if (email.empty()) {
    return nullptr;
  }
  return findFirst([&](const Account& a) { return a.email == email; });
}

Account* AccountDirectory::byPhone(std::string_view phone) {
  if (phone.empty()) {
    return nullptr;
  }
  return findFirst([&](const Account& a) { return a.phone == phone; });
}

bool AccountDirectory::userNameTaken(std::string_view userName, std::string_view exceptId) const {
  for (const auto& [id, account] : accounts_) {
    // `exceptId` lets a rename skip the account's own entry; the default empty id equals no id
    // that create makes.
    if (account.userName == userName && id != exceptId) {
      return true;
    }
  }
  return false;
}

// Returns copies, so the caller can keep them after the lock is released.
std::vector<Account> AccountDirectory::all() const {
  std::vector<Account> list;
  list.reserve(accounts_.size());
  for (const auto& [id, account] : accounts_) {
    list.push_back(account);
  }
  return list;
}

}  // namespace orvek::server
