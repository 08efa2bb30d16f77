#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/HTTPCookieStorage.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSessionConfiguration.h"
#include "platform/foundation/URLSessionDecoder.h"
#include "platform/foundation/Value.h"

namespace platform {

class RunLoop;
class URLSessionWorker;

// HTTP(S) requests on one background worker that keeps connections open between requests.
//
// A request never blocks its caller and may be started from any thread. Its completion runs on
// the main run loop's queue, exactly once, also when the request fails at once. TLS certificates
// and host names are always verified; redirects are followed, a few at most, only to http(s) and
// never from https down to http (allowsRedirect). A request may ask to be answered with each
// redirect instead (URLRequest::setFollowsRedirects): it is handed any well-formed address, as an
// app's own scheme may carry what it waits for, and its caller applies the rule before it goes on.
// A reply body longer than the configuration allows ends the request with nothing; the status
// code never makes a request fail. Every request shares HTTPCookieStorage::shared().
class URLSession {
 public:
  // The raw answer, or nothing on a transport error (refused, timed out, TLS failure, bad URL,
  // a reply over the size limit).
  using DataCompletion = std::function<void(std::optional<URLResponse>)>;
  // The decoded answer; nothing on a transport error or when the decoder gives nothing.
  using ValueCompletion = std::function<void(std::optional<Value>)>;
  // The body as JSON: nothing on a transport error, or when the body is not a JSON object or
  // array, whatever the status.
  using JSONCompletion = ValueCompletion;
  // Turns an answer into a value. Runs off the main thread (on the transfer thread for a small
  // decode, on a decoder thread for a larger one), so it must not touch what belongs to the main
  // thread. A decoder that throws gives nothing, as one that decodes nothing does, and is logged.
  using Decoder = std::function<std::optional<Value>(const URLResponse&)>;
  // How many bytes decoding an answer reads or makes. A picture makes far more than its file
  // holds: a few kilobytes may declare 64 MB of pixels.
  using DecodeCost = std::function<std::uint64_t(const URLResponse&)>;

  static constexpr long kMaxRedirects = 10;
  // A decode that costs up to this many bytes runs on the transfer thread as soon as the body is
  // in: that takes microseconds, less than handing it to another thread would. A larger one runs
  // on a thread of its own (URLSessionDecoder), so that no other request waits for it.
  static constexpr std::size_t kInlineDecodeBytes = 16 * 1024;

  static URLSession& shared();

  // Whether the session would follow a redirect from `from` to `to`: to http(s) only, and never
  // from https down to http. A URL without a scheme is taken as http.
  static bool allowsRedirect(std::string_view from, std::string_view to);
  // The URL as a log may show it: scheme, host, port and path, never the user part, the query or
  // the fragment, which may hold a password, a token or a code.
  static std::string loggableURL(const std::string& url);

  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  // An empty completion drops the answer; the request still runs.
  void dataTask(URLRequest request, DataCompletion completion);
  void jsonTask(URLRequest request, JSONCompletion completion);
  // The answer goes through the decoder off the main thread, and only its result to the main
  // queue; a transport error completes with nothing and skips the decoder. `cost` says where the
  // decode runs (kInlineDecodeBytes); without one, the body's size is the cost.
  void decodingTask(URLRequest request, Decoder decoder, ValueCompletion completion,
                    DecodeCost cost = {});

  // Applies to requests started afterwards.
  URLSessionConfiguration configuration() const;
  void setConfiguration(const URLSessionConfiguration& configuration);

  // Trusts the certificates of a PEM file beside the system's authorities (a development
  // server's own certificate, say); verification itself stays on. An empty path forgets them.
  // Applies to connections opened afterwards. Returns false, keeping the previous setting, when
  // the file holds no certificate.
  bool setAdditionalTrustedCertificate(const std::filesystem::path& pemFile);

  HTTPCookieStorage& cookieStorage() { return cookies_; }

  // Ends every request in flight (each completes with nothing; a reply already being decoded is
  // delivered), closes every connection, deletes every cookie, forgets the additional certificate
  // and goes back to the default configuration.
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
  mutable std::mutex mutex_;
  // The system's authorities plus the additional certificate, as PEM; null when there is none.
  std::shared_ptr<const std::string> caBundle_;
  URLSessionConfiguration configuration_;
  // Before the worker, which hands it large replies: it outlives the worker.
  URLSessionDecoder decoder_;
  std::unique_ptr<URLSessionWorker> worker_;
};

}  // namespace platform
