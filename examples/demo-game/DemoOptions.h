#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvek::demo {

// The command line is wrong; the message names the problem.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// What the demo was asked to do.
struct DemoOptions {
  static constexpr const char* kDefaultUser = "demo-player";
  static constexpr const char* kDefaultPasswordVariable = "ORVEK_DEMO_PASSWORD";
  static const char* usage();

  // A main bundle folder of the developer's own (Info.plist, OrvekConfig.plist). Without one the
  // demo starts the reference server inside itself and writes a bundle that points at it.
  std::optional<std::filesystem::path> bundle;
  // Where user defaults, the secure store and the store sandbox live across runs. Without one
  // they live in a temporary folder that goes with the run.
  std::optional<std::filesystem::path> data;
  // The account of the password login.
  std::string user = kDefaultUser;
  // The environment variable that holds that account's password when the server is not ours.
  std::string passwordVariable = kDefaultPasswordVariable;
  // Where a PNG of the window goes at the end of every step, as the renderer draws it.
  std::optional<std::filesystem::path> screens;
  // Also prints the text dump of the screens and the kit's and the server's log.
  bool verbose = false;
  bool help = false;

  // Throws UsageError.
  static DemoOptions parse(const std::vector<std::string>& arguments);
};

}  // namespace orvek::demo
