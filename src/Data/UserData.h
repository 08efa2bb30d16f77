#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvek {

// The logged-in player, in memory only: the login reply fills it, the screens read and edit it,
// logout and token expiry empty it. Setters store what they are given and nothing else; keeping
// the login across runs is the stored credentials' job. Main thread only.
class UserData {
 public:
  // Login types.
  static constexpr std::int64_t kLoginTypeAccount = 0;
  static constexpr std::int64_t kLoginTypeQuickPlay = 3;
  static constexpr std::int64_t kLoginTypeFacebook = 4;
  static constexpr std::int64_t kLoginTypeGoogle = 5;

  static std::shared_ptr<UserData> getInstance();

  // Ends the login in memory. The coin balance and the avatar URL stay: the screens still show
  // them until the next login replaces them.
  void clearData();

  // The avatar URL; a Google one tells the logout to sign out of the Google client as well.
  const std::string& openAvatar() const;
  void setOpenAvatar(std::string value);
  // The password as the server returned it.
  const std::string& password() const;
  void setPassword(std::string value);
  const std::string& userId() const;
  void setUserId(std::string value);
  const std::string& userName() const;
  void setUserName(std::string value);
  const std::string& phone() const;
  void setPhone(std::string value);
  const std::string& email() const;
  void setEmail(std::string value);
  const std::string& address() const;
  void setAddress(std::string value);
  const std::string& birthday() const;
  void setBirthday(std::string value);
  // Identity card: number, date and place of issue.
  const std::string& CMND() const;
  void setCMND(std::string value);
  const std::string& CMNDDate() const;
  void setCMNDDate(std::string value);
  const std::string& CMNDLocation() const;
  void setCMNDLocation(std::string value);
  // Whether the user name is settled: the forms then show it read-only.
  bool resetUserName() const;
  void setResetUserName(bool value);
  bool activeEmail() const;
  void setActiveEmail(bool value);
  bool activePhone() const;
  void setActivePhone(bool value);
  bool isLogin() const;
  void setIsLogin(bool value);
  std::int32_t extraCoin() const;
  void setExtraCoin(std::int32_t value);
  std::int64_t loginType() const;
  void setLoginType(std::int64_t value);
  const std::string& facebookToken() const;
  void setFacebookToken(std::string value);
  // The permission scope the game set for the Facebook web sign-in.
  const std::string& facebookPermission() const;
  void setFacebookPermission(std::string value);

 private:
  std::string openAvatar_;
  std::string password_;
  std::string userId_;
  std::string userName_;
  std::string phone_;
  std::string email_;
  std::string address_;
  std::string birthday_;
  std::string CMND_;
  std::string CMNDDate_;
  std::string CMNDLocation_;
  bool resetUserName_ = false;
  bool activeEmail_ = false;
  bool activePhone_ = false;
  bool isLogin_ = false;
  std::int32_t extraCoin_ = 0;
  std::int64_t loginType_ = kLoginTypeAccount;
  std::string facebookToken_;
  std::string facebookPermission_;
};

}  // namespace orvek
