#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/services/AttributionTracker.h"

namespace platform::services {

// Attribution with no service behind it. Launches become log lines (without the developer
// key); the install id is made once from random bytes and kept in `<folder>/install-id`.
class LocalAttributionTracker : public AttributionTracker {
 public:
  // Environment::dataDirectory()/"Attribution".
  static std::filesystem::path defaultFolder();

  explicit LocalAttributionTracker(std::filesystem::path folder = defaultFolder())
      : folder_(std::move(folder)) {}

  void setDevKey(std::string devKey) override;
  void setAppID(std::string appID) override;
  void trackAppLaunch() override;
  std::string installID() const override;

 private:
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::string devKey_;
  std::string appID_;
  mutable std::string installID_;
};

}  // namespace platform::services
