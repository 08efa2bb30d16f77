/*
 * Handles the profile commands: editing a player's details, confirming an email or phone, and
 * recovering a lost password. updateInfo dispatches on "loginName" to one of two edit forms. Both
 * forms share refuseUserName and the setters, and the setters clear a contact's verified flag when
 * the contact changes. send only appends codes and new passwords to the state's outbox. Pending
 * codes wait in phoneCodes (keyed by account) and recoveryCodes (keyed by phone) until a matching
 * code uses them up. Each edit form runs all its checks before its first change, so a refused edit
 * leaves the account as it was.
 */
#include "tools/account-server/ProfileCommands.h"

#include "platform/foundation/Crypto.h"
#include "tools/account-server/Messages.h"
#include "tools/account-server/PasswordCodec.h"
#include "tools/account-server/RandomText.h"

namespace orvek::server {

namespace {

constexpr std::size_t kNewPasswordLength = 8;

void send(ServerState& state, OutboxEntry::Channel channel, const std::string& address,
          std::string_view text, const std::string& secret) {
  // The secret is stored twice: once inside the full text and once on its own.
  state.outbox.push_back(OutboxEntry{channel, address, std::string(text) + secret, secret});
}

// A new password for a player who lost theirs, sent where only that player reads.
void resetPassword(ServerState& state, Account& account, OutboxEntry::Channel channel,
                   const std::string& address) {
  // Eight random lower-case letters. The old password stops working at once, before the player has
  // read the new one.
  const std::string password = platform::Crypto::randomLowercase(kNewPasswordLength);
  account.password = PasswordHash::make(password);
  send(state, channel, address, messages::kNewPasswordText, password);
}

// The current password arrives as typed from one screen and encoded from another.
bool isCurrentPassword(const Account& account, const std::string& given) {
  // The password is tried as given first, then decoded. For example, a typed "secret1" matches
  // directly, while five letters followed by its Base64 match only after decoding.
  if (account.password.matches(given)) {
    return true;
  }
  const std::optional<std::string> decoded = PasswordCodec::decode(given);
  return decoded.has_value() && account.password.matches(*decoded);
}

}  // namespace

std::optional<std::string_view> ProfileCommands::refuseUserName(const CommandContext& context,
                                                                const std::string& wanted) {
  // An empty name, or the player's own name, asks for no change, so it is never refused.
  if (wanted.empty() || wanted == context.player->userName) {
    return std::nullopt;
  }
  // A name can be chosen only once: setUserName sets userNameSettled, and after that any other
  // name is refused.
  if (context.player->userNameSettled) {
    return messages::kUserNameFixed;
  }
  if (context.state.accounts.userNameTaken(wanted, context.player->id)) {
    return messages::kUserNameTaken;
  }
  return std::nullopt;
}

void ProfileCommands::setUserName(Account& account, const std::string& wanted) {
  // Uses the same no-change rule as refuseUserName, so a request that repeats the current name
  // does not settle it.
  if (!wanted.empty() && wanted != account.userName) {
    account.userName = wanted;
    account.userNameSettled = true;
  }
}

void ProfileCommands::setEmail(Account& account, const std::string& email) {
  // Only a different address clears the verified flag; sending the same email again keeps it
  // verified.
  if (email != account.email) {
    account.email = email;
    account.emailVerified = false;
  }
}

void ProfileCommands::setPhone(Account& account, const std::string& phone) {
  // The phone follows the same rule: a new number clears phoneVerified, and resending the current
  // one keeps it.
  if (phone != account.phone) {
    account.phone = phone;
    account.phoneVerified = false;
  }
}

Json ProfileCommands::updateInfo(CommandContext& context) {
  // A request with "loginName" is the full profile form; any other request is the event form,
  // which uses "username", "email" and "phone".
  return context.form.has("loginName") ? updateProfile(context) : updateByEvent(context);
}

Json ProfileCommands::updateByEvent(CommandContext& context) {
  const FormBody& form = context.form;
  std::optional<std::string> newPassword;
  // An empty or missing password means no change. A non-empty one must decode, or the whole
  // request is refused.
  if (const std::string wire = form.value("password"); !wire.empty()) {
    newPassword = PasswordCodec::decode(wire);
    if (!newPassword.has_value()) {
      return Reply::failure(messages::kUnreadablePassword);
    }
  }
  const std::string userName = form.value("username");
  if (const auto refusal = refuseUserName(context, userName)) {
    return Reply::failure(*refusal);
  }

  Account& account = *context.player;
  setUserName(account, userName);
  // If the wire value decodes to an empty password, the old password stays in place.
  if (newPassword.has_value() && !newPassword->empty()) {
    account.password = PasswordHash::make(*newPassword);
  }
  // The key's presence decides: an email sent empty clears the address and its verified flag,
  // while a missing key leaves both unchanged.
  if (form.has("email")) {
    setEmail(account, form.value("email"));
  }
  if (form.has("phone")) {
    setPhone(account, form.value("phone"));
  }
  Json reply = Reply::success(messages::kProfileUpdated);
  Reply::addProfile(reply, account);
  return reply;
}

Json ProfileCommands::updateProfile(CommandContext& context) {
  const FormBody& form = context.form;
  Account& account = *context.player;
  std::optional<std::string> newPassword;
  // Unlike the event form, a password that is present but empty still goes to decode, which
  // refuses anything shorter than five letters.
  if (form.has("password")) {
    newPassword = PasswordCodec::decode(form.value("password"));
    if (!newPassword.has_value()) {
      return Reply::failure(messages::kUnreadablePassword);
    }
  }
  const std::string confirm = form.value("confirmPass");
  // confirmPass has two roles: it is the current password when one is on file, and the repeated
  // new password when the account has none.
  if (!account.password.empty()) {
    // Any change to an account with a password needs that password.
    if (!isCurrentPassword(account, confirm)) {
      return Reply::failure(messages::kWrongCurrentPassword);
    }
  } else if (newPassword.has_value() && *newPassword != confirm) {
    // A first password is confirmed by typing it twice.
    return Reply::failure(messages::kConfirmMismatch);
  }
  const std::string userName = form.value("loginName");
  if (const auto refusal = refuseUserName(context, userName)) {
    return Reply::failure(*refusal);
  }

  setUserName(account, userName);
  if (newPassword.has_value() && !newPassword->empty()) {
    account.password = PasswordHash::make(*newPassword);
  }
  if (form.has("mail")) {
    setEmail(account, form.value("mail"));
  }
  if (form.has("phone")) {
    setPhone(account, form.value("phone"));
  }
  // copy writes only the fields the form names, so missing keys keep their values and empty ones
  // clear them.
  const auto copy = [&form](std::string_view key, std::string& field) {
    if (form.has(key)) {
      field = form.value(key);
    }
  };
  copy("address", account.address);
  copy("birthday", account.birthday);
  copy("cmnd", account.idCardNumber);
  copy("time_cmnd", account.idCardDate);
  copy("location_cmnd", account.idCardPlace);

  Json reply = Reply::success(messages::kProfileUpdated);
  Reply::addProfile(reply, account);
  return reply;
}

Json ProfileCommands::activeEmail(CommandContext& context) {
  Account& account = *context.player;
  if (account.email.empty()) {
    return Reply::failure(messages::kNoEmail);
  }
  // No mail leaves this server: the message stands in the outbox, and the address counts as
  // confirmed, as if the player had followed the mail's link.
  send(context.state, OutboxEntry::Channel::Email, account.email, messages::kEmailVerificationText,
       account.email);
  account.emailVerified = true;
  // The reply text is the prefix followed by the address the message went to.
  return Reply::success(std::string(messages::kEmailVerificationSent) + account.email);
}

Json ProfileCommands::activePhone(CommandContext& context) {
  Account& account = *context.player;
  // A request with "code" confirms a phone, and one without asks for a new code; the router leaves
  // the confirming request unsigned.
  if (context.form.has("code")) {
    const auto pending = context.state.phoneCodes.find(account.id);
    // The code must match the one last issued for this account. A wrong guess keeps the pending
    // code for another try.
    if (pending == context.state.phoneCodes.end() ||
        pending->second != context.form.value("code")) {
      return Reply::failure(messages::kWrongCode);
    }
    // Erased on success, so each code confirms only once.
    context.state.phoneCodes.erase(pending);
    account.phoneVerified = true;
    Json reply = Reply::success(messages::kPhoneVerified);
    Reply::addProfile(reply, account);
    return reply;
  }
  if (account.phone.empty()) {
    return Reply::failure(messages::kNoPhone);
  }
  // Each new request replaces the pending code, so only the most recently sent code works.
  const std::string code = RandomText::digits(6);
  context.state.phoneCodes[account.id] = code;
  send(context.state, OutboxEntry::Channel::Sms, account.phone, messages::kSmsCodeText, code);
  return Reply::success(messages::kPhoneCodeSent);
}

Json ProfileCommands::forgotPassword(CommandContext& context) {
  ServerState& state = context.state;
  // If "email" is present, the new password goes by mail at once. Otherwise the phone path only
  // issues an OTP, and input_otp then sets the password.
  if (context.form.has("email")) {
    const std::string email = context.form.value("email");
    Account* account = state.accounts.byEmail(email);
    if (account == nullptr) {
      return Reply::failure(messages::kNoSuchContact);
    }
    // Only a confirmed address receives a new password.
    if (!account->emailVerified) {
      return Reply::failure(messages::kEmailNotVerified);
    }
    resetPassword(state, *account, OutboxEntry::Channel::Email, email);
    return Reply::success(messages::kNewPasswordByEmail);
  }
  const std::string phone = context.form.value("phone");
  const Account* account = state.accounts.byPhone(phone);
  if (account == nullptr) {
    return Reply::failure(messages::kNoSuchContact);
  }
  if (!account->phoneVerified) {
    return Reply::failure(messages::kPhoneNotVerified);
  }
  const std::string code = RandomText::digits(6);
  // Keyed by the phone text exactly as given, so input_otp must send the same text. A second
  // request replaces the first code.
  state.recoveryCodes[phone] = code;
  send(state, OutboxEntry::Channel::Sms, phone, messages::kOtpText, code);
  return Reply::success(messages::kOtpSent);
}

Json ProfileCommands::inputOtp(CommandContext& context) {
  ServerState& state = context.state;
  const std::string phone = context.form.value("phone");
  const auto pending = state.recoveryCodes.find(phone);
  Account* account = state.accounts.byPhone(phone);
  // All three failures share one refusal, so the reply does not tell a wrong code apart from a
  // missing code or a missing account.
  if (pending == state.recoveryCodes.end() || pending->second != context.form.value("otp") ||
      account == nullptr) {
    return Reply::failure(messages::kWrongOtp);
  }
  // The code is used up before the reset, so one OTP yields only one new password.
  state.recoveryCodes.erase(pending);
  resetPassword(state, *account, OutboxEntry::Channel::Sms, phone);
  return Reply::success(messages::kNewPasswordBySms);
}

}  // namespace orvek::server
