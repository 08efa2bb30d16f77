#include "platform/foundation/URLSession.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <exception>
#include <fstream>
#include <sstream>

#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLSessionHandles.h"
#include "platform/foundation/URLSessionWorker.h"

namespace platform {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

bool holdsCertificate(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                &BIO_free);
  if (!bio) {
    return false;
  }
  std::unique_ptr<X509, decltype(&X509_free)> certificate(
      PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
  return certificate != nullptr;
}

// The authorities the HTTP library trusts when told nothing else.
std::string systemAuthorities() {
  std::string file = X509_get_default_cert_file();
  if (const EasyHandle probe{curl_easy_init()}) {
    const char* path = nullptr;
    if (curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &path) == CURLE_OK && path != nullptr) {
      file = path;
    }
  }
  return readFile(file).value_or(std::string());
}

// A decoder is the game's code or a picture's, on a thread where nothing would catch what it
// throws (running out of memory for a large picture, say): that would end the process. It
// gives nothing instead, as a reply that cannot be decoded does.
std::optional<Value> decodeCaught(const URLSession::Decoder& decoder, const URLResponse& response) {
  if (!decoder) {
    return std::nullopt;
  }
  std::string why;
  try {
    return decoder(response);
  } catch (const std::exception& error) {
    why = ": " + Log::outside(error.what());
  } catch (...) {
  }
  Log::write("URLSession: decoding the reply of " + URLSessionWorker::loggableURL(response.url()) +
             " failed" + why);
  return std::nullopt;
}

}  // namespace

URLSession::Library::Library() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

URLSession::Library::~Library() {
  curl_global_cleanup();
}

bool URLSession::allowsRedirect(std::string_view from, std::string_view to) {
  return URLSessionWorker::mayRedirect(from, to);
}

std::string URLSession::loggableURL(const std::string& url) {
  return URLSessionWorker::loggableURL(url);
}

URLSession& URLSession::shared() {
  static URLSession session;
  return session;
}

URLSession::URLSession() : mainLoop_(RunLoop::main()) {}

URLSession::~URLSession() {
  // Joins the worker while the cookie storage and the library are still there.
  worker_.reset();
}

void URLSession::dataTask(URLRequest request, DataCompletion completion) {
  start(std::move(request),
        [this, completion = std::move(completion)](std::optional<URLResponse> response) mutable {
          if (completion) {
            mainLoop_.post(
                [completion = std::move(completion), response = std::move(response)]() mutable {
                  completion(std::move(response));
                });
          }
        });
}

void URLSession::jsonTask(URLRequest request, JSONCompletion completion) {
  decodingTask(
      std::move(request),
      [](const URLResponse& response) {
        std::optional<Value> value = JSON::parse(response.data());
        if (!value) {
          // A proxy's error page or a server's crash report: the caller sees only "nothing".
          Log::write("URLSession: the reply of " + URLSessionWorker::loggableURL(response.url()) +
                     " (status " + std::to_string(response.statusCode()) + ", " +
                     std::to_string(response.data().size()) + " bytes) is not JSON");
        }
        return value;
      },
      std::move(completion));
}

void URLSession::decodingTask(URLRequest request, Decoder decoder, ValueCompletion completion,
                              DecodeCost cost) {
  if (!completion) {
    start(std::move(request), [](std::optional<URLResponse>) {});
    return;
  }
  // The finish runs once, so it hands what it holds on instead of copying it.
  start(std::move(request), [this, decoder = std::move(decoder), cost = std::move(cost),
                             completion = std::move(completion)](
                                std::optional<URLResponse> response) mutable {
    if (!response) {
      mainLoop_.post([completion = std::move(completion)] { completion(std::nullopt); });
      return;
    }
    const std::uint64_t work = cost ? cost(*response) : response->data().size();
    const bool large = work > kInlineDecodeBytes;
    auto decode = [&loop = mainLoop_, decoder = std::move(decoder),
                   completion = std::move(completion), response = std::move(*response)]() mutable {
      std::optional<Value> value = decodeCaught(decoder, response);
      loop.post([completion = std::move(completion), value = std::move(value)]() mutable {
        completion(std::move(value));
      });
    };
    if (large) {
      decoder_.run(std::move(decode));
    } else {
      decode();
    }
  });
}

URLSessionConfiguration URLSession::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void URLSession::setConfiguration(const URLSessionConfiguration& configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = configuration;
}

void URLSession::start(URLRequest request, Finish finish) {
  std::lock_guard lock(mutex_);
  if (!worker_) {
    worker_ = std::make_unique<URLSessionWorker>(static_cast<CURLSH*>(cookies_.curlShare()));
  }
  URLSessionWorker::Job job{std::move(request), caBundle_, configuration_.maximumReplyBytes,
                            std::move(finish)};
  // Submitting only queues the job and wakes the worker; it never waits for the network.
  worker_->submit(std::move(job));
}

bool URLSession::setAdditionalTrustedCertificate(const std::filesystem::path& pemFile) {
  if (pemFile.empty()) {
    std::lock_guard lock(mutex_);
    caBundle_.reset();
    return true;
  }
  const auto pem = readFile(pemFile);
  if (!pem || !holdsCertificate(*pem)) {
    Log::write("URLSession: no certificate to trust in " + Log::outside(pemFile.string()));
    return false;
  }
  auto bundle = std::make_shared<std::string>(systemAuthorities());
  bundle->append("\n").append(*pem);
  std::lock_guard lock(mutex_);
  caBundle_ = std::move(bundle);
  return true;
}

void URLSession::resetForTesting() {
  std::unique_ptr<URLSessionWorker> worker;
  {
    std::lock_guard lock(mutex_);
    worker = std::move(worker_);
    caBundle_.reset();
    configuration_ = URLSessionConfiguration();
  }
  // Outside the lock, so that requests started meanwhile on other threads go to a new worker
  // instead of waiting for this one to stop.
  worker.reset();
  decoder_.waitUntilIdle();
  cookies_.deleteAllCookies();
}

}  // namespace platform
