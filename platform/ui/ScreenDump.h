#pragma once

#include <string>

namespace platform::ui {

class View;

// What a person would see, as text: for test failure messages and the demo.
//
// One line per visible view, depth first, back to front (the order subviews were added), each
// indented two spaces per level below the dumped view and made of the view's describe() (class,
// outlet name, frame, texts, titles, placeholders, image names, state). A controller's root view
// ends with the controller's class in brackets ("[VCLogin]"). Hidden subtrees, and those whose
// alpha is below 0.01, are left out, as a finger and an eye pass through them. A field that is
// editing shows the view it uses as its keyboard (a picker) on a "keyboard:" line below it.
class ScreenDump {
 public:
  // Empty when `view` itself is hidden or transparent.
  static std::string of(const View& view);
  // The key window's dump, or "(no key window)\n".
  static std::string ofKeyWindow();
};

}  // namespace platform::ui
