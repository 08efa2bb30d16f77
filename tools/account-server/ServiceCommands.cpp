/*
 * Serves the commands that read configuration and messages or record support requests, each
 * working on the state held by CommandContext. sdk_config copies options into the reply under the
 * key names the kit reads and fills empty picture and page addresses with this server's own. inbox
 * joins the messages shared by every player with the player's own. fb_info exchanges a Facebook
 * token for a new long-lived one stored in facebookTokens.
 */
#include "tools/account-server/ServiceCommands.h"

#include "tools/account-server/Messages.h"
#include "tools/account-server/RandomText.h"
#include "tools/account-server/StaticAssets.h"

namespace orvek::server {

namespace {

Json messageJson(const InboxMessage& message) {
  return Json{{"id", message.id}, {"title", message.title}, {"content", message.content}};
}

}  // namespace

Json ServiceCommands::clientConfig(CommandContext& context) {
  const ServerState& state = context.state;
  const ClientSettings& settings = state.options.settings;
  const FacebookApp& facebook = state.options.facebook;

  // Menu tabs and store packages keep the order they have in the options.
  Json menu = Json::array();
  for (const PanelTab& tab : state.options.menu) {
    menu.push_back(Json{{"title", tab.title}, {"type", tab.type}});
  }
  Json packages = Json::array();
  for (const StorePackage& package : state.options.packages) {
    packages.push_back(
        Json{{"amountString", package.priceText},
             {"icon", state.urlOr(package.iconUrl, StaticAssets::packagePath(package.coins))},
             {"value", package.coins},
             {"productId", package.productId},
             {"typePay", package.paymentType}});
  }

  Json reply = Reply::success();
  reply["menu"] = std::move(menu);
  reply["inAppConf"] = std::move(packages);
  reply["icon_url"] = state.urlOr(settings.iconUrl, StaticAssets::kGameIcon);
  reply["isTest"] = settings.isTest;
  reply["currency_url"] = state.urlOr(settings.currencyUrl, StaticAssets::kCurrency);
  reply["guideline"] = state.urlOr(settings.termsUrl, StaticAssets::kTerms);
  reply["enableBtnTrans"] = settings.tradeEntriesShown;
  reply["appflyerDevKey"] = settings.appsFlyerDevKey;
  reply["actId"] = settings.conversionId;
  reply["actLabel"] = settings.conversionLabel;
  reply["actValue"] = settings.conversionValue;
  reply["fb_secret"] = facebook.secret;
  reply["fb_id"] = facebook.appId;
  reply["fb_redirect_uri"] = facebook.redirectUri;
  reply["gaId"] = settings.googleAnalyticsId;
  reply["appstoreId"] = settings.appStoreId;
  reply["helpIconGrayURL"] = state.urlOr(settings.helpIconGrayUrl, StaticAssets::kHelpIconGray);
  reply["helpIconYellowURL"] =
      state.urlOr(settings.helpIconYellowUrl, StaticAssets::kHelpIconYellow);
  reply["fb_display_name"] = settings.gameName;
  return reply;
}

Json ServiceCommands::feedback(CommandContext& context) {
  const FormBody& form = context.form;
  // The brace list fills SupportRequest in field order, so the form keys must stay lined up with
  // its fields: "name_char" is characterName and "name_sv" is serverName.
  context.state.supportRequests.push_back(
      SupportRequest{context.appId, form.value("user"), form.value("type"), form.value("name_char"),
                     form.value("name_sv"), form.value("time_error"), form.value("contact"),
                     form.value("desc"), form.value("purchase_type"), form.value("transid")});
  return Reply::success(messages::kFeedbackReceived);
}

Json ServiceCommands::inbox(CommandContext& context) {
  const ServerState& state = context.state;
  Json mails = Json::array();
  // Shared messages come first, then the ones stored under this player's account id; with no
  // shared messages only the player's own remain.
  for (const InboxMessage& message : state.options.messages) {
    mails.push_back(messageJson(message));
  }
  // context.player is dereferenced without a check, so this command must only run for a request
  // whose access token named a player.
  if (const auto own = state.messages.find(context.player->id); own != state.messages.end()) {
    for (const InboxMessage& message : own->second) {
      mails.push_back(messageJson(message));
    }
  }
  Json reply = Reply::success();
  reply["mails"] = std::move(mails);
  return reply;
}

Json ServiceCommands::facebookInfo(CommandContext& context) {
  ServerState& state = context.state;
  const std::optional<std::string> facebookId = state.facebookIdOf(context.form.value("fb_token"));
  if (!facebookId.has_value()) {
    return Reply::failure(messages::kFacebookTokenInvalid);
  }
  const ServerState::TimePoint expiresAt =
      context.now + state.options.facebook.longLivedTokenLifetime;
  // 32 random bytes make a 64-character hex token, and because facebookIdOf also looks in
  // facebookTokens, a long-lived token can be sent back here to get another one.
  const std::string longLived = RandomText::hex(32);
  state.facebookTokens[longLived] = ServerState::FacebookGrant{*facebookId, expiresAt};

  Json reply = Reply::success();
  reply["long_lived_token"] = longLived;
  reply["fb_id"] = *facebookId;
  // Seconds since the system clock's epoch; an expiry one hour after the epoch would read 3600.
  reply["timeExpire"] =
      std::chrono::duration_cast<std::chrono::seconds>(expiresAt.time_since_epoch()).count();
  return reply;
}

}  // namespace orvek::server
