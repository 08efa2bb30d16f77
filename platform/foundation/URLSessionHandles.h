#pragma once

#include <memory>

struct curl_slist;

namespace platform {

// Owning handles for the HTTP library's objects, released by the library's own functions. Its
// easy, multi and share handles are opaque (void) in its own header as well, which keeps that
// header out of the headers holding these.
struct EasyRelease {
  void operator()(void* easy) const;
};
struct MultiRelease {
  void operator()(void* multi) const;
};
struct ShareRelease {
  void operator()(void* share) const;
};
struct HeaderListRelease {
  void operator()(curl_slist* list) const;
};

using EasyHandle = std::unique_ptr<void, EasyRelease>;
using MultiHandle = std::unique_ptr<void, MultiRelease>;
using ShareHandle = std::unique_ptr<void, ShareRelease>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListRelease>;

}  // namespace platform
