#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {

class ViewController;
class Window;

// Posted on NotificationCenter::defaultCenter() after each rotation, without payload.
inline constexpr std::string_view DeviceOrientationDidChangeNotification =
    "UIDeviceOrientationDidChangeNotification";
// Keys of the options a host passes along with a URL it was asked to open.
inline constexpr std::string_view OpenURLOptionsSourceApplicationKey =
    "UIApplicationOpenURLOptionsSourceApplicationKey";
inline constexpr std::string_view OpenURLOptionsAnnotationKey =
    "UIApplicationOpenURLOptionsAnnotationKey";

// The process-wide application facts the kit reads: key window, status-bar orientation, the
// Reduce Transparency setting, and the URLs it asked the system to open. Main thread only.
class Application {
 public:
  static constexpr double kRotationDuration = 0.3;

  static Application& shared();

  // The host owns its windows; the application only follows the key one.
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  // Window::makeKeyAndVisible sets it.
  void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

  InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
  void setStatusBarOrientation(InterfaceOrientation orientation) {
    statusBarOrientation_ = orientation;
  }

  bool isReduceTransparencyEnabled() const { return reduceTransparency_; }
  void setReduceTransparencyEnabled(bool enabled) { reduceTransparency_ = enabled; }

  // Nothing is opened here: the URL is recorded and the request reported as handled.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // What a person turning the device causes: sets the status-bar orientation, turns the main
  // screen's bounds (and the key window) to match, calls willAnimateRotationToInterfaceOrientation
  // on every controller on screen (containers before children, presenters before what they
  // present) and posts DeviceOrientationDidChangeNotification.
  void rotate(InterfaceOrientation orientation, double duration = kRotationDuration);

  // The controllers on screen in the key window, in the order rotate() calls them.
  std::vector<std::shared_ptr<ViewController>> visibleViewControllers() const;

  // No key window, portrait, Reduce Transparency off, no URL opened (the screen has its own).
  void reset();

 private:
  Application() = default;

  std::weak_ptr<Window> keyWindow_;
  InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
  bool reduceTransparency_ = false;
  std::vector<std::string> openedURLs_;
};

}  // namespace platform::ui
