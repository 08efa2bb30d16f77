#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// A remembered account: the user name and password as the player typed them.
class AccountModel {
 public:
  // From a stored entry {"user", "password"}; a missing or null value gives "".
  static AccountModel setDataWithDictionary(const platform::Value& dict);

  const std::string& username() const;
  void setUsername(std::string value);
  const std::string& password() const;
  void setPassword(std::string value);

 private:
  std::string username_;
  std::string password_;
};

}  // namespace orvek
