#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/foundation/URLSession.h"
#include "tests/platform/net/LoopbackServer.h"

namespace platform::testing {

// Every test starts from a fresh shared session and an empty main queue, with one plain loopback
// server at hand. The fetch helpers run a request, pump the main queue until its completion, and
// check that the completion ran exactly once and on this (the main) thread.
class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Closes the session's connections before the servers stop, so no server thread waits on an
  // idle kept-alive connection.
  void TearDown() override;

  std::optional<URLResponse> fetch(URLRequest request);
  std::optional<Value> fetchJSON(URLRequest request);

  // Returns once every completion the worker has handed over so far has run: a request that
  // fails at once is queued behind them.
  void drainWorker();

  URLRequest post(const std::string& url, std::string body) const;

  URLSession& session = URLSession::shared();
  const std::thread::id mainThread = std::this_thread::get_id();
  LoopbackServer server;
  std::unique_ptr<LoopbackServer> tlsServer;
};

}  // namespace platform::testing
