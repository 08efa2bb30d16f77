#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/WebPageFetcher.h"

namespace platform::ui {

// A fetcher that tests drive: every page is held until the test answers it, or for ever. Tests
// that move a web view on by hand (finishLoad, failLoad) see the page load no further.
class FakeWebPageFetcher : public WebPageFetcher {
 public:
  void fetch(const platform::URL& url, Completion completion) override;

  // Every address asked for, in order, answered or not.
  const std::vector<std::string>& requestedURLs() const { return requested_; }
  std::size_t pendingCount() const { return pending_.size(); }
  // Answers the oldest waiting request with the page's text, with a redirect to `next`, or as
  // failed. False when none waits.
  bool succeed(std::string text);
  bool redirect(std::string next);
  bool fail(std::string error);

 private:
  bool answer(WebPageFetcher::Page page);

  std::vector<std::string> requested_;
  std::deque<Completion> pending_;
};

}  // namespace platform::ui
