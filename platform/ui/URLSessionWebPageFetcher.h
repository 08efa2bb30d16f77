#pragma once

#include "platform/ui/WebPageFetcher.h"

namespace platform::ui {

// Pages over HTTP(S) through the URL session: its TLS checks, redirect rule and reply cap hold.
// The page's text is made off the main thread, as replies are parsed there. A page of another
// scheme, or one that does not answer 2xx, fails.
class URLSessionWebPageFetcher : public WebPageFetcher {
 public:
  void fetch(const platform::URL& url, Completion completion) override;
};

}  // namespace platform::ui
