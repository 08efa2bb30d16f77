#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace orvek::testing {

// One request as the server saw it.
struct RecordedRequest {
  using Pair = std::pair<std::string, std::string>;

  std::string method;
  std::string path;
  std::vector<Pair> headers;
  std::string body;
  // The body read as a form, in order, every key and value decoded.
  std::vector<Pair> form;
  // The URL's query read the same way, in order (a Graph GET carries its parameters here).
  std::vector<Pair> query;

  std::optional<std::string> header(std::string_view name) const;
  // The first value of `key` in the form; nothing when the key is not there.
  std::optional<std::string> field(std::string_view key) const;
  std::vector<std::string> keys() const;
  // The command: the last path component.
  std::string command() const;
};

// How the server answers a command.
struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<RecordedRequest::Pair> headers;

  static Answer json(const platform::Value& value, int status = 200);
  static Answer text(std::string body, int status = 200);
};

// An account server stand-in on 127.0.0.1: it records every request (method, path, headers, raw
// body, parsed form) and answers each command from a table. A command without an answer gets a
// 404 with an empty body, which the kit takes as no reply.
class RecordingServer {
 public:
  RecordingServer();
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // "http://127.0.0.1:<port>/v1/user"
  std::string baseURL() const;

  void answer(const std::string& command, Answer answer);

  std::vector<RecordedRequest> requests() const;
  std::size_t count(std::string_view command) const;
  // The latest request of the command (an empty record when there is none).
  RecordedRequest last(std::string_view command) const;

  // Form decoding: "+" is a space, "%XX" a byte.
  static std::string formDecode(std::string_view text);

 private:
  void handle(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer, std::less<>> answers_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace orvek::testing
