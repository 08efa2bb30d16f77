#pragma once

#include <filesystem>

namespace orvek::demo {

// A folder only its owner can open (0700), made fresh and removed with everything in it when
// the object goes. The demo's bundle holds the app key, and its data folder a live token.
class TemporaryFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvek::demo
