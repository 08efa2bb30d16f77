#include "Utility/BundleHelper.h"

#include <filesystem>
#include <system_error>

#include "Utility/SingleInstance.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace orvek {

namespace {

// What the first call found, kept for the life of the process like the kit's other single
// instances.
struct EmbeddedBundle {
  std::shared_ptr<platform::Bundle> bundle;
};

std::shared_ptr<EmbeddedBundle> findEmbeddedBundle() {
  auto found = std::make_shared<EmbeddedBundle>();
  const std::filesystem::path folder =
      platform::Bundle::main()->resourcePath() / XUtility::kBundleIdentifier;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    found->bundle = std::make_shared<platform::Bundle>(folder);
  } else {
    platform::Log::write(std::string("BundleHelper: the main bundle holds no folder ") +
                         XUtility::kBundleIdentifier);
  }
  return found;
}

}  // namespace

std::shared_ptr<platform::Bundle> BundleHelper::frameworkBundle() {
  return SingleInstance<EmbeddedBundle>::get(findEmbeddedBundle)->bundle;
}

}  // namespace orvek
