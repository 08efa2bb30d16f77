#pragma once

namespace platform::ui {
class ClassRegistry;
}

namespace orvek {

// Registers the kit's screen and cell classes under the names its storyboard uses, so that the
// loader can make them. A screen whose class is not built yet stands in as its base class (the
// launcher only needs to open and close it); registering the real class later replaces it.
class KitClassRegistry {
 public:
  static void registerClasses(platform::ui::ClassRegistry& registry);
  // Into the shared registry, once per process.
  static void registerClasses();
};

}  // namespace orvek
