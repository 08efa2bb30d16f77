/*
 * Maps class names to factories for views, controllers and gesture recognisers, kept in three
 * tables behind one mutex. Registering stores or replaces a factory. Making an object looks the
 * factory up, copies it out under the lock and calls it after the lock is released. The shared
 * registry fills itself with the platform classes once, on first use.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"

namespace platform::ui {

ClassRegistry& ClassRegistry::shared() {
  static ClassRegistry registry;
  static std::once_flag filled;
  // call_once makes concurrent first callers wait until filling is done, so none sees a partly
  // filled registry.
  std::call_once(filled, [] { registry.registerPlatformClasses(); });
  return registry;
}

void ClassRegistry::registerView(std::string className, ViewFactory factory) {
  std::lock_guard lock(mutex_);
  // Assignment rather than insert: a second registration under a name replaces the first.
  views_[std::move(className)] = std::move(factory);
}

void ClassRegistry::registerController(std::string className, ControllerFactory factory) {
  std::lock_guard lock(mutex_);
  controllers_[std::move(className)] = std::move(factory);
}

void ClassRegistry::registerGestureRecognizer(std::string className,
                                              GestureRecognizerFactory factory) {
  std::lock_guard lock(mutex_);
  recognizers_[std::move(className)] = std::move(factory);
}

template <class Factory>
Factory ClassRegistry::find(const Table<Factory>& table, std::string_view className) const {
  std::lock_guard lock(mutex_);
  // The table's transparent comparator lets a string_view be looked up without building a string.
  const auto found = table.find(className);
  // A copy of the factory is returned, so the caller runs it unlocked, and a factory that uses the
  // registry itself does not deadlock on the non-recursive mutex.
  return found == table.end() ? Factory{} : found->second;
}

std::shared_ptr<View> ClassRegistry::makeView(std::string_view className) const {
  const auto factory = find(views_, className);
  // An unknown name gives an empty function, so the result is nullptr instead of a call to an
  // empty function, which would throw.
  return factory ? factory() : nullptr;
}

std::shared_ptr<ViewController> ClassRegistry::makeController(std::string_view className) const {
  const auto factory = find(controllers_, className);
  return factory ? factory() : nullptr;
}

std::shared_ptr<GestureRecognizer> ClassRegistry::makeGestureRecognizer(
    std::string_view className) const {
  const auto factory = find(recognizers_, className);
  return factory ? factory() : nullptr;
}

bool ClassRegistry::hasView(std::string_view className) const {
  // An empty factory registered under a name counts as absent.
  return static_cast<bool>(find(views_, className));
}

bool ClassRegistry::hasController(std::string_view className) const {
  return static_cast<bool>(find(controllers_, className));
}

bool ClassRegistry::hasGestureRecognizer(std::string_view className) const {
  return static_cast<bool>(find(recognizers_, className));
}

void ClassRegistry::registerPlatformClasses() {
  registerView<View>("View");
  registerView<Control>("Control");
  registerView<Label>("Label");
  registerView<Button>("Button");
  registerView<TextField>("TextField");
  registerView<TextView>("TextView");
  registerView<ImageView>("ImageView");
  registerView<PickerView>("PickerView");
  registerView<DatePicker>("DatePicker");
  registerView<SegmentedControl>("SegmentedControl");
  registerView<Switch>("Switch");
  registerView<ActivityIndicatorView>("ActivityIndicatorView");
  registerView<WebView>("WebView");
  registerView<VisualEffectView>("VisualEffectView");
  registerView<ScrollView>("ScrollView");
  registerView<TableView>("TableView");
  registerView<TableViewCell>("TableViewCell");
  registerView<CollectionView>("CollectionView");
  registerView<CollectionViewCell>("CollectionViewCell");

  registerController<ViewController>("ViewController");
  registerController<NavigationController>("NavigationController");
  registerController<TabBarController>("TabBarController");

  registerGestureRecognizer<TapGestureRecognizer>("TapGestureRecognizer");
}

}  // namespace platform::ui
