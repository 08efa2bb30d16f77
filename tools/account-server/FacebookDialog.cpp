#include "tools/account-server/FacebookDialog.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/foundation/PercentEncoding.h"
#include "tools/account-server/Messages.h"

namespace orvek::server {

namespace {

// The real dialog marks the address it sends the player back to with this empty fragment.
constexpr std::string_view kFragment = "#_=_";

FacebookDialog::Result page(int httpStatus, std::string_view text) {
  return {httpStatus, {}, "<html><body><p>" + std::string(text) + "</p></body></html>"};
}

// The redirect address with the dialog's parameters appended to its own query, if it has one.
FacebookDialog::Result redirect(
    const std::string& redirectUri,
    std::initializer_list<std::pair<std::string_view, std::string_view>> parameters) {
  std::string location = redirectUri;
  char separator = redirectUri.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [key, value] : parameters) {
    location += separator + platform::PercentEncoding::formEncode(key) + "=" +
                platform::PercentEncoding::formEncode(value);
    separator = '&';
  }
  return {302, location + std::string(kFragment), {}};
}

const GraphUser* userAtTheDialog(const FacebookApp& app) {
  for (const GraphUser& user : app.users) {
    if (!app.dialogUser.empty() && user.facebookId == app.dialogUser) {
      return &user;
    }
  }
  return nullptr;
}

}  // namespace

FacebookDialog::Result FacebookDialog::answer(const ServerState& state, const FormBody& query) {
  const FacebookApp& app = state.options.facebook;
  if (query.value("client_id") != app.appId) {
    return page(400, messages::kUnknownApp);
  }
  // A code is sent only to the address the app registered, never to one the request names.
  if (query.value("redirect_uri") != app.redirectUri) {
    return page(400, messages::kFacebookRedirectRefused);
  }
  const GraphUser* user = userAtTheDialog(app);
  if (user == nullptr) {
    return page(200, messages::kFacebookNobodyAtDialog);
  }
  if (app.dialogDeclined) {
    return redirect(app.redirectUri, {{"error", "access_denied"},
                                      {"error_code", "200"},
                                      {"error_description", "Permissions error"},
                                      {"error_reason", "user_denied"}});
  }
  return redirect(app.redirectUri, {{"code", user->code}});
}

}  // namespace orvek::server
