/*
 * A test fetcher that records each URL it is asked for. It answers at once any URL that has a
 * preset answer, and otherwise queues the completions per URL, in order, until succeed() or fail()
 * answers the oldest one.
 */
#include "platform/packs/FakeImageFetcher.h"

#include <utility>

namespace platform::ui {

void FakeImageFetcher::fetch(const std::string& url, Completion completion) {
  requested_.push_back(url);
  // The URL is recorded before this check, so requests answered at once still show in
  // requestedURLs(). A nullptr preset answers as a failure.
  if (const auto ready = atOnce_.find(url); ready != atOnce_.end()) {
    completion(ready->second);
    return;
  }
  pending_[url].push_back(std::move(completion));
}

std::size_t FakeImageFetcher::pendingCount(const std::string& url) const {
  const auto found = pending_.find(url);
  return found == pending_.end() ? 0 : found->second.size();
}

std::size_t FakeImageFetcher::pendingCount() const {
  std::size_t count = 0;
  for (const auto& [url, waiting] : pending_) {
    count += waiting.size();
  }
  return count;
}

bool FakeImageFetcher::succeed(const std::string& url, std::shared_ptr<Image> image) {
  // With no image given, the reply is a one-by-one image that carries the URL.
  return answer(url, image ? std::move(image) : imageFor(url));
}

bool FakeImageFetcher::fail(const std::string& url) {
  return answer(url, nullptr);
}

void FakeImageFetcher::answerAtOnce(const std::string& url, std::shared_ptr<Image> image) {
  atOnce_[url] = std::move(image);
}

std::shared_ptr<Image> FakeImageFetcher::imageFor(const std::string& url) {
  return std::make_shared<Image>(Image::Source{{}, url, {}, Size{1, 1}, 1});
}

bool FakeImageFetcher::answer(const std::string& url, std::shared_ptr<Image> image) {
  const auto found = pending_.find(url);
  if (found == pending_.end() || found->second.empty()) {
    return false;
  }
  // Taken off the queue first: the completion may ask for the same URL again.
  auto completion = std::move(found->second.front());
  found->second.pop_front();
  // An emptied queue is erased, so pending_ holds only URLs that still have waiting requests.
  if (found->second.empty()) {
    pending_.erase(found);
  }
  completion(std::move(image));
  return true;
}

}  // namespace platform::ui
