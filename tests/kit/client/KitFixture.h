/*
 * Support for the kit client tests. KitFixture gives each test a fresh kit over a temporary data
 * folder and a written Info.plist. It installs recording analytics, conversion, attribution and
 * Google sign-in services, makes kit assertions throw, and starts a BusRecorder. BusRecorder keeps
 * every post of the names in allEventNames, in delivery order, and LogLines collects log lines for
 * as long as it lives. SetUp points the environment at the new folders before resetKit, sets the
 * device and services after it, and creates the recorder last. TearDown destroys the recorder,
 * resets the kit and then deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Controller/ServerAddresses.h"
#include "Utility/EventNames.h"
#include "Utility/SingleInstance.h"
#include "kit/KitReset.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/FakeAdConversionReporter.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeAttributionTracker.h"
#include "platform/services/FakeGoogleSignInClient.h"
#include "platform/services/Services.h"

namespace orvek::testing {

namespace fs = std::filesystem;

// Known identifiers set in SetUp, so tests can compare payloads against fixed values: the
// advertising id, the attribution install id, and the CFBundleVersion of the written bundle.
inline constexpr const char* kAdsId = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
inline constexpr const char* kInstallId = "1700000000000-1234567";
inline constexpr const char* kAppVersion = "1.2.3";

// Every name the kit posts, so that a test sees the whole sequence.
inline const std::vector<const char*>& allEventNames() {
  // Built once on first call. Names missing from this list are never recorded by BusRecorder.
  static const std::vector<const char*> names = {Request_Login,
                                                 Request_QuickLogin,
                                                 Request_Register,
                                                 Request_FakeRegister,
                                                 Request_SocialLogin,
                                                 Request_UserInfo,
                                                 Request_Logout,
                                                 Request_ForgotPassword,
                                                 Request_UpdateInfo,
                                                 Request_ActiveEmail,
                                                 Request_Captcha,
                                                 Request_PaymentConfig,
                                                 Request_PaymentIAP,
                                                 Request_PaymentLog,
                                                 Request_SDKConfig,
                                                 Request_FacebookLogin,
                                                 Request_GooglePlusLogin,
                                                 Request_BuyIAP,
                                                 Request_FinishTransactionIAP,
                                                 Response_Login_Success,
                                                 Response_Login_Fail,
                                                 Response_Logout_Success,
                                                 Response_Logout_Fail,
                                                 Response_UpdateInfo_Success,
                                                 Response_UpdateInfo_Fail,
                                                 Response_PaymentConfig_Success,
                                                 Event_ShowLoadingView,
                                                 Event_HideLoadingView,
                                                 Event_ShowToast,
                                                 Event_ShowAlertView,
                                                 Event_TokenExpired,
                                                 Event_HideTradeButton,
                                                 Event_ATButtonExpand,
                                                 Event_ATCloseVC,
                                                 Event_handleShowSDK,
                                                 Event_handleHideSDK,
                                                 Event_CallbackToGameLogin,
                                                 Event_CallbackToGameLogout,
                                                 Event_CallbackToGamePayment};
  return names;
}

// Records every post on the bus, in order, with its payload.
class BusRecorder {
 public:
  // One delivered post: its name and its userInfo payload.
  struct Post {
    std::string name;
    platform::Value payload;
  };

  // owner_ is the observer owner passed for every name. The callbacks capture `this`, and posts_
  // grows in delivery order.
  BusRecorder() : owner_(std::make_shared<int>(0)) {
    for (const char* name : allEventNames()) {
      platform::NotificationCenter::defaultCenter().addObserver(
          owner_, name, [this](const platform::Notification& n) {
            posts_.push_back({n.name, n.userInfo});
          });
    }
  }

  const std::vector<Post>& posts() const { return posts_; }
  // Every recorded name, including repeats.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Post& post : posts_) {
      out.push_back(post.name);
    }
    return out;
  }
  // The names of the posts among `wanted`, in the order they were posted.
  std::vector<std::string> namesAmong(const std::vector<std::string>& wanted) const {
    std::vector<std::string> out;
    for (const Post& post : posts_) {
      if (std::find(wanted.begin(), wanted.end(), post.name) != wanted.end()) {
        out.push_back(post.name);
      }
    }
    return out;
  }
  // The payload of the first post of `name` (nil when there was none).
  platform::Value payloadOf(std::string_view name) const {
    for (const Post& post : posts_) {
      if (post.name == name) {
        return post.payload;
      }
    }
    return {};
  }
  bool saw(std::string_view name) const {
    for (const Post& post : posts_) {
      if (post.name == name) {
        return true;
      }
    }
    return false;
  }
  // Only the records are dropped; the observers stay registered, so later posts are still
  // recorded.
  void clear() { posts_.clear(); }

 private:
  // Exists only to serve as the owner token given to addObserver.
  std::shared_ptr<int> owner_;
  std::vector<Post> posts_;
};

// Collects log lines (from any thread) for the length of a test.
class LogLines {
 public:
  // Lines are appended under mutex_ because the sink may be called from any thread.
  LogLines() {
    platform::Log::setSink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  // Leaves an empty sink, so no callback into a destroyed object remains installed.
  ~LogLines() { platform::Log::setSink({}); }

  // Returns a copy, so callers can iterate without holding the lock.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Counts lines that contain the fragment. A line with two occurrences counts once.
  std::size_t count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const std::string& line : lines_) {
      n += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A fresh kit (resetKit) over a temporary data folder and a host bundle with an app version, with
// fake analytics, conversion, attribution and Google services, a manual clock and an empty bus.
class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so `pattern` then holds the path of the
    // created folder.
    std::string pattern = (fs::temp_directory_path() / "orvek-kit-client-XXXXXX").string();
    // On failure ASSERT_NE returns from SetUp and root_ stays empty.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "bundle");
    platform::Environment::setDataDirectory(root_ / "data");
    // Written before the bundle directory is set. writeInfoPlist also clears the Bundle cache.
    writeInfoPlist(platform::Dictionary{{"CFBundleIdentifier", "com.example.demo"},
                                        {"CFBundleName", "Demo Game"},
                                        {"CFBundleVersion", kAppVersion}});
    platform::Environment::setMainBundleDirectory(root_ / "bundle");
    // Runs after both directories are set, so the fresh kit starts over the temporary folders.
    resetKit();
    platform::Device::current().setAdvertisingIdentifier(kAdsId);

    using namespace platform::services;
    analytics_ = std::make_shared<FakeAnalytics>();
    conversions_ = std::make_shared<FakeAdConversionReporter>();
    attribution_ = std::make_shared<FakeAttributionTracker>();
    // Gives the attribution tracker the known install id before it is installed.
    attribution_->setInstallID(kInstallId);
    google_ = std::make_shared<FakeGoogleSignInClient>();
    Services::setAnalytics(analytics_);
    Services::setAdConversionReporter(conversions_);
    Services::setAttributionTracker(attribution_);
    Services::setGoogleSignInClient(google_);
    // A kit assertion throws std::runtime_error, which fails the test rather than ending the run.
    platform::Assertion::setHandler(
        [](const std::string& message) { throw std::runtime_error(message); });

    // Created last, so posts made during set-up are not recorded.
    bus_ = std::make_unique<BusRecorder>();
  }

  void TearDown() override {
    // The recorder goes first, before the kit and its bus are reset.
    bus_.reset();
    resetKit();
    platform::Assertion::setHandler({});
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code error;
    fs::remove_all(root_, error);
  }

  // The single instances, the bus and the run loop only: what a test that restarts part of the
  // kit drops. Set-up and tear-down reset everything (resetKit).
  static void resetSingletons() {
    SingleInstanceRegistry::resetAll();
    platform::NotificationCenter::defaultCenter().reset();
    platform::RunLoop::main().reset();
  }

  // Tests may call this mid-test to change the bundle info. resetCache makes the next Bundle read
  // see the new file.
  void writeInfoPlist(const platform::Dictionary& info) {
    ASSERT_TRUE(platform::PropertyList::writeXML(info, root_ / "bundle" / "Info.plist"));
    platform::Bundle::resetCache();
  }

  // What a restart of the game would find on disk.
  static void restartStorage() {
    // Reloads both stores from disk, dropping anything held only in memory.
    platform::UserDefaults::standard().reload();
    platform::SecureStore::shared().reload();
  }

  BusRecorder& bus() { return *bus_; }

  fs::path root_;
  std::shared_ptr<platform::services::FakeAnalytics> analytics_;
  std::shared_ptr<platform::services::FakeAdConversionReporter> conversions_;
  std::shared_ptr<platform::services::FakeAttributionTracker> attribution_;
  std::shared_ptr<platform::services::FakeGoogleSignInClient> google_;
  std::unique_ptr<BusRecorder> bus_;
};

}  // namespace orvek::testing
