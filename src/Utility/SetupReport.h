#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace orvek {

// What is wrong with a game's set-up, in words its developer can act on: the file, the folder it
// was looked for in, and the key. The assertions that stop a misconfigured game keep their fixed
// texts; the line logged before each says what those texts cannot.
class SetupReport {
 public:
  // Why the main bundle gives no text for `key` of its Info.plist: the folder has no Info.plist,
  // it is unreadable, or the key is missing, not text or empty. Nothing when the text is there.
  static std::optional<std::string> infoPlistProblem(std::string_view key);

  // The main bundle folder has no file `fileName`.
  static std::string missingFileProblem(std::string_view fileName);
  // `file` exists but gave no property list dictionary.
  static std::string unreadableFileProblem(const std::filesystem::path& file);
  // Why `key` of the dictionary read from `file` gives no text: missing, not text, or empty.
  // Nothing when it holds text.
  static std::optional<std::string> keyProblem(const std::filesystem::path& file,
                                               const platform::Value& dictionary,
                                               std::string_view key);

  // One error line of the kit's set-up: "Orvek: error: " and the text.
  static void logError(std::string_view text);
};

}  // namespace orvek
