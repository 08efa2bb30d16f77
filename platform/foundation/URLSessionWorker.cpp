#include "platform/foundation/URLSessionWorker.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/foundation/URLSession.h"

namespace platform {

namespace {

// How long the worker sleeps at most when nothing happens; new jobs wake it at once.
constexpr int kIdleWaitMilliseconds = 1000;
// Connections open at once to one server; further requests wait for one of them, as a phone's
// session does, instead of flooding a small server with parallel connections.
constexpr long kMaxConnectionsPerHost = 6;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

struct URLSessionWorker::Transfer {
  Job job;
  std::string url;
  curl_slist* requestHeaders = nullptr;
  std::vector<URLResponse::Header> responseHeaders;
  std::string body;

  explicit Transfer(Job j) : job(std::move(j)) {}
  ~Transfer() { curl_slist_free_all(requestHeaders); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->body.append(data, size * count);
    return size * count;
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
    curl_slist* grown = curl_slist_append(requestHeaders, line.c_str());
    if (grown == nullptr) {
      return false;
    }
    requestHeaders = grown;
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
      if (equalsIgnoringCase(name, "Content-Length")) {
        continue;
      }
      callerSetExpect = callerSetExpect || equalsIgnoringCase(name, "Expect");
      // "Name;" is how the library sends a header whose value is empty.
      if (!addHeader(value.empty() ? name + ";" : name + ": " + value)) {
        return false;
      }
    }
    return callerSetExpect || addHeader("Expect:");
  }

  bool configure(CURL* easy, CURLSH* share) {
    url = URLRequest::percentEncodeDisallowed(job.request.url());
    if (!buildHeaders()) {
      return false;
    }
    // The share first: it brings the process's cookie jar, which the empty cookie file then
    // switches on for this transfer.
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, URLSession::kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const double timeout = job.request.timeoutInterval();
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(1.0, std::ceil(timeout * 1000.0))));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (job.request.httpMethod() == URLRequest::Method::POST) {
      const std::string& bodyToSend = job.request.httpBody();
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(bodyToSend.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodyToSend.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (job.caBundle) {
      // The authorities as a blob take part in matching connections and TLS sessions, so one
      // opened under another set of authorities is never reused for this request.
      curl_blob blob{const_cast<char*>(job.caBundle->data()), job.caBundle->size(),
                     CURL_BLOB_NOCOPY};
      curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    return true;
  }

  URLResponse response(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* effectiveURL = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL);
    return URLResponse(effectiveURL != nullptr ? effectiveURL : url, status,
                       std::move(responseHeaders), std::move(body));
  }
};

URLSessionWorker::URLSessionWorker(CURLSH* share) : share_(share), multi_(curl_multi_init()) {
  if (multi_ != nullptr) {
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    thread_ = std::thread([this] { run(); });
  }
}

URLSessionWorker::~URLSessionWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) {
    curl_multi_wakeup(multi_);
    thread_.join();
  }
  if (multi_ != nullptr) {
    curl_multi_cleanup(multi_);
  }
}

void URLSessionWorker::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && thread_.joinable()) {
      pending_.push_back(std::move(job));
      curl_multi_wakeup(multi_);
      return;
    }
  }
  job.finish(std::nullopt);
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
    curl_multi_perform(multi_, &running);
    collectFinished();
    curl_multi_poll(multi_, nullptr, 0, kIdleWaitMilliseconds, nullptr);
  }
  abandonAll(jobs);
}

void URLSessionWorker::startTransfer(Job job) {
  auto transfer = std::make_unique<Transfer>(std::move(job));
  // A fresh easy handle per transfer: connections live in the multi handle's cache, not in the
  // easy handle, and resetting a handle for reuse would leak its list of cookie sources.
  CURL* easy = curl_easy_init();
  if (easy == nullptr || !transfer->configure(easy, share_) ||
      curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    transfer->job.finish(std::nullopt);
    return;
  }
  active_.emplace(easy, std::move(transfer));
}

void URLSessionWorker::collectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    // The message is gone once its handle leaves the multi handle: read it first.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    curl_multi_remove_handle(multi_, easy);
    auto node = active_.extract(easy);
    if (node.empty()) {
      curl_easy_cleanup(easy);
      continue;
    }
    auto& transfer = *node.mapped();
    std::optional<URLResponse> response;
    if (result == CURLE_OK) {
      response = transfer.response(easy);
    }
    // The answer goes out before the clean-up, which the caller need not wait for.
    transfer.job.finish(std::move(response));
    curl_easy_cleanup(easy);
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
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    transfer->job.finish(std::nullopt);
  }
  active_.clear();
  for (auto& job : jobs) {
    job.finish(std::nullopt);
  }
}

}  // namespace platform
