#pragma once

#include <memory>

namespace platform {
class Bundle;
}

namespace orvek {

// Bundle lookups shared by the kit.
class BundleHelper {
 public:
  // The kit's resource bundle where a host app embeds it: the folder "com.kestova.orvek" inside
  // the main bundle's resources, found by path rather than by identifier. Made on the first call
  // and kept; nullptr when the host has no such folder.
  static std::shared_ptr<platform::Bundle> frameworkBundle();
};

}  // namespace orvek
