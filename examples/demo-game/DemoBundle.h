#pragma once

#include <filesystem>
#include <string>

namespace orvek::demo {

// The game's main bundle: the folder with the game's "Info.plist" and the kit's
// "OrvekConfig.plist" ("AppID", "AppSecret", "AppStoreID", "GoogleSignIn_ClientID" and the
// account server's "ServerURL").
class DemoBundle {
 public:
  static constexpr const char* kIdentifier = "com.kestova.orvek.demo";

  // Writes both files into `folder` (made when missing) for the app `appID` with key `appKey` on
  // the server at `serverURL`. Throws std::runtime_error when a file cannot be written.
  static void write(const std::filesystem::path& folder, const std::string& appID,
                    const std::string& appKey, const std::string& serverURL);

  // The "ServerURL" of the bundle's OrvekConfig.plist, or "" when it has none.
  static std::string serverURL(const std::filesystem::path& folder);
};

}  // namespace orvek::demo
