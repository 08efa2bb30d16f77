#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/packs/ImageFetcher.h"

namespace platform::ui {

// A fetcher that tests drive: each request is held until the test answers it, in any order or
// never, unless its URL was given an answer in advance, in which case it is answered at once.
class FakeImageFetcher : public ImageFetcher {
 public:
  void fetch(const std::string& url, Completion completion) override;

  // Every URL asked for, in order, answered or not.
  const std::vector<std::string>& requestedURLs() const { return requested_; }
  // How many requests wait for an answer, for `url` or for any URL.
  std::size_t pendingCount(const std::string& url) const;
  std::size_t pendingCount() const;

  // Answers the oldest waiting request for `url` with `image`, or with an image carrying that URL
  // when none is given. False when no request for `url` waits.
  bool succeed(const std::string& url, std::shared_ptr<Image> image = nullptr);
  // Answers the oldest waiting request for `url` with nothing. False when none waits.
  bool fail(const std::string& url);

  // From now on, requests for `url` are answered before fetch() returns: with `image`, or as a
  // failure when it is nullptr.
  void answerAtOnce(const std::string& url, std::shared_ptr<Image> image);

  // An image as the URL session gives it: no name, the URL it came from.
  static std::shared_ptr<Image> imageFor(const std::string& url);

 private:
  bool answer(const std::string& url, std::shared_ptr<Image> image);

  std::vector<std::string> requested_;
  std::map<std::string, std::deque<Completion>> pending_;
  std::map<std::string, std::shared_ptr<Image>> atOnce_;
};

}  // namespace platform::ui
