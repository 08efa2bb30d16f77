#pragma once

namespace platform::ui {

// The orientation of the interface, with the numbers the phone platform gives them: screens store
// and compare these numbers, so they must not change.
enum class InterfaceOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeRight = 3,
  LandscapeLeft = 4,
};

inline bool isLandscape(InterfaceOrientation orientation) {
  return orientation == InterfaceOrientation::LandscapeRight ||
         orientation == InterfaceOrientation::LandscapeLeft;
}

// Unknown is neither portrait nor landscape, as on the phone platform.
inline bool isPortrait(InterfaceOrientation orientation) {
  return orientation == InterfaceOrientation::Portrait ||
         orientation == InterfaceOrientation::PortraitUpsideDown;
}

}  // namespace platform::ui
