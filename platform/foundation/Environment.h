#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where the process keeps its files and finds its bundles. These are settings: a host sets them
// before it starts the kit, tests point them at a temporary folder.
class Environment {
 public:
  // Folder for user defaults, the secure store and the stable device identifiers. The stores make
  // it owner-only (0700), whatever the umask, when they find it missing
  // (AtomicFile::createFolder). Unless set, each game has its own:
  // $XDG_DATA_HOME/orvek/<CFBundleIdentifier of the main bundle> ($HOME/.local/share when
  // XDG_DATA_HOME is unset or relative), or the program's file name in place of an identifier that
  // is missing or is not a plain folder name.
  static std::filesystem::path dataDirectory();
  static void setDataDirectory(std::filesystem::path path);

  // The host application's main bundle: a folder holding Info.plist and OrvekConfig.plist.
  static std::filesystem::path mainBundleDirectory();
  static void setMainBundleDirectory(std::filesystem::path path);

  // Folders searched for bundles by identifier (the main bundle is always searched first).
  static std::vector<std::filesystem::path> bundleSearchDirectories();
  static void setBundleSearchDirectories(std::vector<std::filesystem::path> paths);
};

}  // namespace platform
