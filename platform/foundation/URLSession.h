#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/HTTPCookieStorage.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/Value.h"

namespace platform {

class RunLoop;
class URLSessionWorker;

// HTTP(S) requests on one background worker that keeps connections open between requests.
//
// A request never blocks its caller and may be started from any thread. Its completion runs on
// the main run loop's queue, exactly once, also when the request fails at once. TLS certificates
// and host names are always verified; redirects are followed, a few at most and only to http(s);
// the status code never makes a request fail. Every request shares HTTPCookieStorage::shared().
class URLSession {
 public:
  // The raw answer, or nothing on a transport error (refused, timed out, TLS failure, bad URL).
  using DataCompletion = std::function<void(std::optional<URLResponse>)>;
  // The body as JSON, parsed on the worker; nothing on a transport error, or when the body is
  // not a JSON object or array, whatever the status.
  using JSONCompletion = std::function<void(std::optional<Value>)>;

  static constexpr long kMaxRedirects = 10;

  static URLSession& shared();

  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  // An empty completion drops the answer; the request still runs.
  void dataTask(URLRequest request, DataCompletion completion);
  void jsonTask(URLRequest request, JSONCompletion completion);

  // Trusts the certificates of a PEM file beside the system's authorities (a development
  // server's own certificate, say); verification itself stays on. An empty path forgets them.
  // Applies to connections opened afterwards. Returns false, keeping the previous setting, when
  // the file holds no certificate.
  bool setAdditionalTrustedCertificate(const std::filesystem::path& pemFile);

  HTTPCookieStorage& cookieStorage() { return cookies_; }

  // Ends every request in flight (each completes with nothing), closes every connection,
  // deletes every cookie and forgets the additional certificate.
  void resetForTesting();

 private:
  // Initialises the HTTP library before any other member and shuts it down after all of them.
  struct Library {
    Library();
    ~Library();
  };

  using Finish = std::function<void(std::optional<URLResponse>)>;

  URLSession();
  void start(URLRequest request, Finish finish);

  // Made first so that it outlives the session: completions may still be posted while the
  // session shuts down at process exit.
  RunLoop& mainLoop_;
  Library library_;
  HTTPCookieStorage cookies_;
  std::mutex mutex_;
  // The system's authorities plus the additional certificate, as PEM; null when there is none.
  std::shared_ptr<const std::string> caBundle_;
  std::unique_ptr<URLSessionWorker> worker_;
};

}  // namespace platform
