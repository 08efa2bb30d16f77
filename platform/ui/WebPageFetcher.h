#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

namespace platform::ui {

// Gets one hop of a web page for a web view: the readable text of its HTML, or the redirect its
// address answered with. A fetcher follows no redirect itself: the web view asks its delegate
// about each one and fetches the next address if allowed. A web view runs no HTML engine, so the
// text is all it shows of a page.
class WebPageFetcher {
 public:
  // The page's text; or the absolute address the page redirects to; or neither, with the reason
  // the page could not be had.
  struct Page {
    std::optional<std::string> text;
    std::string error;
    std::optional<platform::URL> redirect;

    static Page shown(std::string text) { return {std::move(text), {}, std::nullopt}; }
    static Page redirected(platform::URL next) { return {std::nullopt, {}, std::move(next)}; }
    static Page failed(std::string error) { return {std::nullopt, std::move(error), std::nullopt}; }
  };
  using Completion = std::function<void(Page)>;

  virtual ~WebPageFetcher() = default;

  // Calls `completion` at most once, on the main thread; a fetcher may hold a request for ever
  // (a page that never finishes loading).
  virtual void fetch(const platform::URL& url, Completion completion) = 0;
};

}  // namespace platform::ui
