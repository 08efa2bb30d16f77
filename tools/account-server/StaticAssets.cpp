/*
 * Answers requests for fixed paths with a built-in HTML page or a PNG drawn on the spot through
 * Artwork at double density. find checks the named paths first and only then tries to read a
 * package path, so packagePath and packageCoins must agree on the same prefix and suffix. Every
 * call redraws its picture, and nothing is kept between calls.
 */
#include "tools/account-server/StaticAssets.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "tools/artwork/Artwork.h"

namespace orvek::server {

namespace {

using orvek::artwork::Artwork;
using orvek::artwork::Paint;

// Pictures are drawn at double density, as the phone's screen shows them.
constexpr double kScale = 2;
constexpr std::string_view kPackagePrefix = "/static/package-";
constexpr std::string_view kPngSuffix = ".png";

constexpr std::string_view kTermsPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Điều khoản sử dụng</title>"
    "</head><body><h1>Điều khoản sử dụng</h1>"
    "<p>Máy chủ tài khoản mẫu dùng cho thử nghiệm và trình diễn.</p></body></html>";

// Artwork::png gives an empty string when cairo fails, so an empty result becomes no asset rather
// than an empty body.
std::optional<StaticAssets::Asset> picture(std::string bytes) {
  if (bytes.empty()) {
    return std::nullopt;
  }
  return StaticAssets::Asset{"image/png", std::move(bytes)};
}

// One more coin for each tenfold amount, up to a tall pile: 100 shows four, 1200 five.
int pileOf(std::optional<std::int64_t> coins) {
  if (!coins) {
    return 3;
  }
  // Starting at two means amounts under 10 show two coins, and the loop's cap stops the pile at
  // five however large the amount.
  int pile = 2;
  for (std::int64_t amount = *coins; amount >= 10 && pile < 5; amount /= 10) {
    ++pile;
  }
  return pile;
}

// The store grid's cell is 54 x 126 points: a pile of coins, and the amount under it when known.
std::string package(std::optional<std::int64_t> coins) {
  return Artwork::png(54, 126, kScale, [coins](cairo_t* c) {
    Artwork::roundedRect(c, 1, 1, 52, 124, 8);
    Artwork::kNavy.use(c);
    cairo_fill(c);
    for (int i = 0; i < pileOf(coins); ++i) {
      Artwork::coin(c, 27, 66 - i * 9, 16);
    }
    if (coins) {
      const std::string amount = std::to_string(*coins);
      // As large as fits the cell's width.
      const double height = std::min(14.0, 44.0 / (0.725 * static_cast<double>(amount.size())));
      // The height above uses 0.725, which is digits()'s advance per digit as a share of height,
      // so n digits stay within 44 points. Four digits give 44 / 2.9, about 15.2, capped at 14,
      // and five give about 12.1.
      Artwork::digits(c, amount, 27, 104, height, Artwork::kGold);
    }
  });
}

std::optional<std::int64_t> packageCoins(std::string_view path) {
  if (!path.starts_with(kPackagePrefix) || !path.ends_with(kPngSuffix)) {
    return std::nullopt;
  }
  // The prefix ends in '-' and the suffix begins with '.', so they cannot overlap and this length
  // never goes below zero; "/static/package-.png" leaves an empty string.
  const std::string_view digits =
      path.substr(kPackagePrefix.size(), path.size() - kPackagePrefix.size() - kPngSuffix.size());
  std::int64_t coins = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), coins);
  // from_chars reports empty text and out-of-range numbers through `error` and stops at the first
  // non-digit, which the `end` test catches. It accepts a leading minus, which the last test turns
  // away, so "-5" and "12a" both fail.
  if (error != std::errc() || end != digits.data() + digits.size() || coins < 0) {
    return std::nullopt;
  }
  return coins;
}

}  // namespace

std::string StaticAssets::packagePath(std::int64_t coins) {
  return std::string(kPackagePrefix) + std::to_string(coins) + std::string(kPngSuffix);
}

std::optional<StaticAssets::Asset> StaticAssets::find(std::string_view path) {
  if (path == kTerms) {
    return Asset{"text/html; charset=utf-8", std::string(kTermsPage)};
  }
  if (path == kGameIcon) {
    // The panel's game icon is 50 points square.
    return picture(
        Artwork::png(50, 50, kScale, [](cairo_t* c) { Artwork::gameMark(c, 0, 0, 50); }));
  }
  if (path == kCurrency) {
    return picture(Artwork::png(20, 20, kScale, [](cairo_t* c) { Artwork::coin(c, 10, 10, 9.5); }));
  }
  if (path == kHelpIconGray || path == kHelpIconYellow) {
    const Paint paint = path == kHelpIconGray ? Artwork::kGrey : Artwork::kGold;
    return picture(
        Artwork::png(24, 24, kScale, [paint](cairo_t* c) { Artwork::help(c, 0, 0, 24, paint); }));
  }
  if (path == kPackageIcon) {
    return picture(package(std::nullopt));
  }
  if (const auto coins = packageCoins(path)) {
    return picture(package(coins));
  }
  return std::nullopt;
}

}  // namespace orvek::server
