/*
 * Holds the process-wide main screen and puts its default bounds and scale back.
 */
#include "platform/ui/Screen.h"

namespace platform::ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::reset() {
  bounds_ = Rect{0, 0, kDefaultWidth, kDefaultHeight};
  scale_ = kDefaultScale;
}

}  // namespace platform::ui
