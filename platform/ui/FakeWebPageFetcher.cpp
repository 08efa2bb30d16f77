/*
 * Records each requested address and queues its completion; succeed, redirect and fail each answer
 * the oldest waiting request with a page.
 */
#include "platform/ui/FakeWebPageFetcher.h"

namespace platform::ui {

void FakeWebPageFetcher::fetch(const platform::URL& url, Completion completion) {
  requested_.push_back(url.absoluteString);
  pending_.push_back(std::move(completion));
}

bool FakeWebPageFetcher::succeed(std::string text) {
  return answer(Page::shown(std::move(text)));
}

bool FakeWebPageFetcher::redirect(std::string next) {
  return answer(Page::redirected(platform::URL{std::move(next)}));
}

bool FakeWebPageFetcher::fail(std::string error) {
  return answer(Page::failed(std::move(error)));
}

bool FakeWebPageFetcher::answer(WebPageFetcher::Page page) {
  if (pending_.empty()) {
    return false;
  }
  auto completion = std::move(pending_.front());
  // Popped before the call, so a completion that fetches again queues behind the rest; an empty
  // completion still uses up its request.
  pending_.pop_front();
  if (completion) {
    completion(std::move(page));
  }
  return true;
}

}  // namespace platform::ui
