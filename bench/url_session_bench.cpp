// A form POST round trip through URLSession (start the request, pump the main queue until the
// reply is there) next to the same POST with bare libcurl on one reused easy handle, both against
// a loopback server; the two thread hand-offs of a URLSession round trip on their own; and
// repeated HTTPS requests, counting the TLS handshakes they cause.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// What a URLSession round trip adds to bare libcurl by its design alone: the main thread wakes a
// thread waiting in poll() (as the session's worker waits for jobs and sockets), and that thread
// posts back to the main queue. No HTTP, no allocation to speak of: the floor under the
// difference between the two benchmarks above while transfers stay off the main thread.
void BM_ThreadHandOff(benchmark::State& state) {
  const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::atomic<bool> stopping{false};
  int answered = 0;  // main thread only
  std::thread worker([&] {
    while (!stopping) {
      pollfd wake{wakeFd, POLLIN, 0};
      ::poll(&wake, 1, 1000);
      std::uint64_t count = 0;
      if (::read(wakeFd, &count, sizeof count) == sizeof count && !stopping) {
        RunLoop::main().post([&answered] { ++answered; });
      }
    }
  });
  const std::uint64_t one = 1;
  for (auto _ : state) {
    const int expected = answered + 1;
    if (::write(wakeFd, &one, sizeof one) != sizeof one ||
        !RunLoop::main().runUntil([&] { return answered == expected; }, 10.0)) {
      state.SkipWithError("no hand-off");
      break;
    }
  }
  stopping = true;
  [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
  worker.join();
  ::close(wakeFd);
  RunLoop::main().runUntilIdle();
}
BENCHMARK(BM_ThreadHandOff)->UseRealTime()->Repetitions(5);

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

// Keeps the wall time and the CPU time per iteration of every repetition so that main() can print
// their medians, which a busy machine disturbs less than the means. The CPU time is that of the
// thread running the benchmark: for URLSession the main thread's own cost of a request, the
// worker's excluded; for bare libcurl the whole blocking call.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  struct Medians {
    double wall;
    double cpu;
  };

  RecordingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        const auto iterations = static_cast<double>(run.iterations);
        auto& times = perIteration[run.run_name.function_name];
        times.wall.push_back(run.real_accumulated_time / iterations);
        times.cpu.push_back(run.cpu_accumulated_time / iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::optional<Medians> medians(const std::string& name) {
    auto found = perIteration.find(name);
    if (found == perIteration.end() || found->second.wall.empty()) {
      return std::nullopt;
    }
    return Medians{median(found->second.wall), median(found->second.cpu)};
  }

 private:
  struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
  };

  static double median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  std::map<std::string, Times> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto session = reporter.medians("BM_URLSessionFormPost");
  const auto bare = reporter.medians("BM_BareCurlFormPost");
  if (session && bare && bare->wall > 0) {
    std::printf(
        "URLSession form POST %.1f us, bare libcurl %.1f us (medians of wall time): %.2fx "
        "(target: within 1.20x)\n",
        session->wall * 1e6, bare->wall * 1e6, session->wall / bare->wall);
    if (const auto handOff = reporter.medians("BM_ThreadHandOff")) {
      std::printf(
          "of which the two thread hand-offs alone: %.1f us, a floor of %.2fx; URLSession's own "
          "work: %.1f us\n",
          handOff->wall * 1e6, (bare->wall + handOff->wall) / bare->wall,
          (session->wall - bare->wall - handOff->wall) * 1e6);
    }
    std::printf(
        "main-thread CPU per request: URLSession %.1f us, bare libcurl (blocking call) %.1f us\n",
        session->cpu * 1e6, bare->cpu * 1e6);
  }
  curl_global_cleanup();
  return 0;
}
