// A form POST round trip through URLSession (start the request, pump the main queue until the
// reply is there) next to the same POST with bare libcurl on one reused easy handle, both against
// a loopback server; and repeated HTTPS requests, counting the TLS handshakes they cause.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLSession.h"
#include "tests/platform/net/SelfSignedCertificate.h"

namespace {

using platform::JSON;
using platform::RunLoop;
using platform::URLRequest;
using platform::URLSession;
using platform::Value;

const std::string kBody =
    "username=player%40example.test&password=secret&device_id=abc123&sign="
    "0123456789abcdef0123456789abcdef";
const std::string kReply =
    R"({"status":1,"message":"ok","data":{"accessToken":"t0k3n","userId":12345}})";

// A loopback server on its own thread that keeps every connection open.
class BenchServer {
 public:
  explicit BenchServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(1u << 30);
    server_->set_keep_alive_timeout(5);
    server_->Post("/login", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kReply, "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("could not bind a loopback port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }
  ~BenchServer() {
    server_->stop();
    thread_.join();
  }
  std::string url(const char* scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/login";
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::thread thread_;
};

URLRequest formPost(const std::string& url) {
  URLRequest request(url);
  request.setHTTPMethod(URLRequest::Method::POST);
  request.setValue("application/x-www-form-urlencoded", "Content-Type");
  request.setValue(std::to_string(kBody.size()), "Content-Length");
  request.setHTTPBody(kBody);
  request.setTimeoutInterval(10);
  return request;
}

// One round trip as the kit makes it: posted from the main thread, answered on the main queue.
bool roundTrip(const URLRequest& request) {
  bool done = false;
  bool answered = false;
  URLSession::shared().jsonTask(request, [&](std::optional<Value> reply) {
    answered = reply.has_value();
    done = true;
  });
  RunLoop::main().runUntil([&] { return done; }, 10.0);
  return answered;
}

void BM_URLSessionFormPost(benchmark::State& state) {
  BenchServer server(std::make_unique<httplib::Server>());
  const URLRequest request = formPost(server.url("http"));
  roundTrip(request);  // opens the connection
  for (auto _ : state) {
    if (!roundTrip(request)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  URLSession::shared().resetForTesting();
}
BENCHMARK(BM_URLSessionFormPost)->UseRealTime()->Repetitions(5);

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_BareCurlFormPost(benchmark::State& state) {
  BenchServer server(std::make_unique<httplib::Server>());
  const std::string url = server.url("http");
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(kBody.size())).c_str());
  headers = curl_slist_append(headers, "Expect:");
  std::string reply;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(kBody.size()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  curl_easy_perform(easy);  // opens the connection
  for (auto _ : state) {
    reply.clear();
    if (curl_easy_perform(easy) != CURLE_OK || !JSON::parse(reply)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareCurlFormPost)->UseRealTime()->Repetitions(5);

void BM_URLSessionHTTPSFormPost(benchmark::State& state) {
  const auto identity = platform::testing::SelfSignedCertificate::make();
  const auto pemFile = std::filesystem::temp_directory_path() /
                       ("orvek-bench-" + std::to_string(::getpid()) + ".pem");
  identity.writePem(pemFile);
  auto tls = std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key());
  SSL_CTX* context = tls->ssl_context();
  BenchServer server(std::move(tls));
  URLSession::shared().setAdditionalTrustedCertificate(pemFile);
  const URLRequest request = formPost(server.url("https"));

  roundTrip(request);  // the one handshake
  const long before = SSL_CTX_sess_accept_good(context);
  for (auto _ : state) {
    if (!roundTrip(request)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.counters["handshakes_first"] = static_cast<double>(before);
  state.counters["handshakes_after"] =
      static_cast<double>(SSL_CTX_sess_accept_good(context) - before);
  URLSession::shared().resetForTesting();
  std::filesystem::remove(pemFile);
}
BENCHMARK(BM_URLSessionHTTPSFormPost)->UseRealTime();

// Keeps the time per iteration of every repetition so that main() can print the ratio of the
// medians, which a busy machine disturbs less than the means.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                      static_cast<double>(run.iterations));
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::optional<double> median(const std::string& name) {
    auto found = seconds.find(name);
    if (found == seconds.end() || found->second.empty()) {
      return std::nullopt;
    }
    auto& values = found->second;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto session = reporter.median("BM_URLSessionFormPost");
  const auto bare = reporter.median("BM_BareCurlFormPost");
  if (session && bare && *bare > 0) {
    std::printf(
        "URLSession form POST %.1f us, bare libcurl %.1f us (medians): %.2fx "
        "(target: within 1.20x)\n",
        *session * 1e6, *bare * 1e6, *session / *bare);
  }
  curl_global_cleanup();
  return 0;
}
