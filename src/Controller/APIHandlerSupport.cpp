// APIHandler: support requests, trade history, messages and the Facebook token exchanges.
#include <algorithm>
#include <string>
#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "platform/foundation/Log.h"

namespace orvek {

namespace {

// Each path is appended to ServerAddresses::graphURL() to form the whole request address.
constexpr const char* kGraphTokenPath = "/v2.8/oauth/access_token?";
constexpr const char* kGraphProfilePath = "/me?";

}  // namespace

// Graph requests bypass send and go through requestWithCompletionViaFacebook; the reply handler
// runs only while this APIHandler is still alive.
void APIHandler::sendGraph(const APIObject& request, ReplyHandler handler) {
  // The query holds the app secret and the code or token, so only the path is logged.
  const std::string& host = request.host();
  // Keeps the text from the last "/" onward. A host ending in "/oauth/access_token?" is logged as
  // "graph /access_token?", and a host with no "/" gives just "graph ".
  const std::string label = "graph " + host.substr(std::min(host.rfind('/'), host.size()));
  platform::Log::write("APIHandler: sending \"" + label + "\"");
  // weak_from_this needs this handler to be owned by a shared_ptr; otherwise the weak pointer is
  // empty and no reply handler ever runs.
  std::weak_ptr<APIHandler> weak = weak_from_this();
  request.requestWithCompletionViaFacebook(
      [weak, handler = std::move(handler), label](std::optional<platform::Value> reply) {
        platform::Log::write("APIHandler: \"" + label + "\" " + describeReply(reply));
        if (auto self = weak.lock()) {
          handler(*self, reply);
        }
      });
}

// Sends a support ticket made of eight payload fields plus the logged-in player's name, and hides
// the loading view when the reply arrives.
void APIHandler::processAssistance(const platform::Value& payload, Completion completion) {
  APIObject request = makeRequest("feedback");
  request.addParam("appId", appId_);
  // The logged-in player, never a name typed into the form.
  request.addParam("user", UserData::getInstance()->userName());
  for (const char* key : {"type", "name_char", "name_sv", "time_error", "contact", "desc",
                          "purchase_type", "transid"}) {
    request.addParam(key, StringHelper::setDefaultIfNull(payload[key]));
  }
  sign(request);
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    platform::NotificationCenter::defaultCenter().post(Event_HideLoadingView);
    callBack(completion, reply);
  });
}

void APIHandler::processGetTransitionHistory(const platform::Value& payload,
                                             Completion completion) {
  // Unsigned and without appId; the page is passed through from the payload.
  APIObject request = makeRequest("trans");
  request.addParam("accessToken", accessToken_);
  request.addParam("page", StringHelper::setDefaultIfNull(payload["page"]));
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

void APIHandler::processNotification(const platform::Value& /*payload*/, Completion completion) {
  // Fetches the inbox with the stored token and the app id; the request is unsigned.
  APIObject request = makeRequest("inbox");
  request.addParam("accessToken", accessToken_);
  request.addParam("appId", appId_);
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

void APIHandler::processGetFacebookToken(const platform::Value& payload, Completion completion) {
  const auto config = SDKConfig::getInstance();
  // Built from a whole Graph address with an empty second argument, and sent through sendGraph
  // rather than send.
  APIObject request(ServerAddresses::graphURL() + kGraphTokenPath, "");
  request.addParam("client_id", config->clientIdFacebook());
  request.addParam("redirect_uri", config->linkRedirect());
  request.addParam("client_secret", config->clientSecretFacebook());
  request.addParam("code", StringHelper::setDefaultIfNull(payload["code"]));
  // A Graph error is a JSON object too and is delivered with YES: the caller finds no token.
  sendGraph(request, [completion = std::move(completion)](
                         APIHandler&, const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

void APIHandler::processGetFacebookTokenLong(const platform::Value& payload,
                                             Completion completion) {
  // This exchange goes to the game server rather than to Graph, carrying the client's Facebook
  // token, and is unsigned.
  APIObject request = makeRequest("fb_info");
  request.addParam("appId", appId_);
  request.addParam("fb_token", StringHelper::setDefaultIfNull(payload["access_token"]));
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

void APIHandler::processGetFacebookInfo(const platform::Value& payload, Completion completion) {
  APIObject request(ServerAddresses::graphURL() + kGraphProfilePath, "");
  // Reads the Graph profile with the given token; the reply, Graph error or not, goes to callBack.
  request.addParam("access_token", StringHelper::setDefaultIfNull(payload["access_token"]));
  sendGraph(request, [completion = std::move(completion)](
                         APIHandler&, const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

}  // namespace orvek
