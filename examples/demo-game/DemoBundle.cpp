/*
 * Writes the game's bundle as two XML property lists, the kit's configuration and the game's
 * Info.plist, and reads the account server's address back from the first. serverURL finds an
 * address only after write has filled the folder.
 */
#include "examples/demo-game/DemoBundle.h"

#include <stdexcept>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace orvek::demo {

void DemoBundle::write(const std::filesystem::path& folder, const std::string& appID,
                       const std::string& appKey, const std::string& serverURL) {
  // Makes the folder first so that writeXML has somewhere to write; a folder that already exists
  // is kept.
  std::filesystem::create_directories(folder);
  const platform::Dictionary config{{"AppID", appID},
                                    {"AppSecret", appKey},
                                    {"AppStoreID", "1000000001"},
                                    {"GoogleSignIn_ClientID", "orvek-demo.apps.example"},
                                    {"ServerURL", serverURL},
                                    {"ServerURLDebug", serverURL}};
  const platform::Dictionary info{{"CFBundleIdentifier", kIdentifier},
                                  {"CFBundleName", "Orvek Demo"},
                                  {"CFBundleShortVersionString", "1.0"},
                                  {"CFBundleVersion", "1"}};
  for (const auto& [name, contents] :
       {std::pair{"OrvekConfig.plist", &config}, std::pair{"Info.plist", &info}}) {
    // The configuration is written first, so if it fails, the throw comes before Info.plist is
    // written.
    if (!platform::PropertyList::writeXML(*contents, folder / name)) {
      throw std::runtime_error(std::string("cannot write ") + (folder / name).string());
    }
  }
}

std::string DemoBundle::serverURL(const std::filesystem::path& folder) {
  const auto config = platform::PropertyList::read(folder / "OrvekConfig.plist");
  // A missing or unreadable file gives the same empty string as a file without the key.
  return config ? (*config)["ServerURL"].textOrEmpty() : std::string();
}

}  // namespace orvek::demo
