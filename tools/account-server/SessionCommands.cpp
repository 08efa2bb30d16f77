/*
 * Handles registration, login of four kinds, token checks and logout. Every successful path ends
 * in startSession, which issues an access token for the account and app that lasts
 * options.tokenLifetime from the request time, then answers with the login reply. login chooses
 * passwordLogin, quickPlay or socialLogin from the numeric "loginType".
 */
#include "tools/account-server/SessionCommands.h"

#include "tools/account-server/FormValues.h"
#include "tools/account-server/Messages.h"
#include "tools/account-server/PasswordCodec.h"

namespace orvek::server {

namespace {

// The loginType values login accepts; it refuses any other number.
constexpr int kLoginAccount = 0;
constexpr int kLoginPlayNow = 3;
constexpr int kLoginFacebook = 4;
constexpr int kLoginGoogle = 5;

// Leaves the stored value alone when the form sends an empty one, so a later social login without
// a name or avatar keeps the earlier ones.
void setIfGiven(std::string& field, const std::string& value) {
  if (!value.empty()) {
    field = value;
  }
}

}  // namespace

Json SessionCommands::startSession(CommandContext& context, const Account& account,
                                   std::string_view msg) {
  const std::string token = context.state.tokens.issue(
      account.id, context.appId, context.now + context.state.options.tokenLifetime);
  return Reply::login(account, token, msg);
}

Json SessionCommands::registerAccount(CommandContext& context) {
  const FormBody& form = context.form;
  const std::string userName = form.value("loginName");
  // The registration with a full name sends the password as typed; the others encode it.
  std::optional<std::string> password = form.has("fullName")
                                            ? std::optional<std::string>(form.value("password"))
                                            : PasswordCodec::decode(form.value("password"));
  // The checks run in this order, so an empty name is reported before an unreadable or empty
  // password, and all of them come before the name lookup.
  if (userName.empty()) {
    return Reply::failure(messages::kEmptyUserName);
  }
  if (!password.has_value()) {
    return Reply::failure(messages::kUnreadablePassword);
  }
  if (password->empty()) {
    return Reply::failure(messages::kEmptyPassword);
  }
  // Checked just before create; holding the state lock for the whole request keeps another
  // registration from taking the name in between.
  if (context.state.accounts.userNameTaken(userName)) {
    return Reply::failure(messages::kUserNameTaken);
  }
  Account& account = context.state.accounts.create(userName);
  account.userNameSettled = true;
  account.password = PasswordHash::make(*password);
  // "mail" is used whenever the form has it, even when empty; "email" is read only when "mail" is
  // absent.
  account.email = form.has("mail") ? form.value("mail") : form.value("email");
  account.phone = form.value("phone");
  account.address = form.value("address");
  account.birthday = form.value("birthday");
  account.idCardNumber = form.value("cmnd");
  account.idCardDate = form.value("time_cmnd");
  account.idCardPlace = form.value("location_cmnd");
  account.displayName = form.value("fullName");
  return startSession(context, account, messages::kRegisterSuccess);
}

Json SessionCommands::login(CommandContext& context) {
  const auto loginType = static_cast<int>(FormValues::integer(context.form.value("loginType"), -1));
  switch (loginType) {
    case kLoginAccount:
      return passwordLogin(context);
    case kLoginPlayNow:
      return quickPlay(context);
    case kLoginFacebook:
    case kLoginGoogle:
      return socialLogin(context, loginType);
    default:
      return Reply::failure(messages::kBadLoginType);
  }
}

Json SessionCommands::passwordLogin(CommandContext& context) {
  const std::optional<std::string> password = PasswordCodec::decode(context.form.value("password"));
  Account* account = context.state.accounts.byLoginName(context.form.value("loginName"));
  // One message for every failure, so that a reply never tells which names exist.
  if (account == nullptr || !password.has_value() || !account->password.matches(*password)) {
    return Reply::failure(messages::kWrongLogin);
  }
  return startSession(context, *account, messages::kLoginSuccess);
}

Json SessionCommands::quickPlay(CommandContext& context) {
  // Each call creates a new account with no user name, so a repeat quick play never finds an
  // earlier guest account.
  const Account& account = context.state.accounts.create({}, "guest");
  return startSession(context, account, messages::kLoginSuccess);
}

Json SessionCommands::socialLogin(CommandContext& context, int loginType) {
  const std::string openId = context.form.value("openId");
  if (openId.empty()) {
    return Reply::failure(messages::kMissingSocialId);
  }
  const bool facebook = loginType == kLoginFacebook;
  const auto kind =
      facebook ? AccountDirectory::Social::Facebook : AccountDirectory::Social::Google;
  // A Facebook login names the player by a token; a token the Graph stand-in issued stands for
  // its user, any other is taken as the user's id itself.
  const std::string socialId =
      facebook ? context.state.facebookIdOf(openId).value_or(openId) : openId;

  Account* account = context.state.accounts.bySocialId(kind, socialId);
  if (account == nullptr) {
    // A first login with this id creates the account and records the id on it, so later logins
    // find the same account through bySocialId.
    account = &context.state.accounts.create({}, facebook ? "fb" : "gg");
    (facebook ? account->facebookId : account->googleId) = socialId;
  }
  setIfGiven(account->displayName, context.form.value("openName"));
  setIfGiven(account->avatarUrl, context.form.value("openAvatar"));
  // The provider's email fills only an empty address, so one already on the account is kept.
  if (account->email.empty()) {
    account->email = context.form.value("openEmail");
  }
  return startSession(context, *account, messages::kLoginSuccess);
}

Json SessionCommands::checkToken(CommandContext& context) {
  // The access token and player were already checked before this runs; the reply repeats the same
  // token instead of issuing a new one.
  return Reply::login(*context.player, context.accessToken, {});
}

Json SessionCommands::logout(CommandContext& context) {
  // Revokes the token this request was made with, and the reply is a plain success carrying no
  // profile.
  context.state.tokens.revoke(context.accessToken);
  return Reply::success(messages::kLogoutSuccess);
}

}  // namespace orvek::server
