#include "tools/account-server/StaticAssets.h"

#include <array>
#include <cstdint>

namespace orvek::server {

namespace {

// One gold pixel: enough for an image loader to decode and show.
constexpr std::array<std::uint8_t, 70> kPixelPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xb0, 0x40, 0xe1, 0x3f, 0x00, 0x06, 0xe4, 0x02, 0xb0, 0x42, 0xad,
    0xfe, 0xdf, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr std::string_view kTermsPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Điều khoản sử dụng</title>"
    "</head><body><h1>Điều khoản sử dụng</h1>"
    "<p>Máy chủ tài khoản mẫu dùng cho thử nghiệm và trình diễn.</p></body></html>";

}  // namespace

std::optional<StaticAssets::Asset> StaticAssets::find(std::string_view path) {
  if (path == kTerms) {
    return Asset{"text/html; charset=utf-8", std::string(kTermsPage)};
  }
  if (path == kGameIcon || path == kCurrency || path == kHelpIconGray || path == kHelpIconYellow ||
      path == kPackageIcon) {
    return Asset{"image/png", std::string(kPixelPng.begin(), kPixelPng.end())};
  }
  return std::nullopt;
}

}  // namespace orvek::server
