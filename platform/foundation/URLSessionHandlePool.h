#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/foundation/URLSessionHandles.h"

namespace platform {

// The easy handles of finished transfers, kept for the next ones: making a handle and setting its
// options again costs more than the rest of a round trip on a kept-alive connection. Used by one
// thread only (the session's worker).
class URLSessionHandlePool {
 public:
  // Sets the options every transfer of a new handle shares.
  using Prepare = std::function<void(void* easy)>;

  URLSessionHandlePool(std::size_t capacity, Prepare prepare);
  URLSessionHandlePool(const URLSessionHandlePool&) = delete;
  URLSessionHandlePool& operator=(const URLSessionHandlePool&) = delete;

  // A kept handle, or a new prepared one; null when the library can make none.
  EasyHandle take();
  // Keeps the handle for the next transfer, or releases it when enough are kept. A kept handle
  // holds no pointer into the transfer that used it last (its header list, body, error buffer,
  // callbacks' data, authorities), so nothing of that transfer can be read or written after it
  // is gone, whatever the next one sets.
  void keep(EasyHandle easy);

  std::size_t idleCount() const { return idle_.size(); }

 private:
  std::size_t capacity_;
  Prepare prepare_;
  std::vector<EasyHandle> idle_;
};

}  // namespace platform
