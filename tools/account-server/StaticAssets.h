#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvek::server {

// The few pictures and pages the configuration points at when the caller names no address of
// its own, so that a player's screens have something real to load: the game's mark, a coin, the
// help marks, and for each store package a picture of its coins with their amount.
class StaticAssets {
 public:
  static constexpr std::string_view kGameIcon = "/static/icon.png";
  static constexpr std::string_view kCurrency = "/static/coin.png";
  static constexpr std::string_view kHelpIconGray = "/static/help-gray.png";
  static constexpr std::string_view kHelpIconYellow = "/static/help-yellow.png";
  // A package's coins without an amount; packagePath() names the picture with one.
  static constexpr std::string_view kPackageIcon = "/static/package.png";
  static constexpr std::string_view kTerms = "/static/terms.html";

  struct Asset {
    std::string contentType;
    std::string body;
  };

  // "/static/package-<coins>.png": the package picture that shows `coins`.
  static std::string packagePath(std::int64_t coins);

  static std::optional<Asset> find(std::string_view path);
};

}  // namespace orvek::server
