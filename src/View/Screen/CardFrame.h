#pragma once

namespace platform::ui {
class View;
}

namespace orvek {

// Places a screen's card (the white box of the registration and recovery forms) in its
// superview: as tall as the form where the screen allows, as the screen where it is shorter
// (the card's list then scrolls), centred both ways.
class CardFrame {
 public:
  static void fit(platform::ui::View& card, double formHeight);
};

}  // namespace orvek
