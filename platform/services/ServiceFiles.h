#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::services {

// The small files the local stand-ins keep between runs (the sandbox store's queue and receipt,
// the install id). They are the player's own: readable by the owner alone.
class ServiceFiles {
 public:
  // The whole file; nothing when it is missing or cannot be read (the latter is logged).
  static std::optional<std::string> read(const std::filesystem::path& path);
  // Replaces `path` atomically, so a crash mid-write leaves the old file whole, and creates its
  // folders (owner-only). Logs (the path, never the content) and returns false on failure.
  static bool write(const std::filesystem::path& path, std::string_view content);
};

}  // namespace platform::services
