#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSessionHandlePool.h"
#include "platform/foundation/URLSessionHandles.h"

namespace platform {

// The thread behind URLSession: it owns one multi handle, so finished transfers leave their
// connections in its cache for the next request to the same server, and it keeps the easy handles
// of finished transfers for the next ones. Only this thread touches the multi handle and the easy
// handles. A request that ends without an answer is logged with the reason, never with its query
// or body.
class URLSessionWorker {
 public:
  // Runs on the worker thread with the answer, or nothing on a transport error.
  using Finish = std::function<void(std::optional<URLResponse>)>;

  struct Job {
    URLRequest request;
    // PEM text of every trusted authority when that is not just the system's; null otherwise.
    std::shared_ptr<const std::string> caBundle;
    // A longer reply body stops the transfer, which then finishes with nothing.
    std::size_t maximumReplyBytes = 0;
    Finish finish;
  };

  // `share` is the cookie storage's share handle; it must outlive the worker.
  explicit URLSessionWorker(CURLSH* share);
  // Stops the thread; every job not finished yet finishes with nothing.
  ~URLSessionWorker();
  URLSessionWorker(const URLSessionWorker&) = delete;
  URLSessionWorker& operator=(const URLSessionWorker&) = delete;

  // Any thread. The job's finish runs exactly once: on the worker, or at once on the caller's
  // thread when the worker can take no job.
  void submit(Job job);

  // The URL as a log may show it: scheme, host, port and path. The user part, the query and the
  // fragment may hold a password, a token or an app secret, so they never reach the log. Escaped
  // and cut as any outside text (Log::outside).
  static std::string loggableURL(const std::string& url);
  // The redirect rule the worker gives the library, for a redirect its caller follows itself.
  static bool mayRedirect(std::string_view from, std::string_view to);

 private:
  struct Transfer;

  void run();
  // Makes the worker leave sleep(); any thread, under the lock.
  void wake();
  // Waits for a transfer to make progress, for wake(), or for a while.
  void sleep();
  bool takeJobs(std::deque<Job>& jobs);
  void startTransfer(Job job);
  void collectFinished();
  void abandonAll(std::deque<Job>& jobs);

  MultiHandle multi_;
  // An event counter that wake() bumps; invalid when the system gave none.
  FileDescriptor wakeFd_;
  // Declared after the multi handle: released first, as the library asks.
  URLSessionHandlePool handles_;
  std::mutex mutex_;
  std::deque<Job> pending_;
  bool stopping_ = false;
  // By easy handle; each transfer owns its handle.
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  std::thread thread_;
};

}  // namespace platform
