#include "platform/foundation/URLSessionHandlePool.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/platform/net/LoopbackServer.h"

namespace platform::testing {
namespace {

// What the server saw of one request.
struct Seen {
  std::string method;
  std::string body;
  bool leftHeader = false;
};

size_t appendTo(char* data, size_t size, size_t count, void* text) {
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

// A handle goes back to the pool when its transfer ends, and the transfer's header list, body,
// error buffer and reply buffer go with the transfer. The next transfer on the handle sets only
// what it uses: nothing of the last one may reach the wire or be written into.
TEST(URLSessionHandlePoolTest, AKeptHandleHoldsNothingOfItsLastTransfer) {
  LoopbackServer server;
  std::mutex mutex;
  std::vector<Seen> seen;
  const auto record = [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    seen.push_back({request.method, request.body, request.has_header("X-Left")});
    response.set_content("reply", "text/plain");
  };
  server.http().Get("/echo", record);
  server.http().Post("/echo", record);
  server.start();

  URLSessionHandlePool pool(1, [](void* easy) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendTo);
  });
  // The last transfer's memory stays alive here, so that a handle still pointing at it shows as
  // a wrong request rather than as a crash.
  const HeaderList headers(curl_slist_append(nullptr, "X-Left: behind"));
  const std::string body = "left=behind";
  char errors[CURL_ERROR_SIZE] = {};
  std::string lastReply;

  EasyHandle easy = pool.take();
  ASSERT_TRUE(easy);
  void* const handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, server.url("/echo").c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &lastReply);
  ASSERT_EQ(curl_easy_perform(handle), CURLE_OK);
  lastReply.clear();
  pool.keep(std::move(easy));
  ASSERT_EQ(pool.idleCount(), 1u);

  EasyHandle again = pool.take();
  ASSERT_EQ(again.get(), handle) << "the kept handle is reused";
  std::string reply;
  curl_easy_setopt(handle, CURLOPT_URL, server.url("/echo").c_str());
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
  ASSERT_EQ(curl_easy_perform(handle), CURLE_OK);
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
    EXPECT_FALSE(seen[1].leftHeader);
  }
  EXPECT_EQ(reply, "reply");
  EXPECT_EQ(lastReply, "");

  // A failure's words go to the failing transfer's buffer, if it set one, never to the last one's.
  curl_easy_setopt(handle, CURLOPT_URL, "gopher://127.0.0.1/");
  EXPECT_EQ(curl_easy_perform(handle), CURLE_UNSUPPORTED_PROTOCOL);
  EXPECT_STREQ(errors, "");
}

TEST(URLSessionHandlePoolTest, KeepsNoMoreThanItsCapacity) {
  int prepared = 0;
  URLSessionHandlePool pool(2, [&](void*) { ++prepared; });
  std::vector<EasyHandle> taken;
  for (int i = 0; i < 3; ++i) {
    taken.push_back(pool.take());
  }
  EXPECT_EQ(prepared, 3);
  for (EasyHandle& easy : taken) {
    pool.keep(std::move(easy));
  }
  EXPECT_EQ(pool.idleCount(), 2u);
  const EasyHandle reused = pool.take();
  EXPECT_EQ(prepared, 3) << "a kept handle is not prepared again";
}

}  // namespace
}  // namespace platform::testing
