/*
 * Implements the player store as plain fields behind a shared instance: each getter returns a
 * reference to its field, and each setter moves or copies its argument in with no checks or
 * conversion. clearData is the only member that changes several fields at once.
 */
#include "Data/UserData.h"

#include <utility>

#include "Utility/SingleInstance.h"

namespace orvek {

// Nothing runs on creation: fields start at their member defaults, for example loginType_ at
// kLoginTypeAccount (0).
std::shared_ptr<UserData> UserData::getInstance() {
  return SingleInstance<UserData>::get();
}

void UserData::clearData() {
  isLogin_ = false;
  userId_.clear();
  // The login type goes back to kLoginTypeAccount (0), not to the type of the login that ended.
  loginType_ = kLoginTypeAccount;
  // Nine profile strings are cleared through one pointer list; a new string field must be added
  // here to be emptied at logout.
  for (std::string* field : {&password_, &userName_, &phone_, &email_, &address_, &birthday_,
                             &CMND_, &CMNDDate_, &CMNDLocation_}) {
    field->clear();
  }
  resetUserName_ = false;
  activeEmail_ = false;
  activePhone_ = false;
  // The Facebook token and the permission scope the game set are emptied too, so the scope stays
  // "" until the game sets it again.
  facebookToken_.clear();
  facebookPermission_.clear();
}

const std::string& UserData::openAvatar() const {
  return openAvatar_;
}
void UserData::setOpenAvatar(std::string value) {
  // Setters take the string by value and move it, so a caller passing a temporary pays for no
  // copy.
  openAvatar_ = std::move(value);
}
const std::string& UserData::password() const {
  return password_;
}
void UserData::setPassword(std::string value) {
  password_ = std::move(value);
}
const std::string& UserData::userId() const {
  return userId_;
}
void UserData::setUserId(std::string value) {
  userId_ = std::move(value);
}
const std::string& UserData::userName() const {
  return userName_;
}
void UserData::setUserName(std::string value) {
  userName_ = std::move(value);
}
const std::string& UserData::phone() const {
  return phone_;
}
void UserData::setPhone(std::string value) {
  phone_ = std::move(value);
}
const std::string& UserData::email() const {
  return email_;
}
void UserData::setEmail(std::string value) {
  email_ = std::move(value);
}
const std::string& UserData::address() const {
  return address_;
}
void UserData::setAddress(std::string value) {
  address_ = std::move(value);
}
const std::string& UserData::birthday() const {
  return birthday_;
}
void UserData::setBirthday(std::string value) {
  birthday_ = std::move(value);
}
const std::string& UserData::CMND() const {
  return CMND_;
}
void UserData::setCMND(std::string value) {
  CMND_ = std::move(value);
}
const std::string& UserData::CMNDDate() const {
  return CMNDDate_;
}
void UserData::setCMNDDate(std::string value) {
  CMNDDate_ = std::move(value);
}
const std::string& UserData::CMNDLocation() const {
  return CMNDLocation_;
}
void UserData::setCMNDLocation(std::string value) {
  CMNDLocation_ = std::move(value);
}
bool UserData::resetUserName() const {
  return resetUserName_;
}
void UserData::setResetUserName(bool value) {
  resetUserName_ = value;
}
bool UserData::activeEmail() const {
  return activeEmail_;
}
void UserData::setActiveEmail(bool value) {
  activeEmail_ = value;
}
bool UserData::activePhone() const {
  return activePhone_;
}
void UserData::setActivePhone(bool value) {
  activePhone_ = value;
}
bool UserData::isLogin() const {
  return isLogin_;
}
void UserData::setIsLogin(bool value) {
  isLogin_ = value;
}
std::int32_t UserData::extraCoin() const {
  return extraCoin_;
}
void UserData::setExtraCoin(std::int32_t value) {
  extraCoin_ = value;
}
std::int64_t UserData::loginType() const {
  return loginType_;
}
void UserData::setLoginType(std::int64_t value) {
  // Any int64 is stored unchanged, including values other than the four login-type constants.
  loginType_ = value;
}
const std::string& UserData::facebookToken() const {
  return facebookToken_;
}
void UserData::setFacebookToken(std::string value) {
  facebookToken_ = std::move(value);
}
const std::string& UserData::facebookPermission() const {
  return facebookPermission_;
}
void UserData::setFacebookPermission(std::string value) {
  facebookPermission_ = std::move(value);
}

}  // namespace orvek
