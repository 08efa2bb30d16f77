#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::ui {

class GestureRecognizer;
class View;
class ViewController;

// Makes views, cells, controllers and gesture recognisers by class name, for the storyboard and
// nib loader. Registration is explicit: the platform's own classes are registered when the
// shared registry is first used, and the kit (or a game) registers its screens and cells from its
// own set-up code, so no class depends on a static initialiser that a static library may drop.
//
// A later registration under the same name replaces the earlier one (a test may stand in its own
// subclass). Safe to use from any thread; the factories run outside the lock.
class ClassRegistry {
 public:
  using ViewFactory = std::function<std::shared_ptr<View>()>;
  using ControllerFactory = std::function<std::shared_ptr<ViewController>()>;
  using GestureRecognizerFactory = std::function<std::shared_ptr<GestureRecognizer>()>;

  // The process-wide registry, holding every class of the platform UI layer from the start.
  static ClassRegistry& shared();

  // An empty registry; registerPlatformClasses() fills it with the platform's classes.
  ClassRegistry() = default;
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  // Views and cells (a cell is a view).
  void registerView(std::string className, ViewFactory factory);
  template <std::derived_from<View> T>
  void registerView(std::string className) {
    registerView(std::move(className), [] { return std::make_shared<T>(); });
  }

  void registerController(std::string className, ControllerFactory factory);
  template <std::derived_from<ViewController> T>
  void registerController(std::string className) {
    registerController(std::move(className), [] { return std::make_shared<T>(); });
  }

  void registerGestureRecognizer(std::string className, GestureRecognizerFactory factory);
  template <std::derived_from<GestureRecognizer> T>
  void registerGestureRecognizer(std::string className) {
    registerGestureRecognizer(std::move(className), [] { return std::make_shared<T>(); });
  }

  // A new object of the class, or nullptr when no class of that kind has the name.
  std::shared_ptr<View> makeView(std::string_view className) const;
  std::shared_ptr<ViewController> makeController(std::string_view className) const;
  std::shared_ptr<GestureRecognizer> makeGestureRecognizer(std::string_view className) const;

  bool hasView(std::string_view className) const;
  bool hasController(std::string_view className) const;
  bool hasGestureRecognizer(std::string_view className) const;

  // Every view, control, list, cell, controller and recogniser class of platform::ui under its
  // plain name ("Label", "TableViewCell", "NavigationController", "TapGestureRecognizer"...).
  void registerPlatformClasses();

 private:
  template <class Factory>
  using Table = std::map<std::string, Factory, std::less<>>;

  template <class Factory>
  Factory find(const Table<Factory>& table, std::string_view className) const;

  mutable std::mutex mutex_;
  Table<ViewFactory> views_;
  Table<ControllerFactory> controllers_;
  Table<GestureRecognizerFactory> recognizers_;
};

}  // namespace platform::ui
