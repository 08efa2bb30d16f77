/*
 * Builds the texts that explain why a game's setup fails, and logs them. infoPlistProblem checks
 * whether the main bundle's Info.plist is present and readable before it looks at the key, and
 * hands off to the single-problem builders. Every path goes through Log::outside before it is put
 * into a text.
 */
#include "Utility/SetupReport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace orvek {

std::optional<std::string> SetupReport::infoPlistProblem(std::string_view key) {
  const auto bundle = platform::Bundle::main();
  // The key is only examined once the file was read, so a missing or unreadable file is reported
  // as such rather than as a missing key.
  switch (bundle->infoState()) {
    case platform::Bundle::InfoState::Missing:
      return missingFileProblem("Info.plist");
    case platform::Bundle::InfoState::Unreadable:
      return unreadableFileProblem(bundle->infoPlistPath());
    case platform::Bundle::InfoState::Read:
      break;
  }
  return keyProblem(bundle->infoPlistPath(), bundle->infoDictionary(), key);
}

std::string SetupReport::missingFileProblem(std::string_view fileName) {
  // The folder named is the main bundle's path, which is where the file was looked for.
  return "there is no " + std::string(fileName) + " in " +
         platform::Log::outside(platform::Bundle::main()->bundlePath().string()) +
         ", the game's main bundle folder (platform::Environment::setMainBundleDirectory names it; "
         "the working directory when unset)";
}

std::string SetupReport::unreadableFileProblem(const std::filesystem::path& file) {
  return platform::Log::outside(file.string()) +
         " is not a readable property list (XML or binary) holding a dictionary";
}

std::optional<std::string> SetupReport::keyProblem(const std::filesystem::path& file,
                                                   const platform::Value& dictionary,
                                                   std::string_view key) {
  const platform::Value& value = dictionary[key];
  const std::string* text = value.string();
  if (text && !text->empty()) {
    return std::nullopt;
  }
  // Missing, empty and not text read alike to the kit; the developer needs to know which.
  const char* why = value.isNil() ? "" : text ? " (it is empty)" : " (it is not a string)";
  return platform::Log::outside(file.string()) + " has no " + std::string(key) + " text" + why;
}

void SetupReport::logError(std::string_view text) {
  platform::Log::write("Orvek: error: " + std::string(text));
}

}  // namespace orvek
