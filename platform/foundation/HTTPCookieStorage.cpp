#include "platform/foundation/HTTPCookieStorage.h"

#include <curl/curl.h>

#include <charconv>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/URLSession.h"

namespace platform {

namespace {

// `locks` is the first of the storage's mutexes, one per kind of shared data.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* locks) {
  static_cast<std::mutex*>(locks)[data].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* locks) {
  static_cast<std::mutex*>(locks)[data].unlock();
}

std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(tab + 1);
  }
}

// One line of the library's cookie list, in the Netscape cookie-file layout:
// domain, include-subdomains, path, secure, expiry, name, value (separated by tabs).
std::optional<HTTPCookie> parseCookieLine(std::string_view line) {
  constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
  HTTPCookie cookie;
  if (line.starts_with(kHttpOnlyPrefix)) {
    cookie.httpOnly = true;
    line.remove_prefix(kHttpOnlyPrefix.size());
  }
  const auto fields = splitTabs(line);
  if (fields.size() < 6) {
    return std::nullopt;
  }
  cookie.domain = fields[0];
  cookie.path = fields[2];
  cookie.secure = fields[3] == "TRUE";
  std::int64_t expires = 0;
  std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), expires);
  if (expires != 0) {
    cookie.expiresDate = expires;
  }
  cookie.name = fields[5];
  cookie.value = fields.size() > 6 ? fields[6] : std::string_view();
  return cookie;
}

}  // namespace

HTTPCookieStorage& HTTPCookieStorage::shared() {
  return URLSession::shared().cookieStorage();
}

HTTPCookieStorage::HTTPCookieStorage() {
  static_assert(CURL_LOCK_DATA_LAST <= kLockCount);
  ShareHandle share(curl_share_init());
  if (!share) {
    Log::write("HTTPCookieStorage: the HTTP library could not make a share handle");
    return;
  }
  curl_share_setopt(share.get(), CURLSHOPT_LOCKFUNC, lockShare);
  curl_share_setopt(share.get(), CURLSHOPT_UNLOCKFUNC, unlockShare);
  curl_share_setopt(share.get(), CURLSHOPT_USERDATA, shareLocks_.data());
  curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  // Host lookups and TLS sessions are shared too, so a new connection to a known server skips
  // the lookup and resumes its TLS session.
  curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  share_ = std::move(share);

  EasyHandle control(curl_easy_init());
  if (control) {
    curl_easy_setopt(control.get(), CURLOPT_SHARE, share_.get());
    curl_easy_setopt(control.get(), CURLOPT_COOKIEFILE, "");
  }
  control_ = std::move(control);
}

// The control handle goes before the share handle it uses (members are released in reverse).
HTTPCookieStorage::~HTTPCookieStorage() = default;

std::vector<HTTPCookie> HTTPCookieStorage::cookies() const {
  std::vector<HTTPCookie> result;
  std::lock_guard lock(controlMutex_);
  if (!control_) {
    return result;
  }
  curl_slist* lines = nullptr;
  if (curl_easy_getinfo(control_.get(), CURLINFO_COOKIELIST, &lines) != CURLE_OK) {
    return result;
  }
  const HeaderList owned(lines);
  for (const curl_slist* line = owned.get(); line != nullptr; line = line->next) {
    if (auto cookie = parseCookieLine(line->data)) {
      result.push_back(std::move(*cookie));
    }
  }
  return result;
}

void HTTPCookieStorage::deleteAllCookies() {
  std::lock_guard lock(controlMutex_);
  if (control_) {
    curl_easy_setopt(control_.get(), CURLOPT_COOKIELIST, "ALL");
  }
}

}  // namespace platform
