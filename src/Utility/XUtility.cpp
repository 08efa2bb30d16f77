/*
 * Shared helper reached through getInstance, which hands out the one SingleInstance object; the
 * storyboard and nib caches live on it. Device and app facts are forwarded to DeviceIdentity,
 * Device and the main bundle's info dictionary. Toasts are never drawn here: they go out on the
 * notification bus. Screens and nibs come from the kit's bundle, and
 * KitClassRegistry::registerClasses runs before each load. The styling helpers edit view layers in
 * place, and the underline helpers share underlineFrame so that fitUnderLine can reapply the same
 * geometry after a resize.
 */
#include "Utility/XUtility.h"

#include <algorithm>
#include <cctype>

#include "Orvek.h"
#include "Utility/DeviceIdentity.h"
#include "Utility/EventNames.h"
#include "Utility/ImageHelper.h"
#include "Utility/SingleInstance.h"
#include "Utility/StringHelper.h"
#include "View/KitClassRegistry.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace orvek {

namespace {

// A key that is missing, or whose value is not a string, gives nullopt, because string() yields no
// pointer then.
std::optional<std::string> mainBundleString(std::string_view key) {
  const std::string* text = platform::Bundle::main()->infoDictionary()[key].string();
  if (!text) {
    return std::nullopt;
  }
  return *text;
}

// Every toast request is this one event, with the text under "msg"; a listener elsewhere shows it.
void postToast(const std::string& text) {
  platform::NotificationCenter::defaultCenter().post(Event_ShowToast,
                                                     platform::Dictionary{{"msg", text}});
}

// The cast to unsigned char keeps isspace defined for bytes above 127 where char is signed.
bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads as many leading hex digits as the pair has ("1G" reads 1), like the colour strings the
// kit was always given.
unsigned hexPairValue(std::string_view pair) {
  // More examples: "A0" reads 10*16+0 = 160, while "G1" stops at its first character and reads 0.
  unsigned value = 0;
  for (const char c : pair) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      break;
    }
    // Letters go through toupper, so 'a' and 'A' both count as 10.
    value = value * 16 +
            static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                      ? c - '0'
                                      : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
  }
  return value;
}

}  // namespace

std::shared_ptr<XUtility> XUtility::getInstance() {
  return SingleInstance<XUtility>::get();
}

std::string XUtility::getMacAddress() const {
  return DeviceIdentity::getMacAddress();
}

std::string XUtility::getDeviceID() const {
  // An install with no stored identifier gives "", not an empty optional.
  return DeviceIdentity::uniqueGlobalDeviceIdentifier().value_or("");
}

std::string XUtility::getOSName() const {
  return "IOS";
}

std::string XUtility::getOSVersion() const {
  return platform::Device::current().systemVersion();
}

std::optional<std::string> XUtility::getAppName() const {
  // CFBundleName wins whenever it is a string; the display name is read only as the fallback.
  if (auto name = mainBundleString("CFBundleName")) {
    return name;
  }
  return mainBundleString("CFBundleDisplayName");
}

std::optional<std::string> XUtility::getAppVersion() const {
  return mainBundleString("CFBundleVersion");
}

platform::ui::Color XUtility::colorWithHexString(std::string_view text) const {
  // Trims by finding the first non-blank character from the front and the last from the back
  // (base() turns the reverse iterator into the end of the kept range). For all-blank text the two
  // cross, and the guard below yields an empty string.
  const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  std::string hex(first, first < last ? last : first);
  std::transform(hex.begin(), hex.end(), hex.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The length is checked before the prefix is stripped. "0X1234" passes here with 6 characters,
  // drops to 4, and turns gray below. "#FFFFFF" has no prefix and 7 characters, so it also gives
  // gray.
  if (hex.size() < 6) {
    return platform::ui::Color::gray();
  }
  if (hex.starts_with("0X")) {
    hex.erase(0, 2);
  }
  if (hex.size() != 6) {
    return platform::ui::Color::gray();
  }
  const std::string_view digits(hex);
  // Each channel is its pair's value over 255, computed in float and then widened; "80" gives
  // 128/255 ≈ 0.502. Alpha is always 1.
  const auto component = [&](std::size_t at) {
    return static_cast<double>(static_cast<float>(hexPairValue(digits.substr(at, 2))) / 255.0f);
  };
  return platform::ui::Color::rgba(component(0), component(2), component(4), 1.0);
}

void XUtility::showAlertBoxInView(const std::shared_ptr<platform::ui::View>& /*view*/,
                                  const std::optional<std::string>& andMessage) const {
  if (andMessage) {
    postToast(*andMessage);
  }
}

void XUtility::showBoxInfo(const std::optional<std::string>& text) {
  if (text && !text->empty()) {
    postToast(*text);
  }
}

// Forwards to StringHelper, so both classes apply one rule for absent values.
std::string XUtility::setDefaultIfNull(const platform::Value& text) {
  return StringHelper::setDefaultIfNull(text);
}

bool XUtility::checkNULLString(const platform::Value& text) {
  return StringHelper::checkNULLString(text);
}

// --- Screens, images and styling ---------------------------------------------------------------

std::shared_ptr<platform::Bundle> XUtility::frameworkBundle() const {
  return platform::Bundle::withIdentifier(kBundleIdentifier);
}

std::shared_ptr<platform::ui::ViewController> XUtility::getViewController(
    std::string_view identifier) const {
  // The storyboard is loaded once, on the first call, after class registration. Later calls reuse
  // storyboard_. A failed load leaves it null, so the next call tries again.
  if (!storyboard_) {
    KitClassRegistry::registerClasses();
    auto bundle = frameworkBundle();
    if (!bundle) {
      platform::Log::write(std::string("XUtility: no bundle ") + kBundleIdentifier);
      return nullptr;
    }
    storyboard_ = platform::ui::Storyboard::named(kStoryboardName, bundle).value();
    if (!storyboard_) {
      return nullptr;
    }
  }
  // Each call instantiates a new controller from the cached storyboard.
  return storyboard_->instantiateViewController(identifier).value();
}

std::shared_ptr<const platform::ui::Nib> XUtility::getNib(std::string_view name) const {
  // std::less<> lets the map be searched with a string_view directly. A hit returns without
  // touching the bundle or re-registering classes.
  if (const auto kept = nibs_.find(name); kept != nibs_.end()) {
    return kept->second;
  }
  KitClassRegistry::registerClasses();
  auto bundle = frameworkBundle();
  if (!bundle) {
    platform::Log::write(std::string("XUtility: no bundle ") + kBundleIdentifier);
    return nullptr;
  }
  std::shared_ptr<const platform::ui::Nib> nib = platform::ui::Nib::named(name, bundle).value();
  // Only successful loads are cached, so a failed name is retried on its next request.
  if (nib) {
    nibs_.emplace(std::string(name), nib);
  }
  return nib;
}

std::shared_ptr<platform::ui::Image> XUtility::getImage(std::string_view name) const {
  return ImageHelper::getImageNamed(name);
}

void XUtility::destroyDefaultUITextField(const std::shared_ptr<platform::ui::View>& field) const {
  if (!field) {
    return;
  }
  // The layer is taken by reference, so these assignments change the field's own layer.
  auto& layer = field->layer();
  layer.borderWidth = 0;
  layer.cornerRadius = 0;
  layer.borderColor = platform::ui::Color::clear();
  field->setBackgroundColor(platform::ui::Color::clear());
}

void XUtility::closeAlertView(
    const std::shared_ptr<platform::ui::ViewController>& controller) const {
  if (controller) {
    controller->dismissViewController(true);
  }
}

std::shared_ptr<platform::ui::ViewController> XUtility::visibleViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) const {
  if (!controller) {
    return nullptr;
  }
  // Follows the chain of presentations. Inside a navigation controller it takes the top of the
  // stack, inside a tab bar the selected tab. An empty stack or no selection falls back to the
  // container itself, and the recursion continues from whichever controller was chosen.
  auto presented = controller->presentedViewController();
  if (!presented) {
    return controller;
  }
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented)) {
    const auto& stack = navigation->viewControllers();
    return visibleViewController(stack.empty() ? presented : stack.back());
  }
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(presented)) {
    auto selected = tabs->selectedViewController();
    return visibleViewController(selected ? selected : presented);
  }
  return visibleViewController(presented);
}

std::shared_ptr<platform::ui::Image> XUtility::captureImage() {
  const platform::ui::Screen& screen = platform::ui::Screen::main();
  // The window comes from the Orvek facade, so the capture shows only that window, not other
  // windows.
  const auto window = Orvek::getInstance()->atWindow();
  if (!window) {
    // No window to draw: a picture of the screen's size that holds no pixels.
    platform::ui::Image::Source source;
    source.name = "capture";
    source.size = screen.bounds().size;
    source.scale = screen.scale();
    return std::make_shared<platform::ui::Image>(std::move(source));
  }
  auto pixels = std::make_shared<const platform::ui::Bitmap>(
      platform::render::Renderer::render(*window, screen.scale()));
  // The window's class name is appended, giving names such as "capture:Window".
  return platform::ui::Image::withBitmap("capture:" + window->className(), std::move(pixels),
                                         screen.scale());
}

void XUtility::setConstraintWidth(
    const std::shared_ptr<platform::ui::LayoutConstraint>& width,
    const std::shared_ptr<platform::ui::LayoutConstraint>& andHeight) {
  // Portrait gives width 300 and height 504, landscape swaps them. A null constraint is skipped,
  // and the other is still set.
  const bool portrait = Orvek::getInstance()->isPotrait();
  if (width) {
    width->setConstant(portrait ? 300 : 504);
  }
  if (andHeight) {
    andHeight->setConstant(portrait ? 504 : 300);
  }
}

void XUtility::setUIForView(const std::shared_ptr<platform::ui::View>& view) {
  if (!view) {
    return;
  }
  auto& layer = view->layer();
  layer.cornerRadius = 20;
  layer.masksToBounds = true;
  view->setClipsToBounds(true);
  layer.shadowRadius = 20;
  layer.shadowColor = platform::ui::Color::whiteColor();
  layer.shadowOffset = {10, 10};
  // The shadow path is the bounds at call time; a later resize leaves it at the old rectangle.
  layer.shadowPath = view->bounds();
  layer.shadowOpacity = 0.8;
}

namespace {

// A bordered sublayer as tall as the view, placed so that only its top border shows, one point
// above the bottom edge, once the view clips to its bounds.
platform::ui::Rect underlineFrame(const platform::ui::View& view) {
  // Example: a 200 x 40 view gives Rect(0, 39, 200, 40). The filled layer starts one point above
  // the bottom, and clipping leaves only that 1-point strip visible.
  const platform::ui::Size size = view.bounds().size;
  return platform::ui::Rect(0, size.height - 1, size.width, size.height);
}

void addUnderline(const std::shared_ptr<platform::ui::View>& view) {
  if (!view) {
    return;
  }
  // Appended last, so right after this call its index is sublayers.size() - 1, the index
  // fitUnderLine expects.
  platform::ui::Layer::Sublayer line;
  line.frame = underlineFrame(*view);
  line.backgroundColor = platform::ui::Color::lightGray();
  view->layer().sublayers.push_back(line);
  // Clipping is what hides the part of the line layer that extends below the view.
  view->layer().masksToBounds = true;
  view->setClipsToBounds(true);
}

}  // namespace

void XUtility::setUnderLineForUILabel(const std::shared_ptr<platform::ui::View>& label) {
  addUnderline(label);
}

void XUtility::setUnderLineForUITextField(const std::shared_ptr<platform::ui::View>& field) {
  addUnderline(field);
}

bool XUtility::fitUnderLine(const std::shared_ptr<platform::ui::View>& view, std::size_t layer) {
  // A null view or an index past the end changes nothing and reports false.
  if (!view || layer >= view->layer().sublayers.size()) {
    return false;
  }
  view->layer().sublayers[layer].frame = underlineFrame(*view);
  return true;
}

}  // namespace orvek
