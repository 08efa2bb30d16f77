#include "Controller/APIObject.h"

#include <algorithm>
#include <utility>

#include "Utility/StringHelper.h"
#include "platform/foundation/URLSession.h"

namespace orvek {

APIObject::APIObject(std::string host, std::string andCommand)
    : host_(std::move(host)), command_(std::move(andCommand)) {}

void APIObject::addParam(std::string key, std::string stringValue) {
  params_.emplace_back(std::move(key), std::move(stringValue));
}

void APIObject::addParam(std::string key, std::int32_t intValue) {
  params_.emplace_back(std::move(key), std::to_string(intValue));
}

void APIObject::addFormEncodedParam(std::string key, std::string encodedValue) {
  params_.emplace_back(std::move(key), std::move(encodedValue), true);
}

std::vector<std::string> APIObject::getListKeys() const {
  std::vector<std::string> keys;
  keys.reserve(params_.size());
  for (const KVObject& param : params_) {
    keys.push_back(param.key());
  }
  return keys;
}

std::optional<std::string> APIObject::paramValueForKey(std::string_view key) const {
  const auto found = std::find_if(params_.begin(), params_.end(),
                                  [&](const KVObject& param) { return param.key() == key; });
  if (found == params_.end()) {
    return std::nullopt;
  }
  return found->value();
}

std::string APIObject::formText() const {
  std::string text;
  for (const KVObject& param : params_) {
    if (!text.empty()) {
      text += '&';
    }
    text += StringHelper::urlEncode(param.key());
    text += '=';
    text += param.valueIsFormEncoded() ? param.value() : StringHelper::urlEncode(param.value());
  }
  return text;
}

platform::URLRequest APIObject::postRequest() const {
  platform::URLRequest request(
      platform::URLRequest::percentEncodeDisallowed(host_ + "/" + command_));
  request.setHTTPMethod(platform::URLRequest::Method::POST);
  std::string body = formText();
  request.setValue("application/x-www-form-urlencoded", "Content-Type");
  request.setValue(std::to_string(body.size()), "Content-Length");
  request.setHTTPBody(std::move(body));
  request.setTimeoutInterval(kTimeoutSeconds);
  return request;
}

platform::URLRequest APIObject::graphRequest() const {
  // The host already ends in "?", and the query is encoded already: nothing is added between
  // the parts and the URL is not encoded again.
  platform::URLRequest request(host_ + command_ + formText());
  request.setHTTPMethod(platform::URLRequest::Method::GET);
  return request;
}

void APIObject::requestWithCompletion(Completion completion) const {
  send(postRequest(), std::move(completion));
}

void APIObject::requestWithCompletionViaFacebook(Completion completion) const {
  send(graphRequest(), std::move(completion));
}

void APIObject::send(platform::URLRequest request, Completion completion) {
  // The session parses the body off the main thread (a small one on its transfer thread, a large
  // one on a decoder thread) and calls back on the main queue, once, also when the request fails
  // at once.
  platform::URLSession::shared().jsonTask(std::move(request), std::move(completion));
}

}  // namespace orvek
