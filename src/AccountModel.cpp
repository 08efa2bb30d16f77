/*
 * Turns one stored account entry into an AccountModel and holds its user name and password as
 * plain strings.
 */
#include "AccountModel.h"

#include <utility>

#include "Utility/StringHelper.h"

namespace orvek {

AccountModel AccountModel::setDataWithDictionary(const platform::Value& dict) {
  AccountModel model;
  model.setUsername(StringHelper::setDefaultIfNull(dict["user"]));
  model.setPassword(StringHelper::setDefaultIfNull(dict["password"]));
  return model;
}

const std::string& AccountModel::username() const {
  return username_;
}
// Takes the value by copy and moves it in, so a caller passing a temporary pays no second copy.
void AccountModel::setUsername(std::string value) {
  username_ = std::move(value);
}
const std::string& AccountModel::password() const {
  return password_;
}
void AccountModel::setPassword(std::string value) {
  password_ = std::move(value);
}

}  // namespace orvek
