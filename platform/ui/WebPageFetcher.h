#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::ui {

// Gets a web page for a web view: the readable text of its HTML. A web view runs no HTML engine,
// so the text is all it shows of a page.
class WebPageFetcher {
 public:
  // The page's text, or nothing with the reason it could not be had.
  struct Page {
    std::optional<std::string> text;
    std::string error;
  };
  using Completion = std::function<void(Page)>;

  virtual ~WebPageFetcher() = default;

  // Calls `completion` at most once, on the main thread; a fetcher may hold a request for ever
  // (a page that never finishes loading).
  virtual void fetch(const platform::URL& url, Completion completion) = 0;
};

}  // namespace platform::ui
