#include "platform/ui/WebView.h"

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLSession.h"
#include "platform/ui/HTMLText.h"
#include "platform/ui/Painter.h"
#include "platform/ui/URLSessionWebPageFetcher.h"

namespace platform::ui {
namespace {

std::shared_ptr<WebPageFetcher>& installedFetcher() {
  static std::shared_ptr<WebPageFetcher> fetcher;
  return fetcher;
}

}  // namespace

void WebView::setPageFetcher(std::shared_ptr<WebPageFetcher> fetcher) {
  installedFetcher() = std::move(fetcher);
}

std::shared_ptr<WebPageFetcher> WebView::pageFetcher() {
  auto& fetcher = installedFetcher();
  if (!fetcher) {
    fetcher = std::make_shared<URLSessionWebPageFetcher>();
  }
  return fetcher;
}

bool WebView::start(const platform::URL& url, WebViewNavigationType type) {
  auto self = selfAs<WebView>();
  if (auto d = delegate(); d && !d->webViewShouldStartLoadWithRequest(self, url, type)) {
    return false;
  }
  currentURL_ = url;
  loading_ = true;
  ++loadNumber_;
  // The new page shows its text once it has come.
  shownText_.clear();
  if (auto d = delegate()) {
    d->webViewDidStartLoad(self);
  }
  return true;
}

bool WebView::loadRequest(const platform::URL& url) {
  lastRequest_ = url;
  if (!start(url, WebViewNavigationType::Other)) {
    return false;
  }
  fetch(url, 0);
  return true;
}

void WebView::fetch(const platform::URL& url, int redirects) {
  std::weak_ptr<View> weak = weak_from_this();
  const std::uint64_t load = loadNumber_;
  pageFetcher()->fetch(url, [weak, load, redirects](WebPageFetcher::Page page) {
    const auto view = std::static_pointer_cast<WebView>(weak.lock());
    // A view that went, or that began another load meanwhile, has no use for this page.
    if (!view || view->loadNumber_ != load || !view->loading_) {
      return;
    }
    if (page.redirect) {
      view->followRedirect(*page.redirect, redirects + 1);
    } else if (page.text) {
      view->shownText_ = std::move(*page.text);
      view->setNeedsDisplay();
      view->finishLoad();
    } else {
      view->failLoad(page.error);
    }
  });
}

void WebView::followRedirect(const platform::URL& next, int redirects) {
  // A server sending the view round in circles ends the load, as the URL session ends its own.
  if (redirects > URLSession::kMaxRedirects) {
    failLoad("too many redirects");
    return;
  }
  const auto self = selfAs<WebView>();
  const std::uint64_t load = loadNumber_;
  const auto d = delegate();
  const bool allowed =
      !d || d->webViewShouldStartLoadWithRequest(self, next, WebViewNavigationType::Other);
  // The delegate may have started another load, or ended this one, while it was asked.
  if (loadNumber_ != load || !loading_) {
    return;
  }
  if (!allowed) {
    failLoad("frame load interrupted");
    return;
  }
  // The delegate has seen the address (an app's own scheme may carry what it waits for); the
  // view goes on only where the URL session would have followed.
  const std::string from = currentURL_ ? currentURL_->absoluteString : std::string();
  if (!URLSession::allowsRedirect(from, next.absoluteString)) {
    Log::write("WebView: a redirect from " + URLSession::loggableURL(from) + " to " +
               URLSession::loggableURL(next.absoluteString) + " is not followed");
    failLoad("the redirect's address may not be loaded");
    return;
  }
  currentURL_ = next;
  fetch(next, redirects);
}

void WebView::loadHTMLString(std::string html, std::optional<platform::URL> baseURL) {
  lastHTML_ = std::move(html);
  lastBaseURL_ = baseURL;
  if (!start(baseURL.value_or(platform::URL{"about:blank"}), WebViewNavigationType::Other)) {
    return;
  }
  // Converted once per page, not on every frame.
  shownText_ = HTMLText::plainText(*lastHTML_);
  setNeedsDisplay();
  std::weak_ptr<View> weak = weak_from_this();
  const std::uint64_t load = loadNumber_;
  RunLoop::main().post([weak, load] {
    if (auto view = std::static_pointer_cast<WebView>(weak.lock());
        view && view->loadNumber_ == load) {
      view->finishLoad();
    }
  });
}

bool WebView::simulateNavigation(const platform::URL& url, WebViewNavigationType type) {
  if (!start(url, type)) {
    return false;
  }
  finishLoad();
  return true;
}

void WebView::finishLoad() {
  if (!loading_) {
    return;
  }
  loading_ = false;
  if (auto d = delegate()) {
    d->webViewDidFinishLoad(selfAs<WebView>());
  }
}

void WebView::failLoad(const std::string& error) {
  if (!loading_) {
    return;
  }
  loading_ = false;
  if (auto d = delegate()) {
    d->webViewDidFailLoadWithError(selfAs<WebView>(), error);
  }
}

std::string WebView::describe() const {
  std::string line = View::describe();
  if (currentURL_) {
    line += " url=" + currentURL_->absoluteString;
  }
  if (loading_) {
    line += " loading";
  }
  return line;
}

bool WebView::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (key == "scalesPageToFit" && value.isNumber()) {
    setScalesPageToFit(value.boolValue());
    return true;
  }
  return View::setProperty(key, value);
}

bool WebView::draw(Painter& painter, const Rect& bounds) const {
  // The page's text from the top, inside the page's margins; what does not fit scrolls out of
  // sight rather than being ellipsized.
  constexpr double kMargin = 8;
  Painter::Text block{
      shownText_,
      nullptr,
      Font::systemFont(16),
      Color::black(),
      TextAlignment::Left,
      0,
      Rect(kMargin, kMargin, bounds.width() - 2 * kMargin, bounds.height() - kMargin)};
  block.centredVertically = false;
  block.clipsToRect = true;
  painter.text(block);
  return true;
}

}  // namespace platform::ui
