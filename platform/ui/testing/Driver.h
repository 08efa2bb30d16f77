#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

namespace platform::ui {
class DatePicker;
class PickerView;
class SegmentedControl;
class TextField;
class ViewController;
class Window;
}  // namespace platform::ui

namespace platform::ui::testing {

// What became of a person's gesture. `done` says it reached what the test aimed at and the
// target could act on it; otherwise `message` says what happened instead (what took the touch,
// which ancestor is hidden, that the control is disabled ...), for the test's failure output:
//   auto tapped = driver.tap(button);
//   ASSERT_TRUE(tapped) << tapped;
struct Outcome {
  bool done = false;
  // For touches: the view that took the touch, or nullptr when nothing did.
  std::shared_ptr<View> hit;
  std::string message;

  explicit operator bool() const { return done; }
};
std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// Drives a window the way a person drives a phone: taps go through the window's touch dispatch,
// so a view in front of the target, a hidden or busy ancestor or a disabled control stops them
// as it would stop a finger; text is typed into the field that has focus; pickers, date pickers,
// segments and list rows are picked as a person picks them (the delegate hears it), not set from
// code. It also sets the device facts screens read (orientation, idiom, Reduce Transparency,
// time zone, now), moves the run loop's clock and answers what is on screen.
//
// Main thread only. The driver never owns what it drives, except the window it was given.
class Driver {
 public:
  // Drives `window`, or the application's key window at each call when none is given.
  explicit Driver(std::shared_ptr<Window> window = nullptr);

  // A clean platform for a test: the main run loop emptied and on a manual clock at 0, no
  // running animation, no key window, a portrait 375x667 screen, phone idiom, Reduce
  // Transparency off, the system time zone fixed at GMT (so that tests do not depend on the
  // machine's zone), the real wall clock, no first responder, an empty bus, no toast history,
  // the keyboard manager off and the image loader back on the URL session with nothing awaited.
  static void resetPlatform();

  std::shared_ptr<Window> window() const;

  // --- touches ---
  // A finger tapping the centre of `view`. Succeeds when the view (or a view inside it) takes the
  // touch and, for a control, the control is enabled: the control then sends TouchUpInside.
  Outcome tap(const std::shared_ptr<View>& view);
  // A finger tapping a window point; `done` when anything took the touch.
  Outcome tapAt(Point windowPoint);
  // Fires the tap recognisers of `view` itself (the first that recognises), as a tap on an empty
  // part of it would, when the view and all its ancestors take touches.
  Outcome tapGesture(const std::shared_ptr<View>& view);
  // One phase of one finger at a window point; returns the view that took it, or nullptr.
  std::shared_ptr<View> touch(TouchPhase phase, Point windowPoint);
  // Down at `from`, `steps` moves in even steps ending at `to`, up at `to`.
  Outcome drag(Point from, Point to, int steps = 4);

  // --- text ---
  // Taps into a text field or text view: it becomes the first responder (the field editing
  // before it ends first).
  Outcome focus(const std::shared_ptr<View>& field);
  // Focuses the field when it is not editing, then types `text` at its end as a person would
  // (the delegate may refuse).
  Outcome type(const std::shared_ptr<View>& field, const std::string& text);
  // The return key on the field that is editing: asks textFieldShouldReturn only.
  Outcome pressReturn(const std::shared_ptr<TextField>& field);
  // Ends the editing inside `view`'s subtree; true when a field was editing there.
  bool endEditing(const std::shared_ptr<View>& view);

  // --- pickers, segments ---
  // A person settling the wheel on `row`: the delegate hears didSelectRow. The picker must be on
  // screen, in the window or as the input view of the field that is editing.
  Outcome spinPicker(const std::shared_ptr<PickerView>& picker, int row, int component = 0);
  // A person spinning to `date`: clamped to the picker's bounds, then ValueChanged.
  Outcome pickDate(const std::shared_ptr<DatePicker>& picker, Date date);
  // A person tapping segment `index`: ValueChanged when the selection changed.
  Outcome selectSegment(const std::shared_ptr<SegmentedControl>& control, int index);

  // --- lists ---
  // A person's tap on a row or item: it becomes selected and the delegate hears didSelect.
  Outcome select(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
  Outcome select(const std::shared_ptr<CollectionView>& collection, const IndexPath& indexPath);
  // Scrolls the row or item into view, lays the list out and returns the cell showing it
  // (nullptr outside the list's counts, or when the cell is not of class T).
  template <class T = TableViewCell>
  std::shared_ptr<T> cellAt(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    return std::dynamic_pointer_cast<T>(realiseCell(table, indexPath));
  }
  template <class T = CollectionViewCell>
  std::shared_ptr<T> cellAt(const std::shared_ptr<CollectionView>& collection,
                            const IndexPath& indexPath) {
    return std::dynamic_pointer_cast<T>(realiseCell(collection, indexPath));
  }

  // --- the device ---
  // Status-bar orientation, screen and window bounds, willAnimateRotation on the controllers on
  // screen, then the device orientation notification.
  void rotate(InterfaceOrientation orientation);
  void setIdiom(UserInterfaceIdiom idiom);
  void setReduceTransparency(bool enabled);
  void setTimeZone(const TimeZone& zone);
  // Pins "now" (date pickers' maximum dates, expiry checks); std::nullopt restores the wall clock.
  void setNow(std::optional<Date> now);

  // --- what is on screen ---
  // The window's root controller, then what it presents, and so on: root first.
  std::vector<std::shared_ptr<ViewController>> presentedChain() const;
  // The screen a person sees: the last of presentedChain(), through containers (a navigation
  // controller's top, a tab bar's selected tab, the content of a blurred popover shown over a
  // controller) down to a content controller.
  std::shared_ptr<ViewController> topController() const;
  // The last of presentedChain(): where the kit puts its toasts and busy indicator.
  std::shared_ptr<ViewController> topPresented() const;
  // The stack of the navigation controller holding topController(), root first; empty when none.
  std::vector<std::shared_ptr<ViewController>> navigationStack() const;
  // What a person sees in the window, one line per visible view, back to front, with the
  // keyboard of the field editing (the screen dump); for failure messages.
  std::string dump() const;

  // --- toasts and activity indicators (the packs) ---
  // The texts of the toasts showing on `view` now.
  std::vector<std::string> toastsOn(const std::shared_ptr<View>& view) const;
  // The texts of the toasts showing on the top presented controller's view now.
  std::vector<std::string> toastsOnTop() const;
  // Every toast text shown since the last resetPlatform(), oldest first.
  std::vector<std::string> recentToasts() const;
  bool isActivityShownOn(const std::shared_ptr<View>& view) const;

  // The first view under `root` (the window when none is given), depth first, that has this name
  // and is a T; nullptr when there is none.
  template <class T = View>
  std::shared_ptr<T> find(std::string_view name,
                          const std::shared_ptr<View>& root = nullptr) const {
    return std::dynamic_pointer_cast<T>(findView(root, [name](const View& v) {
      if constexpr (std::is_same_v<T, View>) {
        return v.name() == name;
      } else {
        return v.name() == name && dynamic_cast<const T*>(&v) != nullptr;
      }
    }));
  }

  // --- time ---
  // Moves the main run loop's manual clock, firing timers and animation completions on the way.
  void advance(double seconds);
  void runUntilIdle();

  // Why a person could not touch `view` now (hidden, transparent, not interactive, in no window,
  // disabled), naming the view that stops it; nothing when it can be touched. A picker or date
  // picker that is the input view of the field editing counts as on screen.
  static std::optional<std::string> whyUntouchable(const View& view);
  // "Button 'btnLogin'", for messages.
  static std::string label(const View* view);

 private:
  std::shared_ptr<View> findView(const std::shared_ptr<View>& root,
                                 const std::function<bool(const View&)>& matches) const;
  std::shared_ptr<TableViewCell> realiseCell(const std::shared_ptr<TableView>& table,
                                             const IndexPath& indexPath);
  std::shared_ptr<CollectionViewCell> realiseCell(const std::shared_ptr<CollectionView>& collection,
                                                  const IndexPath& indexPath);
  // Taps `target`'s centre through the window; `done` when the touch landed inside `target`.
  Outcome tapThroughWindow(const std::shared_ptr<View>& target, const std::string& what);

  std::shared_ptr<Window> window_;
};

}  // namespace platform::ui::testing
