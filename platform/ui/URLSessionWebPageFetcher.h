#pragma once

#include "platform/ui/WebPageFetcher.h"

namespace platform::ui {

// Pages over HTTP(S) through the URL session: its TLS checks, redirect rule and reply cap hold.
// The page's text is made off the main thread, as replies are parsed there. A redirect comes back
// as such (its address resolved against the page's), whatever its scheme: the web view puts it to
// its delegate, then goes on only where the session would have followed. A page of another
// scheme, or one that answers neither 2xx nor a redirect, fails.
class URLSessionWebPageFetcher : public WebPageFetcher {
 public:
  void fetch(const platform::URL& url, Completion completion) override;
};

}  // namespace platform::ui
