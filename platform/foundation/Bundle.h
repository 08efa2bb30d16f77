#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// A bundle is a folder of resources with an Info.plist that names it. The host's main bundle is the
// folder Environment::mainBundleDirectory(); other bundles (the kit's own resources) are found by
// the identifier in their Info.plist.
//
// A bundle reads its Info.plist once, when it is made, and does not change after: it is safe to
// share between threads.
class Bundle {
 public:
  // What became of the folder's Info.plist when the bundle was made, so that a host's set-up
  // message can say which of the three it was.
  enum class InfoState { Read, Missing, Unreadable };

  // The bundle in `folder`; its info dictionary is empty when the folder has no readable
  // Info.plist.
  explicit Bundle(std::filesystem::path folder);

  // The host's bundle (made again when the main bundle folder setting has changed).
  static std::shared_ptr<Bundle> main();
  // The main bundle when its identifier matches; otherwise the first folder among
  // Environment::bundleSearchDirectories() and their immediate subfolders (in name order) whose
  // Info.plist holds `identifier` as "CFBundleIdentifier". nullptr when there is none. A found
  // bundle is remembered; a miss is not, so a bundle installed later is still found.
  static std::shared_ptr<Bundle> withIdentifier(std::string_view identifier);
  // Forgets the remembered bundles (tests change the folders between cases).
  static void resetCache();

  const std::filesystem::path& bundlePath() const { return folder_; }
  // Where resources live: the bundle folder itself.
  const std::filesystem::path& resourcePath() const { return folder_; }
  // The Info.plist as a Dictionary value (empty when there is none), so that
  // `infoDictionary()["CFBundleVersion"]` is nil when the key is missing.
  const Value& infoDictionary() const { return info_; }
  InfoState infoState() const { return infoState_; }
  // Where the Info.plist is (or would be).
  std::filesystem::path infoPlistPath() const { return folder_ / "Info.plist"; }
  // "CFBundleIdentifier" from the info dictionary; nothing when it is missing or not text.
  std::optional<std::string> bundleIdentifier() const;

  // The file `name`.`type` (or `name` alone when `type` is empty) directly in the bundle folder;
  // nothing when there is no such file. A name or type holding "/" or ".." is refused, so that a
  // resource name can never reach outside the bundle.
  std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                       std::string_view type) const;
  // Where the store's receipt for this app is kept: <bundle>/StoreKit/receipt (it may not exist).
  std::filesystem::path appStoreReceiptPath() const;

 private:
  std::filesystem::path folder_;
  InfoState infoState_ = InfoState::Missing;
  Value info_;
};

}  // namespace platform
