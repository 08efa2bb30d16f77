/*
 * Runs an HTTP or HTTPS server on its own listening thread in front of shared ServerState. Each
 * route handler takes the state's mutex, calls CommandRouter, GraphEndpoints or FacebookDialog,
 * and appends a ReceivedRequest with secret values masked. The handler then writes the reply and
 * logs a line after the lock is released. Command bodies are read in chunks against the size
 * limit, and an oversized body on any route gets the router's JSON refusal. The public inspection
 * methods copy or change the same state under the same mutex. start must come before stop, and
 * stop joins the thread before the server object is destroyed.
 */
#include "tools/account-server/AccountServer.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "tools/account-server/CommandRouter.h"
#include "tools/account-server/FacebookDialog.h"
#include "tools/account-server/FormBody.h"
#include "tools/account-server/GraphEndpoints.h"
#include "tools/account-server/ServerState.h"
#include "tools/account-server/StaticAssets.h"

namespace orvek::server {

namespace {

constexpr std::string_view kJsonType = "application/json; charset=utf-8";
constexpr std::string_view kMasked = "***";
constexpr std::string_view kCommandPrefix = "/v1/user/";

// Values no record or log line may show.
constexpr std::array<std::string_view, 11> kSecretKeys = {
    "password", "confirmPass",   "sign", "accessToken", "access_token",    "fb_token",
    "openId",   "client_secret", "code", "otp",         "long_lived_token"};

// Exact, case-sensitive match over the fixed key list.
bool isSecret(std::string_view key) {
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

// An empty value stays empty, so that a record still shows a parameter sent without a value.
std::vector<std::pair<std::string, std::string>> masked(const FormBody& form) {
  // Works on a copy, so the form the router saw is left unchanged.
  std::vector<std::pair<std::string, std::string>> pairs = form.pairs();
  for (auto& [key, value] : pairs) {
    if (isSecret(key) && !value.empty()) {
      value = kMasked;
    }
  }
  return pairs;
}

FormBody queryOf(const httplib::Request& request) {
  // Every query parameter is kept, including repeated keys.
  std::vector<FormBody::Pair> pairs(request.params.begin(), request.params.end());
  return FormBody(std::move(pairs));
}

// Players' texts come back in replies; a byte sequence that is not UTF-8 is replaced rather than
// failing the reply.
std::string text(const Json& reply) {
  // Compact output; the false flag writes non-ASCII text as UTF-8 instead of escaping it.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int statusOf(const Json& reply) {
  const auto status = reply.find("status");
  // A missing or non-integer "status" records as 0.
  return status != reply.end() && status->is_number_integer() ? status->get<int>() : 0;
}

}  // namespace

AccountServer::AccountServer(AccountServerOptions options)
    : state_(std::make_shared<ServerState>(std::move(options))) {}

AccountServer::~AccountServer() {
  // Stopping first joins the listening thread; a still-joinable std::thread would terminate the
  // program when destroyed.
  stop();
}

bool AccountServer::secure() const {
  // Only both files together turn on HTTPS; one alone leaves the server on plain HTTP.
  return !state_->options.certificateFile.empty() && !state_->options.privateKeyFile.empty();
}

std::string AccountServer::origin() const {
  // Locked because start writes `origin` under the same mutex.
  std::lock_guard lock(state_->mutex);
  return state_->origin;
}

void AccountServer::log(std::string_view line) const {
  if (state_->options.log) {
    state_->options.log(line);
  } else {
    platform::Log::write(line);
  }
}

int AccountServer::start(const std::string& host, int port) {
  if (server_ != nullptr) {
    throw std::logic_error("account server: already running");
  }
  std::unique_ptr<httplib::Server> server;
  if (secure()) {
    server = std::make_unique<httplib::SSLServer>(state_->options.certificateFile.c_str(),
                                                  state_->options.privateKeyFile.c_str());
  } else {
    server = std::make_unique<httplib::Server>();
  }
  if (!server->is_valid()) {
    throw std::runtime_error("account server: cannot load the certificate or the private key");
  }
  if (!state_->options.keepAlive) {
    // One request per connection, so stop() is not held up by idle connections.
    server->set_keep_alive_max_count(1);
  }
  installRoutes(*server);

  const int bound =
      port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    throw std::runtime_error("account server: cannot listen on " + host + ":" +
                             std::to_string(port));
  }
  {
    std::lock_guard lock(state_->mutex);
    // Addresses handed to players must be reachable: a wildcard bind is reached on loopback.
    const std::string reachable = host == "0.0.0.0" ? "127.0.0.1" : host;
    state_->origin = (secure() ? "https://" : "http://") + reachable + ":" + std::to_string(bound);
  }

  // Shared with the thread so the wait below also ends when listening returns before it ever
  // reports running, instead of spinning forever.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  httplib::Server* listening = server.get();
  thread_ = std::thread([listening, ended] {
    listening->listen_after_bind();
    ended->store(true);
  });
  // stop() is only safe once the accept loop runs; until then it would be missed.
  while (!listening->is_running() && !ended->load()) {
    std::this_thread::yield();
  }
  // The server is owned here only after the thread holds its raw pointer; stop() joins that thread
  // before resetting this pointer.
  server_ = std::move(server);
  port_ = bound;
  return bound;
}

void AccountServer::stop() {
  if (server_ == nullptr) {
    return;
  }
  // Order matters: stop ends the accept loop, join waits for it, and only then is the server
  // destroyed.
  server_->stop();
  if (thread_.joinable()) {
    thread_.join();
  }
  server_.reset();
}

void AccountServer::installRoutes(httplib::Server& server) {
  // Bodies read whole by the library (every route but the commands) stop at the limit too.
  server.set_payload_max_length(state_->options.maxBodyBytes);

  // Commands read their body themselves: the library would refuse any form body over 8 KB, and
  // would take a body of unannounced length however long it grew.
  server.Post(R"(/v1/user/([A-Za-z0-9_]+))", [this](const httplib::Request& request,
                                                    httplib::Response& response,
                                                    const httplib::ContentReader& reader) {
    const std::string command = request.matches[1];
    const std::size_t limit = state_->options.maxBodyBytes;
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
      // Written as a subtraction so the sum cannot overflow, since body.size() never exceeds the
      // limit. With a 1 MiB limit (1,048,576 bytes), 1,048,000 bytes read and a 1,000-byte chunk,
      // only 576 bytes remain, so the body is refused.
      tooLarge = length > limit - body.size();
      if (!tooLarge) {
        body.append(data, length);
      }
      // Returning false stops the reader from taking more of the body.
      return !tooLarge;
    });
    // The library may already have set 413 for the body, in which case the same JSON refusal is
    // sent.
    if (tooLarge || response.status == 413) {
      refuseOversizedBody(request, response);
      return;
    }
    if (!read) {
      // The client broke off or sent a malformed body; the library answers 400.
      return;
    }
    const FormBody form = FormBody::parse(body);
    CommandRouter::Result result;
    {
      std::lock_guard lock(state_->mutex);
      // Handling and recording share one lock, so the record order matches the order in which
      // commands changed the state.
      result = CommandRouter::handle(*state_, command, form);
      state_->received.push_back(
          ReceivedRequest{"POST", request.path, command, masked(form), statusOf(result.reply)});
    }
    response.status = result.httpStatus;
    response.set_content(text(result.reply), std::string(kJsonType));
    // Logged after the lock is released, so a slow log sink does not block other requests.
    log("account-server: " + command + " status " + std::to_string(statusOf(result.reply)));
  });

  // Wraps a Graph endpoint function into a GET handler that parses the query, calls the endpoint
  // and records the request under the lock.
  const auto graph =
      [this](GraphEndpoints::Result (*endpoint)(const ServerState&, const FormBody&)) {
        return [this, endpoint](const httplib::Request& request, httplib::Response& response) {
          const FormBody query = queryOf(request);
          GraphEndpoints::Result result;
          {
            std::lock_guard lock(state_->mutex);
            result = endpoint(*state_, query);
            state_->received.push_back(
                ReceivedRequest{"GET", request.path, {}, masked(query), result.httpStatus});
          }
          response.status = result.httpStatus;
          response.set_content(text(result.body), std::string(kJsonType));
          log("account-server: GET " + request.path + " " + std::to_string(result.httpStatus));
        };
      };
  server.Get("/v2.8/oauth/access_token", graph(&GraphEndpoints::accessToken));
  server.Get("/me", graph(&GraphEndpoints::me));

  // The OAuth dialog, at the same origin: a game points both "FacebookWebURL" and "GraphURL" here.
  server.Get("/v2.8/dialog/oauth",
             [this](const httplib::Request& request, httplib::Response& response) {
               const FormBody query = queryOf(request);
               FacebookDialog::Result result;
               {
                 std::lock_guard lock(state_->mutex);
                 result = FacebookDialog::answer(*state_, query);
                 state_->received.push_back(
                     ReceivedRequest{"GET", request.path, {}, masked(query), result.httpStatus});
               }
               // An empty location means a page answer; otherwise the dialog redirects with its
               // own HTTP status.
               if (result.location.empty()) {
                 response.status = result.httpStatus;
                 response.set_content(result.page, "text/html; charset=utf-8");
               } else {
                 response.set_redirect(result.location, result.httpStatus);
               }
               log("account-server: GET " + request.path + " " + std::to_string(result.httpStatus));
             });

  server.Get(R"(/static/.+)", [this](const httplib::Request& request, httplib::Response& response) {
    if (const auto asset = StaticAssets::find(request.path)) {
      response.status = 200;
      response.set_content(asset->body, asset->contentType);
    } else {
      // Unknown assets get a bare 404 with no body.
      response.status = 404;
    }
    log("account-server: GET " + request.path + " " + std::to_string(response.status));
  });

  // The library's own refusal of a body over the limit comes here without a body.
  server.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    // Only fills in an empty 413; the command route's own refusal already carries a body and is
    // left as is.
    if (response.status == 413 && response.body.empty()) {
      refuseOversizedBody(request, response);
    }
  });

  server.set_exception_handler(
      [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
        // The exception itself is discarded; the client sees HTTP 500 with a JSON body whose
        // status is 0.
        response.status = 500;
        response.set_content(R"({"status":0,"msg":""})", std::string(kJsonType));
        log("account-server: " + request.path + " failed");
      });
}

void AccountServer::refuseOversizedBody(const httplib::Request& request,
                                        httplib::Response& response) {
  const std::string command =
      request.path.rfind(kCommandPrefix, 0) == 0 ? request.path.substr(kCommandPrefix.size()) : "";
  const CommandRouter::Result result = CommandRouter::refuseOversizedBody(command);
  {
    std::lock_guard lock(state_->mutex);
    state_->received.push_back(
        ReceivedRequest{request.method,
                        request.path,
                        command,
                        {},
                        command.empty() ? result.httpStatus : statusOf(result.reply)});
  }
  response.status = result.httpStatus;
  response.set_content(text(result.reply), std::string(kJsonType));
  log("account-server: " + request.method + " " + request.path + " refused: body over " +
      std::to_string(state_->options.maxBodyBytes) + " bytes");
}

std::vector<ReceivedRequest> AccountServer::receivedRequests() const {
  std::lock_guard lock(state_->mutex);
  // Copied under the lock so handlers can keep appending while the caller reads.
  return state_->received;
}

void AccountServer::clearReceivedRequests() {
  std::lock_guard lock(state_->mutex);
  state_->received.clear();
}

std::optional<Account> AccountServer::account(std::string_view userName) const {
  std::lock_guard lock(state_->mutex);
  const Account* found = state_->accounts.byUserName(userName);
  return found != nullptr ? std::optional<Account>(*found) : std::nullopt;
}

std::vector<Account> AccountServer::accounts() const {
  std::lock_guard lock(state_->mutex);
  return state_->accounts.all();
}

bool AccountServer::expireToken(std::string_view token) {
  std::lock_guard lock(state_->mutex);
  return state_->tokens.expire(token);
}

std::size_t AccountServer::expireTokensOf(std::string_view userName) {
  std::lock_guard lock(state_->mutex);
  const Account* found = state_->accounts.byUserName(userName);
  // An unknown user name counts 0 tokens expired.
  return found != nullptr ? state_->tokens.expireAllOf(found->id) : 0;
}

bool AccountServer::addTrade(std::string_view userName, TradeRecord record) {
  std::lock_guard lock(state_->mutex);
  const Account* found = state_->accounts.byUserName(userName);
  if (found == nullptr) {
    return false;
  }
  // Trades and messages are filed by account id, not by user name, so a rename keeps them.
  state_->trades.add(found->id, std::move(record));
  return true;
}

bool AccountServer::addMessage(std::string_view userName, InboxMessage message) {
  std::lock_guard lock(state_->mutex);
  const Account* found = state_->accounts.byUserName(userName);
  if (found == nullptr) {
    return false;
  }
  state_->messages[found->id].push_back(std::move(message));
  return true;
}

std::vector<SupportRequest> AccountServer::supportRequests() const {
  std::lock_guard lock(state_->mutex);
  return state_->supportRequests;
}

std::vector<OutboxEntry> AccountServer::outbox() const {
  std::lock_guard lock(state_->mutex);
  return state_->outbox;
}

}  // namespace orvek::server
