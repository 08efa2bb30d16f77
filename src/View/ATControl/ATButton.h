#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class ImageView;
}

namespace orvek {

// The small floating launcher button. The player drags it anywhere; let go, it glides to the
// nearest screen edge and remembers the place across runs. A tap only announces itself on the bus
// ("evt_ATButtonExpand"): the overlay decides what opens. Main thread only.
class ATButton : public platform::ui::Control {
 public:
  using SnapCompletion = std::function<void(bool moved)>;

  // The user-defaults keys of the remembered place (whole numbers).
  static constexpr const char* kPosXKey = "ATButtonPosX";
  static constexpr const char* kPosYKey = "ATButtonPosY";
  static constexpr double kSnapDuration = 0.25;
  // How far the last movement of a touch may be and still not count as a drag.
  static constexpr double kDragTolerance = 5;
  static constexpr int kDefaultStickySide = 15;

  // A button at the remembered place (else the left edge, half-way down), of the device's size.
  static std::shared_ptr<ATButton> create();
  // 44 x 40.5 on a phone, 65 x 61 on a pad.
  static platform::ui::Size buttonSize();

  ATButton();
  std::string className() const override { return "ATButton"; }

  // 0 turns snapping (and saving) off; any other value turns it on.
  void setButtonStickySide(int side) { stickySide_ = side; }
  int stickySide() const { return stickySide_; }
  bool isOpen() const { return isOpen_; }
  void setIsOpen(bool open) { isOpen_ = open; }
  // Kept for games that set it; dragging is always possible.
  bool isDragEnabled() const { return isDragEnabled_; }
  void setIsDragEnabled(bool enabled) { isDragEnabled_ = enabled; }
  const std::shared_ptr<platform::ui::ImageView>& imgButton() const { return imgButton_; }

  // Glides to the nearest edge over kSnapDuration, then reports YES and saves the place. Reports
  // NO at once when snapping is off or the button is in no view; a button already there does
  // nothing at all.
  void adjustControlPositionWithCompletion(SnapCompletion completion = {});
  // Where the button would snap to from its current frame.
  platform::ui::Point calculateStickyEdgeDestinationPosition() const;
  // Writes the frame's origin, cut to whole numbers, and flushes the defaults.
  void saveButtonPosition() const;

  void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
  void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
  void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
  // The game's input layer took the touch back (focus lost, a system gesture): the drag ends as a
  // release does, gliding to the edge, so the button is never left where the finger was, perhaps
  // beyond the window. It never counts as a tap.
  void touchesCancelled(const std::vector<platform::ui::Touch>& touches) override;
  // Joining the overlay snaps at once.
  void didMoveToSuperview() override;

 private:
  platform::ui::Point locationOf(const std::vector<platform::ui::Touch>& touches) const;
  // The end of a touch on a visible button: opens on a tap, else snaps to the edge.
  void endTouch(bool tap);

  std::shared_ptr<platform::ui::ImageView> imgButton_;
  platform::ui::Point previousPoint_;
  platform::ui::Point firstDrag_;
  bool isDragged_ = false;
  // A tap opens only while this is set; it is set at the end of every touch, so the first touch
  // on a new button (after every login, too) only snaps it.
  bool mayOpen_ = false;
  bool isOpen_ = false;
  int stickySide_ = kDefaultStickySide;
  bool isDragEnabled_ = true;
};

}  // namespace orvek
