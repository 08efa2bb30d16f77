#include "tools/account-server/CommandRouter.h"

#include <array>
#include <optional>
#include <string>

#include "tools/account-server/CommandContext.h"
#include "tools/account-server/Messages.h"
#include "tools/account-server/PaymentCommands.h"
#include "tools/account-server/ProfileCommands.h"
#include "tools/account-server/RequestSignature.h"
#include "tools/account-server/ServiceCommands.h"
#include "tools/account-server/SessionCommands.h"

namespace orvek::server {

namespace {

enum class Signing {
  None,
  Always,
  // "active_phone": asking for a code is signed, confirming it with "code" is not.
  UnlessCode,
};

struct Route {
  std::string_view name;
  Signing signing;
  bool needsToken;
  // The kit takes a store receipt as accepted whenever the reply has a message. Refusals that
  // are not the receipt's fault therefore carry none, so that the kit keeps the purchase and
  // reports it again after the next login.
  bool silentRefusals;
  Json (*run)(CommandContext&);
};

constexpr std::array kRoutes{
    Route{"sdk_config", Signing::Always, false, false, &ServiceCommands::clientConfig},
    Route{"register", Signing::Always, false, false, &SessionCommands::registerAccount},
    Route{"login", Signing::Always, false, false, &SessionCommands::login},
    Route{"check_token", Signing::Always, true, false, &SessionCommands::checkToken},
    Route{"logout", Signing::Always, true, false, &SessionCommands::logout},
    Route{"forgot_password", Signing::Always, false, false, &ProfileCommands::forgotPassword},
    Route{"input_otp", Signing::None, false, false, &ProfileCommands::inputOtp},
    Route{"update_info", Signing::Always, true, false, &ProfileCommands::updateInfo},
    Route{"active_email", Signing::Always, true, false, &ProfileCommands::activeEmail},
    Route{"active_phone", Signing::UnlessCode, true, false, &ProfileCommands::activePhone},
    Route{"payment_4", Signing::Always, true, true, &PaymentCommands::storeReceipt},
    Route{"payment_log", Signing::Always, true, false, &PaymentCommands::paymentLog},
    Route{"payment_coin", Signing::None, true, false, &PaymentCommands::coinPayment},
    Route{"feedback", Signing::Always, false, false, &ServiceCommands::feedback},
    Route{"trans", Signing::None, true, false, &PaymentCommands::tradeHistory},
    Route{"inbox", Signing::None, true, false, &ServiceCommands::inbox},
    Route{"fb_info", Signing::None, false, false, &ServiceCommands::facebookInfo},
};

const Route* findRoute(std::string_view command) {
  for (const Route& route : kRoutes) {
    if (route.name == command) {
      return &route;
    }
  }
  return nullptr;
}

// The kit treats a "payment_4" reply with a message as the receipt's acceptance, so the routes
// that say so refuse without one.
std::string_view refusalText(const Route* route, std::string_view msg) {
  return route != nullptr && route->silentRefusals ? std::string_view() : msg;
}

}  // namespace

CommandRouter::Result CommandRouter::handle(ServerState& state, std::string_view command,
                                            const FormBody& form) {
  const Route* route = findRoute(command);
  if (route == nullptr) {
    return {Reply::failure(messages::kUnknownCommand), 404};
  }
  const auto say = [route](std::string_view msg) { return refusalText(route, msg); };

  CommandContext context{state,   form,       form.value("appId"), form.value("accessToken"),
                         nullptr, state.now()};
  const TokenRegistry::Grant* grant =
      route->needsToken ? state.tokens.find(context.accessToken, context.now) : nullptr;
  // A token answers only for the app it was issued for: another app's player is not this one's.
  if (grant != nullptr && form.has("appId") && grant->appId != context.appId) {
    grant = nullptr;
  }
  const bool isSigned = route->signing == Signing::Always ||
                        (route->signing == Signing::UnlessCode && !form.has("code"));

  // A request names its app, except the signed phone-code request, which acts for the app its
  // token was issued for.
  if (!form.has("appId") && isSigned && grant != nullptr) {
    context.appId = grant->appId;
  }
  if (form.has("appId") || isSigned) {
    const std::optional<std::string> key = state.appKey(context.appId);
    if (!key.has_value()) {
      if (!form.has("appId") && route->needsToken && grant == nullptr) {
        return {Reply::tokenExpired(say(messages::kTokenExpired))};
      }
      return {Reply::failure(say(messages::kUnknownApp))};
    }
    if (isSigned && !RequestSignature::verify(form, *key)) {
      return {Reply::failure(say(messages::kBadSignature))};
    }
  }
  if (route->needsToken) {
    context.player = grant != nullptr ? state.accounts.byId(grant->accountId) : nullptr;
    if (context.player == nullptr) {
      return {Reply::tokenExpired(say(messages::kTokenExpired))};
    }
  }
  return {route->run(context)};
}

CommandRouter::Result CommandRouter::refuseOversizedBody(std::string_view command) {
  return {Reply::failure(refusalText(findRoute(command), messages::kBodyTooLarge)), 413};
}

}  // namespace orvek::server
