#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"

namespace platform {
class Bundle;
}

namespace platform::ui {
class Image;
class LayoutConstraint;
class Nib;
class Storyboard;
class View;
class ViewController;
}  // namespace platform::ui

namespace orvek {

// The kit's shared helper: device and app facts, hex colours, toast requests and text defaults.
// One instance, made on first use. Main thread only.
class XUtility {
 public:
  static std::shared_ptr<XUtility> getInstance();

  // --- Device and app facts ---------------------------------------------------------------

  // The advertising identifier. The account server knows the device by it: it goes out as
  // "deviceId" in the device information and as "ads_id".
  std::string getMacAddress() const;
  // The identifier this install keeps in the secure store ("" when there is none).
  std::string getDeviceID() const;
  // Always "IOS": the account server only knows that name for this kit's platform.
  std::string getOSName() const;
  std::string getOSVersion() const;
  // The host's "CFBundleName", else its "CFBundleDisplayName"; nothing when both are missing.
  std::optional<std::string> getAppName() const;
  // The host's "CFBundleVersion" (the build version); nothing when it is missing.
  std::optional<std::string> getAppVersion() const;

  // --- Colours ------------------------------------------------------------------------------

  // Six hex digits, trimmed, in either case, with an optional "0X"/"0x" prefix; anything else
  // (a leading "#" too) gives mid grey.
  platform::ui::Color colorWithHexString(std::string_view text) const;

  // --- Toasts -------------------------------------------------------------------------------

  // Asks the launcher for a toast of any present text, the empty one included. The view is not
  // used: the launcher shows toasts over the top-most screen.
  void showAlertBoxInView(const std::shared_ptr<platform::ui::View>& view,
                          const std::optional<std::string>& andMessage) const;
  // Asks for a toast only when there is something to read.
  static void showBoxInfo(const std::optional<std::string>& text);

  // --- Text defaults ------------------------------------------------------------------------

  // "" for a missing, null or empty value, the text otherwise: what goes to the server when a
  // form field was left out.
  static std::string setDefaultIfNull(const platform::Value& text);
  static bool checkNULLString(const platform::Value& text);

  // --- Screens, images and styling -----------------------------------------------------------
  static constexpr const char* kBundleIdentifier = "com.kestova.orvek";
  static constexpr const char* kStoryboardName = "Screen";

  // The kit's resource bundle, found by its identifier; nullptr when it is not installed.
  std::shared_ptr<platform::Bundle> frameworkBundle() const;
  // A fresh controller of that storyboard identifier on every call; nullptr (and a logged load
  // error naming it) for an identifier the bundle's storyboard lacks.
  std::shared_ptr<platform::ui::ViewController> getViewController(
      std::string_view identifier) const;
  // The kit's nib of that name, read from the resource bundle on first use and kept; nullptr
  // (and a logged reason) when the bundle or the nib cannot be loaded.
  std::shared_ptr<const platform::ui::Nib> getNib(std::string_view name) const;
  // The kit's image of that name; nullptr when the bundle has none.
  std::shared_ptr<platform::ui::Image> getImage(std::string_view name) const;
  // Screens are read from the storyboard when they open; nothing to warm up.
  void preloadViewController() const {}
  // Strips a field's own look (border, corners, background) so that the screen's card shows.
  void destroyDefaultUITextField(const std::shared_ptr<platform::ui::View>& field) const;
  void closeAlertView(const std::shared_ptr<platform::ui::ViewController>& controller) const;
  // The top-most screen shown from `controller`, through presentations, navigation stacks and
  // tab bars.
  std::shared_ptr<platform::ui::ViewController> visibleViewController(
      const std::shared_ptr<platform::ui::ViewController>& controller) const;

  // A picture of the game's window (the facade's atWindow) drawn at the main screen's scale: its
  // pixels and the name "capture:Window". Without a window, a blank picture named "capture".
  static std::shared_ptr<platform::ui::Image> captureImage();
  // The kit's card: 300 x 504 in a portrait game, 504 x 300 otherwise.
  static void setConstraintWidth(const std::shared_ptr<platform::ui::LayoutConstraint>& width,
                                 const std::shared_ptr<platform::ui::LayoutConstraint>& andHeight);
  // The rounded, shadowed panel look of the kit's cards.
  static void setUIForView(const std::shared_ptr<platform::ui::View>& view);
  // The fonts come with the host game; there is nothing to load.
  static void loadCustomFontName(std::string_view /*name*/) {}
  // A light-grey 1-point line along the bottom edge.
  static void setUnderLineForUILabel(const std::shared_ptr<platform::ui::View>& label);
  static void setUnderLineForUITextField(const std::shared_ptr<platform::ui::View>& field);
  // Fits the underline made earlier, the view's sub-layer at `layer`, to the view's present
  // size. False when the view has no such sub-layer.
  static bool fitUnderLine(const std::shared_ptr<platform::ui::View>& view, std::size_t layer);

 private:
  mutable std::shared_ptr<platform::ui::Storyboard> storyboard_;
  mutable std::map<std::string, std::shared_ptr<const platform::ui::Nib>, std::less<>> nibs_;
};

}  // namespace orvek
