#include <httplib.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "PacksFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/packs/URLSessionImageFetcher.h"

namespace platform::ui::testing {
namespace {

// The first 24 bytes of a 3x2 PNG: the signature and the header chunk, which hold the size.
std::string pngHeader() {
  const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    3,    0, 0, 0, 2};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class URLSessionImageFetcherTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    server.Get("/icon.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(pngHeader(), "image/png");
    });
    server.Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html></html>", "text/html");
    });
    server.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content(pngHeader(), "image/png");
    });
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      throw std::runtime_error("could not bind a loopback port");
    }
    thread = std::thread([this] { server.listen_after_bind(); });
  }

  void TearDown() override {
    URLSession::shared().resetForTesting();
    server.stop();
    thread.join();
    PacksTest::TearDown();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  // The fetcher's answer, once it has come to the main queue.
  std::shared_ptr<Image> fetch(const std::string& address) {
    std::optional<std::shared_ptr<Image>> answer;
    fetcher.fetch(address, [&](std::shared_ptr<Image> image) { answer = std::move(image); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10.0));
    return answer.value_or(nullptr);
  }

  httplib::Server server;
  int port = -1;
  std::thread thread;
  URLSessionImageFetcher fetcher;
};

TEST_F(URLSessionImageFetcherTest, AnImageComesWithItsURLAndSize) {
  const auto image = fetch(url("/icon.png"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->url(), url("/icon.png"));
  EXPECT_EQ(image->size(), (Size{3, 2}));
}

TEST_F(URLSessionImageFetcherTest, ErrorsStatusesAndNonImagesGiveNothing) {
  struct Case {
    const char* what;
    std::string address;
  };
  const Case cases[] = {
      {"not an image", url("/page.html")},
      {"an error status, even with image bytes", url("/missing.png")},
      {"a refused connection", "http://127.0.0.1:1/icon.png"},
      {"not an http URL", "file:///etc/hostname"},
      {"no URL at all", "not a url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fetch(c.address), nullptr);
  }
}

}  // namespace
}  // namespace platform::ui::testing
