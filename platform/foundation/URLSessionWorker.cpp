#include "platform/foundation/URLSessionWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/foundation/AsciiText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URLSession.h"

namespace platform {

namespace {

// How long the worker sleeps at most when nothing happens; new jobs wake it at once.
constexpr int kIdleWaitMilliseconds = 1000;
// Connections open at once to one server; further requests wait for one of them, as a phone's
// session does, instead of flooding a small server with parallel connections.
constexpr long kMaxConnectionsPerHost = 6;
// Easy handles kept for later transfers: making one and setting its options again costs more than
// the rest of the worker's share of a round trip on a kept-alive connection.
constexpr std::size_t kMaxIdleHandles = 4;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         AsciiText::equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A redirect may keep or raise the scheme, never lower it: an https request sent on over plain
// http would put its body (a password, a token) on the wire in clear, and take whatever answered
// there for the server's reply. A URL without a scheme is taken as http, as the library does.
const char* redirectProtocols(std::string_view url) {
  return startsWithIgnoringCase(url, "https:") ? "https" : "http,https";
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

using URLHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// `url`, its characters that a URL may not hold escaped, as the library's parser reads it, of
// any scheme; null when it does not parse (no scheme and `flags` guess none, no host, a bad
// port).
URLHandle parsedURL(const std::string& url, unsigned int flags) {
  URLHandle parsed(curl_url(), &curl_url_cleanup);
  const std::string encoded = URLRequest::percentEncodeDisallowed(url);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, encoded.c_str(),
                              flags | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return URLHandle(nullptr, &curl_url_cleanup);
  }
  return parsed;
}

const char* methodName(URLRequest::Method method) {
  return method == URLRequest::Method::POST ? "POST" : "GET";
}

// The options every transfer of a handle shares, set once when the handle is made. The share
// first: it brings the process's cookie jar, which the empty cookie file then switches on for
// every transfer of this handle. A kept handle is never reset, so these stay set.
void shareTransferOptions(CURL* easy, CURLSH* share) {
  curl_easy_setopt(easy, CURLOPT_SHARE, share);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, URLSession::kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}

// Says why a request gets no reply, so that a game's developer reading the log sees "connection
// refused" or "certificate problem" rather than only that nothing came.
void logFailure(const URLRequest& request, std::string_view reason) {
  Log::write(std::string("URLSession: ") + methodName(request.httpMethod()) + " " +
             URLSessionWorker::loggableURL(request.url()) +
             " got no reply: " + Log::outside(reason));
}

}  // namespace

struct URLSessionWorker::Transfer {
  Job job;
  std::string url;
  HeaderList requestHeaders;
  std::vector<URLResponse::Header> responseHeaders;
  std::string body;
  // The library's own words for a failure (it names the host, the port and the system's error).
  char errorText[CURL_ERROR_SIZE] = {};
  bool overLimit = false;
  // Last, so that it is released first: it points at the members above until then.
  EasyHandle easy;

  Transfer(Job j, EasyHandle handle) : job(std::move(j)), easy(std::move(handle)) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Refusing the bytes past the limit makes the library stop the transfer and close its
  // connection: the rest of an oversized reply is never read.
  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    if (length > transfer.job.maximumReplyBytes - transfer.body.size()) {
      transfer.overLimit = true;
      return 0;
    }
    transfer.body.append(data, length);
    return length;
  }

  // Header lines of every response arrive here, redirects and interim answers included: a status
  // line starts a new response, so only the last one's headers and body are kept.
  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      transfer.responseHeaders.clear();
      transfer.body.clear();
      return size * count;
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      transfer.responseHeaders.emplace_back(std::string(trim(line.substr(0, colon))),
                                            std::string(trim(line.substr(colon + 1))));
    }
    return size * count;
  }

  bool addHeader(const std::string& line) {
    // The list grows in place: only its head, taken on the first line, is ever new.
    curl_slist* grown = curl_slist_append(requestHeaders.get(), line.c_str());
    if (grown == nullptr) {
      return false;
    }
    if (!requestHeaders) {
      requestHeaders.reset(grown);
    }
    return true;
  }

  // The caller's headers as they were set, with two exceptions. Content-Length is left to the
  // library, which writes it from the body: a right value is the same, while a wrong one, or one
  // kept on the GET that a redirect turns a POST into, would desynchronise the connection. And
  // "Expect: 100-continue", which would hold a large body back for a round trip, is suppressed
  // unless the caller asked for an Expect header.
  bool buildHeaders() {
    bool callerSetExpect = false;
    for (const auto& [name, value] : job.request.allHTTPHeaderFields()) {
      if (AsciiText::equalsIgnoringCase(name, "Content-Length")) {
        continue;
      }
      callerSetExpect = callerSetExpect || AsciiText::equalsIgnoringCase(name, "Expect");
      // "Name;" is how the library sends a header whose value is empty.
      if (!addHeader(value.empty() ? name + ";" : name + ": " + value)) {
        return false;
      }
    }
    return callerSetExpect || addHeader("Expect:");
  }

  // The options of this transfer. Each one a transfer may change is set every time, so nothing
  // of an earlier transfer on the same handle carries over.
  bool configure() {
    CURL* easy = this->easy.get();
    url = URLRequest::percentEncodeDisallowed(job.request.url());
    if (!buildHeaders()) {
      return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, job.request.followsRedirects() ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(url));
    const double timeout = job.request.timeoutInterval();
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(1.0, std::ceil(timeout * 1000.0))));
    // Refuses a reply whose announced length is over the limit before its body comes; onBody
    // counts the bytes of one that announces none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(
                         job.maximumReplyBytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders.get());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    errorText[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (job.request.httpMethod() == URLRequest::Method::POST) {
      const std::string& bodyToSend = job.request.httpBody();
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(bodyToSend.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodyToSend.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // The authorities as a blob take part in matching connections and TLS sessions, so one
    // opened under another set of authorities is never reused for this request. No blob means
    // the system's authorities.
    curl_blob blob{nullptr, 0, CURL_BLOB_NOCOPY};
    if (job.caBundle) {
      blob.data = const_cast<char*>(job.caBundle->data());
      blob.len = job.caBundle->size();
    }
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, job.caBundle ? &blob : nullptr);
    return true;
  }

  URLResponse response() {
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const char* effectiveURL = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &effectiveURL);
    return URLResponse(effectiveURL != nullptr ? effectiveURL : url, status,
                       std::move(responseHeaders), std::move(body));
  }

  // Where the redirect this transfer was answered with leads (resolved against the request's
  // address), for a request that does not follow redirects: whatever its scheme, as the caller
  // may be waiting for its own (an app's sign-in address), and applies the rule itself before it
  // goes on. The library hands an address it cannot parse on as it came: that fails the
  // request. Nothing when the answer is no redirect.
  std::optional<std::string> redirectTarget(std::string& refusal) const {
    const char* next = nullptr;
    if (job.request.followsRedirects() ||
        curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &next) != CURLE_OK ||
        next == nullptr) {
      return std::nullopt;
    }
    if (!parsedURL(next, 0)) {
      refusal = "the redirect's address is not a URL";
      return std::nullopt;
    }
    return next;
  }

  // Why the transfer ended without an answer. The library's text for a failed connection says
  // only that it failed; the system's error beside it tells "refused" from "unreachable".
  std::string failureReason(CURLcode result) const {
    if (overLimit || result == CURLE_FILESIZE_EXCEEDED) {
      return "the reply is larger than " + std::to_string(job.maximumReplyBytes) + " bytes";
    }
    std::string reason = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    // Only a failure on the socket sets it; a kept handle still holds the one of its last use.
    const bool onTheSocket =
        result == CURLE_COULDNT_CONNECT || result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR;
    long systemError = 0;
    if (onTheSocket && curl_easy_getinfo(easy.get(), CURLINFO_OS_ERRNO, &systemError) == CURLE_OK &&
        systemError != 0) {
      reason += " (" + std::generic_category().message(static_cast<int>(systemError)) + ")";
    }
    return reason;
  }
};

std::string URLSessionWorker::loggableURL(const std::string& url) {
  const auto parsed = parsedURL(url, CURLU_GUESS_SCHEME);
  if (!parsed) {
    return "(an unreadable URL)";
  }
  auto part = [&](CURLUPart which) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(parsed.get(), which, &text, 0) == CURLUE_OK && text != nullptr) {
      value = text;
    }
    curl_free(text);
    return value;
  };
  const std::string port = part(CURLUPART_PORT);
  return Log::outside(part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) +
                      (port.empty() ? "" : ":" + port) + part(CURLUPART_PATH));
}

bool URLSessionWorker::mayRedirect(std::string_view from, std::string_view to) {
  const auto colon = to.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return false;
  }
  const std::string_view scheme = to.substr(0, colon);
  std::string_view allowed = redirectProtocols(from);
  while (!allowed.empty()) {
    const auto comma = allowed.find(',');
    if (AsciiText::equalsIgnoringCase(allowed.substr(0, comma), scheme)) {
      return true;
    }
    allowed = comma == std::string_view::npos ? std::string_view() : allowed.substr(comma + 1);
  }
  return false;
}

URLSessionWorker::URLSessionWorker(CURLSH* share)
    : multi_(curl_multi_init()),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      handles_(kMaxIdleHandles, [share](CURL* easy) {
        shareTransferOptions(easy, share);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
      }) {
  if (multi_) {
    curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    thread_ = std::thread([this] { run(); });
  }
}

URLSessionWorker::~URLSessionWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (thread_.joinable()) {
      wake();
    }
  }
  if (thread_.joinable()) {
    thread_.join();
  }
}

void URLSessionWorker::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && thread_.joinable()) {
      pending_.push_back(std::move(job));
      wake();
      return;
    }
  }
  logFailure(job.request, "the session is shutting down");
  job.finish(std::nullopt);
}

// Under the lock, so that the descriptor is still open. An event counter costs the caller one
// small write, where the library's own wake-up goes through a socket pair that the worker then
// has to drain; the library's is the fallback when the system gives no counter.
void URLSessionWorker::wake() {
  if (!wakeFd_.valid()) {
    curl_multi_wakeup(multi_.get());
    return;
  }
  const std::uint64_t one = 1;
  // A full counter (never in practice) means the worker has a wake-up pending anyway.
  [[maybe_unused]] const auto written = ::write(wakeFd_.get(), &one, sizeof one);
}

void URLSessionWorker::sleep() {
  if (!wakeFd_.valid()) {
    curl_multi_poll(multi_.get(), nullptr, 0, kIdleWaitMilliseconds, nullptr);
    return;
  }
  curl_waitfd wakeUp{wakeFd_.get(), CURL_WAIT_POLLIN, 0};
  curl_multi_poll(multi_.get(), &wakeUp, 1, kIdleWaitMilliseconds, nullptr);
  if (wakeUp.revents != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wakeFd_.get(), &count, sizeof count);
  }
}

bool URLSessionWorker::takeJobs(std::deque<Job>& jobs) {
  std::lock_guard lock(mutex_);
  jobs.swap(pending_);
  return !stopping_;
}

void URLSessionWorker::run() {
  std::deque<Job> jobs;
  while (takeJobs(jobs)) {
    for (auto& job : jobs) {
      startTransfer(std::move(job));
    }
    jobs.clear();
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    collectFinished();
    sleep();
  }
  abandonAll(jobs);
}

void URLSessionWorker::startTransfer(Job job) {
  EasyHandle easy = handles_.take();
  if (!easy) {
    logFailure(job.request, "the HTTP library could not make a transfer");
    job.finish(std::nullopt);
    return;
  }
  auto transfer = std::make_unique<Transfer>(std::move(job), std::move(easy));
  if (!transfer->configure() ||
      curl_multi_add_handle(multi_.get(), transfer->easy.get()) != CURLM_OK) {
    handles_.keep(std::move(transfer->easy));
    logFailure(transfer->job.request, "the HTTP library could not start the transfer");
    transfer->job.finish(std::nullopt);
    return;
  }
  CURL* key = transfer->easy.get();
  active_.emplace(key, std::move(transfer));
}

void URLSessionWorker::collectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    // The message is gone once its handle leaves the multi handle: read it first.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto node = active_.extract(easy);
    if (node.empty()) {
      // Not one of ours: never started here, so never released here either.
      curl_multi_remove_handle(multi_.get(), easy);
      continue;
    }
    auto& transfer = *node.mapped();
    std::optional<URLResponse> response;
    std::string refusal;
    const std::optional<std::string> redirect =
        result == CURLE_OK ? transfer.redirectTarget(refusal) : std::nullopt;
    if (result != CURLE_OK) {
      logFailure(transfer.job.request, transfer.failureReason(result));
    } else if (!refusal.empty()) {
      logFailure(transfer.job.request, refusal);
    } else {
      response = transfer.response();
      response->setRedirectURL(redirect.value_or(std::string()));
    }
    // The answer goes out first: the caller need not wait for the handle's tidying up.
    transfer.job.finish(std::move(response));
    curl_multi_remove_handle(multi_.get(), easy);
    handles_.keep(std::move(transfer.easy));
  }
}

// Shutting down: whatever has not finished finishes with nothing.
void URLSessionWorker::abandonAll(std::deque<Job>& jobs) {
  {
    std::lock_guard lock(mutex_);
    for (auto& job : pending_) {
      jobs.push_back(std::move(job));
    }
    pending_.clear();
  }
  for (auto& [easy, transfer] : active_) {
    curl_multi_remove_handle(multi_.get(), easy);
    logFailure(transfer->job.request, "the session stopped it");
    transfer->job.finish(std::nullopt);
  }
  active_.clear();
  for (auto& job : jobs) {
    logFailure(job.request, "the session stopped before it started");
    job.finish(std::nullopt);
  }
}

}  // namespace platform
