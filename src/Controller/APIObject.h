#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Controller/KVObject.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/Value.h"

namespace orvek {

// One request to the account server (a form POST) or to the Graph API (a GET with a query).
// Parameters keep the order they were added in; a key added twice is sent twice. Filled once,
// sent once. Only APIHandler builds these.
class APIObject {
 public:
  // The parsed JSON reply (an object or an array), or nothing: a transport failure, an empty or
  // non-JSON body. Always called exactly once, on the main queue, never inside the send call.
  using Completion = std::function<void(std::optional<platform::Value> reply)>;

  static constexpr double kTimeoutSeconds = 10.0;

  // `host` is the account server's base URL, or for a Graph request the address up to and
  // including the "?" that opens the query (then `command` is "").
  APIObject(std::string host, std::string andCommand);

  const std::string& host() const { return host_; }
  const std::string& command() const { return command_; }
  const std::vector<KVObject>& params() const { return params_; }

  void addParam(std::string key, std::string stringValue);
  // Decimal text, "-" for negatives.
  void addParam(std::string key, std::int32_t intValue);
  // A value the caller has already form-encoded (the store receipt). It is signed and written to
  // the body exactly as given, so that it is not escaped a second time.
  void addFormEncodedParam(std::string key, std::string encodedValue);

  std::vector<std::string> getListKeys() const;
  // The value of the first parameter whose key matches exactly (case matters).
  std::optional<std::string> paramValueForKey(std::string_view key) const;

  // "k=v&k=v" with every key and value form-encoded: the POST body and the GET query.
  std::string formText() const;

  // The requests exactly as they go out (the transport sends these).
  platform::URLRequest postRequest() const;
  platform::URLRequest graphRequest() const;

  // POST host + "/" + command with the form body; a missing completion drops the reply.
  void requestWithCompletion(Completion completion) const;
  // GET host + command + query on the shared session with its default timeout.
  void requestWithCompletionViaFacebook(Completion completion) const;

 private:
  static void send(platform::URLRequest request, Completion completion);

  std::string host_;
  std::string command_;
  std::vector<KVObject> params_;
};

}  // namespace orvek
