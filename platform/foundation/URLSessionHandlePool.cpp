#include "platform/foundation/URLSessionHandlePool.h"

#include <curl/curl.h>

#include <utility>

namespace platform {

namespace {

// The options that hold pointers into a transfer's own memory rather than copies, and the method
// that a body implies: a POST left without its body would read the next request's body from
// standard input.
void forgetTransfer(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, nullptr);
}

}  // namespace

URLSessionHandlePool::URLSessionHandlePool(std::size_t capacity, Prepare prepare)
    : capacity_(capacity), prepare_(std::move(prepare)) {}

EasyHandle URLSessionHandlePool::take() {
  if (!idle_.empty()) {
    EasyHandle easy = std::move(idle_.back());
    idle_.pop_back();
    return easy;
  }
  EasyHandle easy(curl_easy_init());
  if (easy && prepare_) {
    prepare_(easy.get());
  }
  return easy;
}

void URLSessionHandlePool::keep(EasyHandle easy) {
  if (!easy || idle_.size() >= capacity_) {
    return;
  }
  forgetTransfer(easy.get());
  idle_.push_back(std::move(easy));
}

}  // namespace platform
