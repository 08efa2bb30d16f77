#include "platform/ui/WebView.h"

#include "platform/foundation/RunLoop.h"

namespace platform::ui {

bool WebView::start(const platform::URL& url, WebViewNavigationType type) {
  auto self = selfAs<WebView>();
  if (auto d = delegate(); d && !d->webViewShouldStartLoadWithRequest(self, url, type)) {
    return false;
  }
  currentURL_ = url;
  loading_ = true;
  if (auto d = delegate()) {
    d->webViewDidStartLoad(self);
  }
  return true;
}

bool WebView::loadRequest(const platform::URL& url) {
  lastRequest_ = url;
  return start(url, WebViewNavigationType::Other);
}

void WebView::loadHTMLString(std::string html, std::optional<platform::URL> baseURL) {
  lastHTML_ = std::move(html);
  lastBaseURL_ = baseURL;
  if (!start(baseURL.value_or(platform::URL{"about:blank"}), WebViewNavigationType::Other)) {
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().post([weak] {
    if (auto view = std::static_pointer_cast<WebView>(weak.lock())) {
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
  if (key == "scalesPageToFit" && value.isNumber()) {
    setScalesPageToFit(value.boolValue());
    return true;
  }
  return View::setProperty(key, value);
}

}  // namespace platform::ui
