/*
 * Runs a loopback HTTP server on a background thread and checks what URLSessionWebPageFetcher
 * answers for each kind of reply: a page's text, a redirect it reports but does not follow, or an
 * error with a reason. The routes are registered before the port is bound, and the server listens
 * on its own thread while the test body waits on the main run loop for the fetcher's callback. The
 * second test installs the fetcher in WebView, which follows the redirect itself and shows the
 * final page's text.
 */
#include <httplib.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "PacksFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/ui/URLSessionWebPageFetcher.h"
#include "platform/ui/WebView.h"

namespace platform::ui::testing {
namespace {

// A loopback server with a terms page, a page that is not there, and a fetcher over the URL
// session.
class URLSessionWebPageFetcherTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    server.Get("/terms.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><title>x</title></head><body><h1>Điều khoản</h1><p>Đọc kỹ&nbsp;trước "
          "khi chơi.</p></body></html>",
          "text/html; charset=utf-8");
    });
    server.Get("/missing.html", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<p>Không có</p>", "text/html");
    });
    server.Get("/old-terms", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/terms.html");
    });
    server.Get("/to-a-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/passwd");
    });
    server.Get("/to-the-app", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("fb1234://authorize/?code=C-1#_=_");
    });
    // Binding before listening fixes the port, so url() can build addresses before the server
    // thread starts; a port not above zero makes SetUp throw rather than fetch from nowhere.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      throw std::runtime_error("could not bind a loopback port");
    }
    thread = std::thread([this] { server.listen_after_bind(); });
  }

  // The global page fetcher and the shared session are cleared so no later test inherits them;
  // stop() must come before join(), or join would wait on a listen that never returns.
  void TearDown() override {
    WebView::setPageFetcher(nullptr);
    URLSession::shared().resetForTesting();
    server.stop();
    thread.join();
    PacksTest::TearDown();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  httplib::Server server;
  int port = -1;
  std::thread thread;
};

// The expected text shows the page's conversion: the head and its title are dropped, the heading
// and the paragraph are joined by a blank line, and &nbsp; becomes U+00A0.
TEST_F(URLSessionWebPageFetcherTest, EachAnswerIsItsTextItsRedirectOrAFailureWithAReason) {
  URLSessionWebPageFetcher fetcher;
  const struct {
    const char* what;
    std::string address;
    std::optional<std::string> text;
    std::optional<URL> redirect;
  } cases[] = {
      {"a page", url("/terms.html"), "Điều khoản\n\nĐọc kỹ\u00a0trước khi chơi.", std::nullopt},
      {"a redirect, not followed", url("/old-terms"), std::nullopt, URL{url("/terms.html")}},
      // The web view puts these to its delegate before it refuses to go on.
      {"a redirect to another scheme", url("/to-a-file"), std::nullopt, URL{"file:///etc/passwd"}},
      {"a redirect to an app's own scheme", url("/to-the-app"), std::nullopt,
       URL{"fb1234://authorize/?code=C-1#_=_"}},
      {"a status other than 2xx", url("/missing.html"), std::nullopt, std::nullopt},
      {"a scheme that is not the web's", "file:///etc/passwd", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<WebPageFetcher::Page> answer;
    fetcher.fetch(URL{c.address}, [&](WebPageFetcher::Page page) { answer = std::move(page); });
    // Spins the main run loop until the callback has stored a page, failing after 10 seconds.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10.0));
    EXPECT_EQ(answer->text, c.text);
    EXPECT_EQ(answer->redirect, c.redirect);
    // An error must be present exactly when there is neither text nor a redirect; the streamed
    // error names the reason when the check fails.
    EXPECT_EQ(answer->error.empty(), c.text || c.redirect) << answer->error;
  }
}

// What the terms page does: the web view fetches the address it is given, through its redirects,
// and shows the text of the page it ends on.
TEST_F(URLSessionWebPageFetcherTest, AWebViewShowsTheTextOfThePageAtItsAddress) {
  // Installed globally for every WebView; TearDown puts it back to null.
  WebView::setPageFetcher(std::make_shared<URLSessionWebPageFetcher>());
  auto web = std::make_shared<WebView>(Rect(0, 0, 300, 200));
  ASSERT_TRUE(web->loadRequest(URL{url("/old-terms")}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 10.0));
  // The address reached is the redirect's target, not the one given to loadRequest.
  EXPECT_EQ(web->currentURL(), URL{url("/terms.html")});
  EXPECT_EQ(web->shownText(), "Điều khoản\n\nĐọc kỹ\u00a0trước khi chơi.");
}

}  // namespace
}  // namespace platform::ui::testing
