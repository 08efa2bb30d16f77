/*
 * runOnce starts a request with a completion that records how many times it ran and on which
 * thread. It pumps the main RunLoop until that completion arrives, drains the worker, then checks
 * for exactly one call on the main thread. fetch and fetchJSON differ only in the session call and
 * result type. drainWorker uses a request with an unsupported scheme as a barrier. SetUp and
 * TearDown reset the shared session and the main loop.
 */
#include "tests/platform/net/SessionFixture.h"

#include <memory>

#include "platform/foundation/RunLoop.h"

namespace platform::testing {

namespace {

// Each wait on the main loop gives up after this many seconds.
constexpr double kWaitSeconds = 10.0;

template <class Result, class Start>
std::optional<Result> runOnce(Start start, std::thread::id mainThread,
                              const std::function<void()>& drain) {
  // Shared with the completion, so that one arriving after a failed wait lands somewhere alive.
  struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    std::optional<Result> result;
  };
  // The completion captures the shared_ptr by value, so the Outcome stays alive until both this
  // function and the completion have released it.
  auto outcome = std::make_shared<Outcome>();
  start([outcome, mainThread](std::optional<Result> value) {
    ++outcome->calls;
    // Once any call runs off the main thread the flag stays false.
    outcome->onMainThread = outcome->onMainThread && std::this_thread::get_id() == mainThread;
    outcome->result = std::move(value);
  });
  // Posted, never called from inside the call that started the request.
  EXPECT_EQ(outcome->calls, 0);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome->calls > 0; }, kWaitSeconds));
  // Draining after the first call lets a second call to the same completion arrive before the
  // count is checked.
  drain();
  EXPECT_EQ(outcome->calls, 1);
  EXPECT_TRUE(outcome->onMainThread);
  return outcome->result;
}

}  // namespace

void SessionFixture::SetUp() {
  RunLoop::main().reset();
  session.resetForTesting();
}

void SessionFixture::TearDown() {
  session.resetForTesting();
  RunLoop::main().runUntilIdle();
  RunLoop::main().reset();
}

std::optional<URLResponse> SessionFixture::fetch(URLRequest request) {
  return runOnce<URLResponse>(
      [&](URLSession::DataCompletion done) { session.dataTask(std::move(request), done); },
      mainThread, [this] { drainWorker(); });
}

std::optional<Value> SessionFixture::fetchJSON(URLRequest request) {
  return runOnce<Value>(
      [&](URLSession::JSONCompletion done) { session.jsonTask(std::move(request), done); },
      mainThread, [this] { drainWorker(); });
}

void SessionFixture::drainWorker() {
  auto done = std::make_shared<bool>(false);
  // A request with a scheme the session does not support fails on the worker, and its completion
  // is queued behind those already handed over.
  session.dataTask(URLRequest("unsupported://barrier"),
                   [done](std::optional<URLResponse>) { *done = true; });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return *done; }, kWaitSeconds));
}

// Content-Length is the body's byte count, so "a=1" gives "3". The 10-second timeout replaces the
// 60-second default.
URLRequest SessionFixture::post(const std::string& url, std::string body) const {
  URLRequest request(url);
  request.setHTTPMethod(URLRequest::Method::POST);
  request.setValue("application/x-www-form-urlencoded", "Content-Type");
  request.setValue(std::to_string(body.size()), "Content-Length");
  request.setHTTPBody(std::move(body));
  request.setTimeoutInterval(10);
  return request;
}

}  // namespace platform::testing
