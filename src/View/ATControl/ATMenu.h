#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

namespace orvek {

// The bar of small image buttons beside the launcher button. It lays its buttons out (slot 0 is
// left for the launcher button) but keeps them hidden: the bar has no expansion, so on screen it
// shows nothing. The overlay still builds it and removes buttons the server switched off.
// Main thread only.
class ATMenu : public platform::ui::Control {
 public:
  // The phone or pad values of the layout.
  struct Metrics {
    double barHeight;
    double buttonWidth;
    double buttonHeight;
    double gap;
    double margin;
    double buttonTop;
  };
  static Metrics metrics();

  // An empty bar with its (stretchable, zero-width) background.
  static std::shared_ptr<ATMenu> create();
  ATMenu();
  std::string className() const override { return "ATMenu"; }

  // A hidden button with the kit's images `normal` and `selected` (pressed), firing `action` on
  // touch-up-inside.
  std::shared_ptr<platform::ui::Button> addButtonWithNormal(const std::string& normal,
                                                            const std::string& selected,
                                                            Action action, int tag);
  // The same with images downloaded from two URLs, off the main thread; a failed download leaves
  // the button without that image.
  std::shared_ptr<platform::ui::Button> addButtonWithURLNormal(const std::string& normalURL,
                                                               const std::string& selectedURL,
                                                               Action action, int tag);
  // Width = w(n+1) + n*gap + 2*margin; button i (from 1) at x = i(w+gap) + margin.
  void recalculateSize();
  // Removes the first button with this tag; the caller recalculates the size.
  void hideButtonWithTag(int tag);
  std::optional<std::size_t> getButtonIndex(
      const std::shared_ptr<platform::ui::Button>& button) const;

  const std::vector<std::shared_ptr<platform::ui::Button>>& arrButtons() const { return buttons_; }
  float menuWidth() const { return menuWidth_; }
  const std::shared_ptr<platform::ui::ImageView>& imgMenuBackground() const { return background_; }

 private:
  std::shared_ptr<platform::ui::Button> addButton(Action action, int tag);

  std::shared_ptr<platform::ui::ImageView> background_;
  std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
  float menuWidth_ = 0;
};

}  // namespace orvek
