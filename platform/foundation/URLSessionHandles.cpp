/*
 * Gives each owning handle type its deleter, which calls the HTTP library's own cleanup function
 * for easy, multi and share handles and header lists.
 */
#include "platform/foundation/URLSessionHandles.h"

#include <curl/curl.h>

namespace platform {

void EasyRelease::operator()(void* easy) const {
  curl_easy_cleanup(easy);
}

void MultiRelease::operator()(void* multi) const {
  curl_multi_cleanup(multi);
}

void ShareRelease::operator()(void* share) const {
  curl_share_cleanup(share);
}

void HeaderListRelease::operator()(curl_slist* list) const {
  curl_slist_free_all(list);
}

}  // namespace platform
