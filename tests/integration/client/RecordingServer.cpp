#include "integration/client/RecordingServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "platform/foundation/AsciiText.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/PercentEncoding.h"

namespace orvek::testing {

namespace {

// The body and the query string both go through this one parser, so each is read by the same
// rules.
std::vector<RecordedRequest::Pair> parseForm(std::string_view body) {
  return platform::PercentEncoding::formFields(body);
}

}  // namespace

// Header names match without regard to case and the first match wins, unlike field, which needs an
// exact match.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (platform::AsciiText::equalsIgnoringCase(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::field(std::string_view key) const {
  for (const auto& [k, v] : form) {
    if (k == key) {
      return v;
    }
  }
  return std::nullopt;
}

// Keys come in arrival order, and a repeated key appears once per occurrence, so whole key
// sequences can be compared.
std::vector<std::string> RecordedRequest::keys() const {
  std::vector<std::string> out;
  for (const auto& pair : form) {
    out.push_back(pair.first);
  }
  return out;
}

// Example: "/v1/user/echo" gives "echo", and "/graph/v2.8/oauth/access_token" gives
// "access_token". A path with no slash is returned whole, and one ending in '/' gives "".
std::string RecordedRequest::command() const {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Answer Answer::json(const platform::Value& value, int status) {
  return Answer{status, platform::JSON::serialize(value), "application/json", {}};
}

Answer Answer::text(std::string body, int status) {
  return Answer{status, std::move(body), "text/plain", {}};
}

std::string RecordingServer::formDecode(std::string_view text) {
  return platform::PercentEncoding::formDecode(text);
}

RecordingServer::RecordingServer() {
  // Short keep-alive: a connection the kit leaves open must not hold the server at the end.
  server_.set_keep_alive_timeout(1);
  server_.set_tcp_nodelay(true);
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  // The ".*" pattern routes every path to handle; only GET and POST are registered.
  server_.Post(R"(.*)", handler);
  server_.Get(R"(.*)", handler);
  // A result of zero or less means no port could be bound.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    throw std::runtime_error("could not bind a loopback port");
  }
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop() that comes before the accept loop runs is lost and the join would wait forever, so
  // the server is ready before anyone can stop it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // If the 10 s deadline passes, the constructor still returns without throwing.
  while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
}

RecordingServer::~RecordingServer() {
  // The server is stopped first so that listen_after_bind returns and the join can finish.
  server_.stop();
  thread_.join();
}

std::string RecordingServer::baseURL() const {
  // The path part lets the client add "/<command>", which command() reads back.
  return "http://127.0.0.1:" + std::to_string(port_) + "/v1/user";
}

void RecordingServer::answer(const std::string& command, Answer answer) {
  std::lock_guard lock(mutex_);
  // A later answer for the same command replaces the earlier one, so tests can re-answer inside
  // loops.
  answers_.insert_or_assign(command, std::move(answer));
}

std::vector<RecordedRequest> RecordingServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t RecordingServer::count(std::string_view command) const {
  std::size_t n = 0;
  for (const RecordedRequest& request : requests()) {
    n += request.command() == command ? 1 : 0;
  }
  return n;
}

// The search runs from the newest request. With no match, the default record has an empty method
// and path.
RecordedRequest RecordingServer::last(std::string_view command) const {
  const std::vector<RecordedRequest> all = requests();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->command() == command) {
      return *it;
    }
  }
  return {};
}

void RecordingServer::handle(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest record;
  record.method = request.method;
  record.path = request.path;
  for (const auto& [name, value] : request.headers) {
    // The server library adds these of its own; they did not come from the client.
    if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
        name != "LOCAL_PORT") {
      record.headers.emplace_back(name, value);
    }
  }
  record.body = request.body;
  // A GET's body is never read as a form, and the query is parsed only from the text after the
  // first '?' of the target.
  record.form = parseForm(request.method == "GET" ? std::string_view() : request.body);
  if (const std::size_t mark = request.target.find('?'); mark != std::string::npos) {
    record.query = parseForm(std::string_view(request.target).substr(mark + 1));
  }
  std::optional<Answer> answer;
  {
    std::lock_guard lock(mutex_);
    const std::string command = record.command();
    // The request is recorded before the lookup, so unanswered commands still show up in
    // requests().
    requests_.push_back(std::move(record));
    if (const auto found = answers_.find(command); found != answers_.end()) {
      // The answer is copied out so the response is built without holding the lock.
      answer = found->second;
    }
  }
  // An unanswered command gets status 404 and an empty body.
  if (!answer) {
    response.status = 404;
    return;
  }
  response.status = answer->status;
  for (const auto& [name, value] : answer->headers) {
    response.set_header(name, value);
  }
  response.set_content(answer->body, answer->contentType.c_str());
}

}  // namespace orvek::testing
