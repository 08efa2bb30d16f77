/*
 * Drives the UI for tests through the same paths a person's input takes. Most gesture methods run
 * the same checks in the same order: a null check, then whyUntouchable, then coveredCheck, then
 * the widget's own pick or tap call. Each returns an Outcome whose message names what stopped it.
 * Taps made with tap() go through Window::tap and are then sorted by where the touch landed
 * compared with the target. The screen queries start from the window's root controller, follow
 * presented controllers, then step into navigation, tab and popover containers; resetPlatform puts
 * the shared singletons these rely on back to a known state.
 */
#include "platform/ui/testing/Driver.h"

#include <cstdio>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/ActivityOverlay.h"
#include "platform/packs/ImageLoader.h"
#include "platform/packs/KeyboardManager.h"
#include "platform/packs/Toast.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FakeWebPageFetcher.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace platform::ui::testing {

namespace {

// Below this alpha a view takes no touches, as in the hit test.
constexpr double kInvisibleAlpha = 0.01;

// `hit` is kept on failures too, so a test can inspect the view that took the touch instead of the
// target.
Outcome failed(std::string message, std::shared_ptr<View> hit = nullptr) {
  return Outcome{false, std::move(hit), std::move(message)};
}

Outcome succeeded(std::shared_ptr<View> hit = nullptr, std::string message = {}) {
  return Outcome{true, std::move(hit), std::move(message)};
}

// %g prints the short form, so the point (10, 20.5) becomes "(10, 20.5)"; snprintf cuts the text
// to the buffer rather than writing past it.
std::string describePoint(Point p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
  return text;
}

// The centre of `view` in window coordinates.
Point centreInWindow(const View& view) {
  // The centre is taken in the view's own bounds, then converted with a null target; for bounds of
  // 100x40 that is (50, 20) before conversion.
  return view.convertPointTo(view.bounds().center(), nullptr);
}

// The input view of the field that is editing, if any: pickers shown as a keyboard live there,
// outside the window's tree.
std::shared_ptr<View> shownInputView() {
  // Null when nothing is editing or the first responder is not a TextField; a TextView's input
  // view is not looked at here.
  const auto field = std::dynamic_pointer_cast<TextField>(View::firstResponder());
  return field ? field->inputView() : nullptr;
}

bool isInside(const std::shared_ptr<View>& hit, const View& target) {
  // A null hit is never inside; a hit on a subview of the target, such as a label inside a button,
  // counts as inside.
  return hit && (hit.get() == &target || hit->isDescendantOf(target));
}

// What a finger at the centre of `view` would land on, without touching anything; nullptr when
// the view is not in a window (an input view) or nothing takes that point.
std::shared_ptr<View> viewUnderCentre(const View& view) {
  const auto window = view.window();
  if (!window) {
    return nullptr;
  }
  const Point centre = centreInWindow(view);
  // hitTest only asks which view would take the point and sends no touch, unlike Window::tap, so
  // nothing fires here.
  return window->hitTest(window->convertPointFrom(centre, nullptr));
}

// A failure when a finger aimed at `view`'s centre would land on something outside it.
std::optional<Outcome> coveredCheck(const View& view, const std::string& what) {
  // Views with no window (input views) are not checked for covering; whyUntouchable decides
  // whether they are on screen.
  if (!view.window()) {
    return std::nullopt;
  }
  const auto hit = viewUnderCentre(view);
  if (isInside(hit, view)) {
    return std::nullopt;
  }
  const std::string at = " at " + describePoint(centreInWindow(view));
  // Nothing took the point at all, e.g. the centre lies outside every view that accepts touches.
  if (!hit) {
    return failed(what + at + ": nothing takes a touch there", hit);
  }
  return failed(what + at + ": " + Driver::label(hit.get()) + " is in front of it", hit);
}

// The content of the front-most blurred popover shown over `host`'s view, or nullptr. A popover
// is a view in the host's view holding the blur at the back and the content's view above it; its
// content is a child of the host (not presented), so only its view tells it apart from a child
// embedded in part of the screen.
std::shared_ptr<ViewController> popoverContentIn(const ViewController& host) {
  // A host whose view is not loaded cannot be showing a popover.
  const auto hostView = host.viewIfLoaded();
  if (!hostView) {
    return nullptr;
  }
  const auto& children = host.childViewControllers();
  // Children are walked last first, so the most recently added popover counts as the front-most
  // one.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto view = (*it)->viewIfLoaded();
    if (!view || !view->isVisibleOnScreen()) {
      continue;
    }
    const auto holder = view->superview();
    // The expected shape is content view -> holder -> host view. Skipping a holder with no
    // subviews keeps the front() call below from reading an empty list.
    if (!holder || holder->superview() != hostView || holder->subviews().empty()) {
      continue;
    }
    // The blur must be the holder's first subview, i.e. at the back; a child whose holder lacks it
    // is treated as embedded, not a popover.
    if (dynamic_cast<const VisualEffectView*>(holder->subviews().front().get())) {
      return *it;
    }
  }
  return nullptr;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  // Prints "done" or "not done", plus ": message" when there is one, e.g. "not done: tap on Button
  // 'ok' ...".
  out << (outcome.done ? "done" : "not done");
  if (!outcome.message.empty()) {
    out << ": " << outcome.message;
  }
  return out;
}

// A null window is kept as null, so window() looks up the key window again at each call.
Driver::Driver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

void Driver::resetPlatform() {
  // Ends the editing a previous test left behind; forced, so no delegate can keep it going.
  if (const auto responder = View::firstResponder()) {
    // This runs before the resets below, so anything the ended edit schedules or posts is then
    // cleared by the run loop and bus resets.
    responder->endEditing(true);
  }
  RunLoop::main().reset();
  // The clock is set manual at 0 after the reset, so timers only move when a test calls advance().
  RunLoop::main().useManualClock(0);
  ViewAnimation::reset();
  Application::shared().reset();
  Screen::main().reset();
  Device::current().reset();
  // The idiom is set explicitly after the device reset rather than relying on the reset's default.
  Device::current().setUserInterfaceIdiom(UserInterfaceIdiom::Phone);
  TimeZone::setSystem(TimeZone::utc());
  Date::useSystemClock();
  NotificationCenter::defaultCenter().reset();
  Toast::resetForTesting();
  KeyboardManager::shared().resetForTesting();
  ImageLoader::shared().resetForTesting();
  // Pages load no further than "started" unless a test answers them.
  WebView::setPageFetcher(std::make_shared<FakeWebPageFetcher>());
}

std::shared_ptr<Window> Driver::window() const {
  // The given window always wins; otherwise the current key window is used, so the driver follows
  // a change of key window.
  return window_ ? window_ : Application::shared().keyWindow();
}

std::string Driver::label(const View* view) {
  if (!view) {
    return "nothing";
  }
  // A view of class "Button" named "btnLogin" gives "Button 'btnLogin'"; an unnamed view gives
  // just its class name.
  std::string text = view->className();
  if (!view->name().empty()) {
    text += " '" + view->name() + "'";
  }
  return text;
}

std::optional<std::string> Driver::whyUntouchable(const View& view) {
  const View* top = &view;
  // Walks from the view up its superviews and stops at the first that is hidden, near-transparent
  // or not interactive; `top` ends as the root of that chain.
  for (const View* v = &view; v;) {
    const std::string who =
        v == &view ? label(&view) : label(&view) + " is inside " + label(v) + ", which";
    if (v->isHidden()) {
      return who + " is hidden";
    }
    if (v->alpha() < kInvisibleAlpha) {
      char alpha[32];
      std::snprintf(alpha, sizeof alpha, "%g", v->alpha());
      return who + " is transparent (alpha " + alpha + ")";
    }
    if (!v->isUserInteractionEnabled()) {
      return who + " takes no touches (user interaction is off)";
    }
    top = v;
    const auto parent = v->superview();
    v = parent.get();
  }
  const auto input = shownInputView();
  // The chain's root must be a Window or the input view of the field editing; any other root means
  // the view hangs detached.
  const bool onScreen = dynamic_cast<const Window*>(top) || (input && top == input.get());
  if (!onScreen) {
    return label(&view) + " is not on screen (in no window)";
  }
  // Enabled state is checked only on the view itself, and only after it is known to be on screen.
  if (const auto* control = dynamic_cast<const Control*>(&view); control && !control->isEnabled()) {
    return label(&view) + " is disabled";
  }
  return std::nullopt;
}

// --- touches ---

Outcome Driver::tapThroughWindow(const std::shared_ptr<View>& target, const std::string& what) {
  const auto window = target->window();
  if (!window) {
    return failed(what + ": " + label(target.get()) + " is not on screen (in no window)");
  }
  const Point centre = centreInWindow(*target);
  // Read before the tap: the action may close the screen and change what is on it.
  const auto why = whyUntouchable(*target);
  // Window::tap dispatches a real touch, so the target's action may fire during this call.
  const auto hit = window->tap(centre);
  const std::string at = what + " at " + describePoint(centre);
  if (!hit) {
    return failed(at + ": nothing took the touch" + (why ? " (" + *why + ")" : ""));
  }
  // The touch stopped at an ancestor of the target and never reached it.
  if (target->isDescendantOf(*hit)) {
    return failed(at + " went to " + label(hit.get()) +
                      ", around it: its centre is outside a superview's bounds, or it declines "
                      "the point" +
                      (why ? " (" + *why + ")" : ""),
                  hit);
  }
  // Landed elsewhere: a sibling or an unrelated view took it; a known reason from `why` replaces
  // the generic "in front" wording.
  if (!isInside(hit, *target)) {
    return failed(at + " went to " + label(hit.get()) +
                      (why ? " (" + *why + ")" : ", which is in front of it"),
                  hit);
  }
  // The touch reached the target, but something such as a disabled control means its action did
  // not fire, so this still fails.
  if (why) {
    return failed(at + " reached it, but " + *why + ": its action did not fire", hit);
  }
  return succeeded(hit);
}

Outcome Driver::tap(const std::shared_ptr<View>& view) {
  if (!view) {
    return failed("tap on nothing (a null view)");
  }
  return tapThroughWindow(view, "tap on " + label(view.get()));
}

Outcome Driver::tapAt(Point windowPoint) {
  const auto window = this->window();
  if (!window) {
    return failed("tap at " + describePoint(windowPoint) + ": there is no window");
  }
  // No target to compare with: any view taking the point is success.
  const auto hit = window->tap(windowPoint);
  if (!hit) {
    return failed("tap at " + describePoint(windowPoint) + ": nothing took the touch");
  }
  return succeeded(hit);
}

Outcome Driver::tapGesture(const std::shared_ptr<View>& view) {
  if (!view) {
    return failed("tap gesture on nothing (a null view)");
  }
  const std::string what = "tap gesture on " + label(view.get());
  // Checks run before any recogniser is touched, so a hidden or covered view reports why instead
  // of recognising.
  if (auto why = whyUntouchable(*view)) {
    return failed(what + ": " + *why);
  }
  if (auto covered = coveredCheck(*view, what)) {
    return *covered;
  }
  const auto recognizers = view->gestureRecognizers();
  if (recognizers.empty()) {
    return failed(what + ": it has no gesture recogniser");
  }
  const Touch touch{centreInWindow(*view)};
  // The first recogniser that accepts the tap ends the loop; later ones are not offered it.
  for (const auto& recognizer : recognizers) {
    if (recognizer->handleTap(touch)) {
      return succeeded(view);
    }
  }
  // Example: a view with two recognisers that both decline gives "none of its 2 recognisers
  // recognised the tap ...".
  return failed(what + ": none of its " + std::to_string(recognizers.size()) +
                " recognisers recognised the tap (disabled, vetoed, or waiting for more taps)");
}

std::shared_ptr<View> Driver::touch(TouchPhase phase, Point windowPoint) {
  const auto window = this->window();
  return window ? window->sendTouch(phase, windowPoint) : nullptr;
}

Outcome Driver::drag(Point from, Point to, int steps) {
  // Only the Began phase decides success; the views taking the moves and the end are not checked.
  const auto began = touch(TouchPhase::Began, from);
  if (!began) {
    return failed("drag from " + describePoint(from) + ": nothing took the touch");
  }
  // Steps below 1 become 1. From (0,0) to (100,0) in 4 steps moves to x=25, 50, 75, 100, then ends
  // at 100.
  const int moves = steps < 1 ? 1 : steps;
  for (int i = 1; i <= moves; ++i) {
    const double f = static_cast<double>(i) / moves;
    touch(TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  touch(TouchPhase::Ended, to);
  return succeeded(began);
}

// --- text ---

Outcome Driver::focus(const std::shared_ptr<View>& field) {
  if (!field) {
    return failed("focus on nothing (a null view)");
  }
  const std::string what = "focus on " + label(field.get());
  // An already-focused field succeeds at once, skipping the touch checks.
  if (field->isFirstResponder()) {
    return succeeded(field);
  }
  if (auto why = whyUntouchable(*field)) {
    return failed(what + ": " + *why);
  }
  if (auto covered = coveredCheck(*field, what)) {
    return *covered;
  }
  if (!field->canBecomeFirstResponder()) {
    return failed(what + ": it cannot take focus (not a field, or not editable)");
  }
  // canBecomeFirstResponder passing does not guarantee success; becomeFirstResponder can still
  // refuse.
  if (!field->becomeFirstResponder()) {
    return failed(what + ": refused (its delegate, or the field editing before, said no)");
  }
  return succeeded(field);
}

Outcome Driver::type(const std::shared_ptr<View>& field, const std::string& text) {
  // A failed focus is returned unchanged, so its message says why the field could not be reached.
  if (auto focused = focus(field); !focused) {
    return focused;
  }
  // Empty text succeeds once focused, without calling typeText.
  if (text.empty()) {
    return succeeded(field);
  }
  bool changed = false;
  // TextField is tried before TextView; any other view fails after having taken focus.
  if (const auto textField = std::dynamic_pointer_cast<TextField>(field)) {
    changed = textField->typeText(text);
  } else if (const auto textView = std::dynamic_pointer_cast<TextView>(field)) {
    changed = textView->typeText(text);
  } else {
    return failed("type into " + label(field.get()) + ": it is not a text field or text view");
  }
  if (!changed) {
    return failed("type into " + label(field.get()) + ": its delegate refused the edit");
  }
  return succeeded(field);
}

Outcome Driver::pressReturn(const std::shared_ptr<TextField>& field) {
  if (!field) {
    return failed("return key on nothing (a null field)");
  }
  if (!field->isFirstResponder()) {
    return failed("return key on " + label(field.get()) + ": it is not editing");
  }
  // The delegate's answer never fails the call; it is only reported in the message, e.g.
  // "textFieldShouldReturn answered no".
  const bool answer = field->pressReturn();
  return succeeded(field, std::string("textFieldShouldReturn answered ") + (answer ? "yes" : "no"));
}

bool Driver::endEditing(const std::shared_ptr<View>& view) {
  // Editing is ended with force, so a delegate cannot keep it going; a null view gives false.
  return view && view->endEditing(true);
}

// --- pickers, segments ---

Outcome Driver::spinPicker(const std::shared_ptr<PickerView>& picker, int row, int component) {
  if (!picker) {
    return failed("spin of nothing (a null picker)");
  }
  const std::string what = "spin of " + label(picker.get()) + " to row " + std::to_string(row);
  // A picker that is the editing field's input view has no window: whyUntouchable accepts it and
  // coveredCheck skips it.
  if (auto why = whyUntouchable(*picker)) {
    return failed(what + ": " + *why);
  }
  if (auto covered = coveredCheck(*picker, what)) {
    return *covered;
  }
  // When the wheel refuses the row, the message gives the component's row count, e.g. "component 0
  // has 5 rows".
  if (!picker->spinToRow(row, component)) {
    return failed(what + ": component " + std::to_string(component) + " has " +
                  std::to_string(picker->numberOfRowsInComponent(component)) + " rows");
  }
  return succeeded(picker);
}

Outcome Driver::pickDate(const std::shared_ptr<DatePicker>& picker, Date date) {
  if (!picker) {
    return failed("date pick on nothing (a null date picker)");
  }
  const std::string what = "date pick on " + label(picker.get());
  if (auto why = whyUntouchable(*picker)) {
    return failed(what + ": " + *why);
  }
  if (auto covered = coveredCheck(*picker, what)) {
    return *covered;
  }
  // Clamping and ValueChanged are left to the picker; once the checks pass this call cannot fail.
  picker->pickDate(date);
  return succeeded(picker);
}

Outcome Driver::selectSegment(const std::shared_ptr<SegmentedControl>& control, int index) {
  if (!control) {
    return failed("segment pick on nothing (a null control)");
  }
  const std::string what =
      "pick of segment " + std::to_string(index) + " of " + label(control.get());
  if (auto why = whyUntouchable(*control)) {
    return failed(what + ": " + *why);
  }
  if (auto covered = coveredCheck(*control, what)) {
    return *covered;
  }
  // The range is checked after the touch checks: with 3 segments, index 3 fails with "it has 3
  // segments".
  if (index < 0 || index >= control->numberOfSegments()) {
    return failed(what + ": it has " + std::to_string(control->numberOfSegments()) + " segments");
  }
  control->selectSegment(index);
  return succeeded(control);
}

// --- lists ---

Outcome Driver::select(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
  if (!table) {
    return failed("row pick on nothing (a null table)");
  }
  const std::string what = "pick of row " + indexPath.describe() + " in " + label(table.get());
  // Lists get no coveredCheck here, only the untouchable and count checks.
  if (auto why = whyUntouchable(*table)) {
    return failed(what + ": " + *why);
  }
  const int sections = table->numberOfSections();
  // The || short-circuits, so numberOfRows is only asked for a section already known to exist.
  if (indexPath.section < 0 || indexPath.section >= sections || indexPath.row < 0 ||
      indexPath.row >= table->numberOfRows(indexPath.section)) {
    return failed(what + ": outside the table's counts");
  }
  if (!table->allowsSelection()) {
    return failed(what + ": the table allows no selection");
  }
  table->tapRow(indexPath);
  return succeeded(table);
}

Outcome Driver::select(const std::shared_ptr<CollectionView>& collection,
                       const IndexPath& indexPath) {
  if (!collection) {
    return failed("item pick on nothing (a null collection)");
  }
  const std::string what =
      "pick of item " + indexPath.describe() + " in " + label(collection.get());
  if (auto why = whyUntouchable(*collection)) {
    return failed(what + ": " + *why);
  }
  const int sections = collection->numberOfSections();
  // Same bounds as for tables: section in [0, sections), row in [0, numberOfItems(section)).
  if (indexPath.section < 0 || indexPath.section >= sections || indexPath.row < 0 ||
      indexPath.row >= collection->numberOfItems(indexPath.section)) {
    return failed(what + ": outside the collection's counts");
  }
  if (!collection->allowsSelection()) {
    return failed(what + ": the collection allows no selection");
  }
  collection->tapItem(indexPath);
  return succeeded(collection);
}

std::shared_ptr<TableViewCell> Driver::realiseCell(const std::shared_ptr<TableView>& table,
                                                   const IndexPath& indexPath) {
  if (!table) {
    return nullptr;
  }
  // Scrolled without animation so the cell exists at once; the layout pass before cellForRow lets
  // it be created and placed.
  table->scrollToRow(indexPath, TableView::ScrollPosition::None, false);
  table->layoutIfNeeded();
  return table->cellForRow(indexPath);
}

std::shared_ptr<CollectionViewCell> Driver::realiseCell(
    const std::shared_ptr<CollectionView>& collection, const IndexPath& indexPath) {
  if (!collection) {
    return nullptr;
  }
  // Same order as for tables: scroll without animation, lay out, then read the cell.
  collection->scrollToItem(indexPath, CollectionView::ScrollPosition::None, false);
  collection->layoutIfNeeded();
  return collection->cellForItem(indexPath);
}

// --- the device ---

void Driver::rotate(InterfaceOrientation orientation) {
  Application::shared().rotate(orientation);
}

void Driver::setIdiom(UserInterfaceIdiom idiom) {
  Device::current().setUserInterfaceIdiom(idiom);
}

void Driver::setReduceTransparency(bool enabled) {
  Application::shared().setReduceTransparencyEnabled(enabled);
}

void Driver::setTimeZone(const TimeZone& zone) {
  TimeZone::setSystem(zone);
}

void Driver::setNow(std::optional<Date> now) {
  // A set date pins "now"; std::nullopt goes back to the system clock.
  if (now) {
    Date::setFixedNow(*now);
  } else {
    Date::useSystemClock();
  }
}

// --- what is on screen ---

std::vector<std::shared_ptr<ViewController>> Driver::presentedChain() const {
  std::vector<std::shared_ptr<ViewController>> chain;
  const auto window = this->window();
  // No window gives an empty chain.
  auto controller = window ? window->rootViewController() : nullptr;
  while (controller) {
    chain.push_back(controller);
    auto next = controller->presentedViewController();
    // A guard against a cycle in a broken presentation model: the dump must still come out.
    if (next == controller || chain.size() > 64) {
      break;
    }
    controller = std::move(next);
  }
  return chain;
}

std::shared_ptr<ViewController> Driver::topController() const {
  const auto chain = presentedChain();
  // The descent starts from the last presented controller, the one drawn on top.
  auto controller = chain.empty() ? nullptr : chain.back();
  while (controller) {
    std::shared_ptr<ViewController> inner;
    if (const auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) {
      inner = navigation->topViewController();
    } else if (const auto tabs = std::dynamic_pointer_cast<TabBarController>(controller)) {
      inner = tabs->selectedViewController();
    } else {
      // Popovers are looked for only when the controller is neither a navigation nor a tab bar
      // controller.
      inner = popoverContentIn(*controller);
    }
    // The loop ends at the first controller that holds no further content controller.
    if (!inner) {
      break;
    }
    controller = std::move(inner);
  }
  return controller;
}

std::shared_ptr<ViewController> Driver::topPresented() const {
  const auto chain = presentedChain();
  return chain.empty() ? nullptr : chain.back();
}

std::vector<std::shared_ptr<ViewController>> Driver::navigationStack() const {
  const auto top = topController();
  // Asks the top controller for its navigation controller, so a screen with none gives an empty
  // stack.
  const auto navigation = top ? top->navigationController() : nullptr;
  if (!navigation) {
    return {};
  }
  return navigation->viewControllers();
}

std::string Driver::dump() const {
  const auto window = this->window();
  // Without a window the dump is the single line "(no window)".
  return window ? ScreenDump::of(*window) : std::string("(no window)\n");
}

std::shared_ptr<View> Driver::findView(const std::shared_ptr<View>& root,
                                       const std::function<bool(const View&)>& matches) const {
  // The root is checked before its children, and children in subviews order, each subtree in full
  // before the next (depth first).
  const std::shared_ptr<View> start = root ? root : std::static_pointer_cast<View>(window());
  if (!start) {
    return nullptr;
  }
  if (matches(*start)) {
    return start;
  }
  for (const auto& child : start->subviews()) {
    if (auto found = findView(child, matches)) {
      return found;
    }
  }
  return nullptr;
}

// --- toasts and activity indicators ---

std::vector<std::string> Driver::toastsOn(const std::shared_ptr<View>& view) const {
  return view ? Toast::textsOn(*view) : std::vector<std::string>{};
}

std::vector<std::string> Driver::toastsOnTop() const {
  const auto top = topPresented();
  // An unloaded view gives a null pointer, which toastsOn turns into an empty list.
  return top ? toastsOn(top->viewIfLoaded()) : std::vector<std::string>{};
}

std::vector<std::string> Driver::recentToasts() const {
  return Toast::recentTexts();
}

bool Driver::isActivityShownOn(const std::shared_ptr<View>& view) const {
  // A null view reports no activity.
  return view && ActivityOverlay::isShowing(*view);
}

// --- time ---

void Driver::advance(double seconds) {
  // The clock moves only because resetPlatform put the main run loop on a manual clock.
  RunLoop::main().advance(seconds);
}

void Driver::runUntilIdle() {
  RunLoop::main().runUntilIdle();
}

}  // namespace platform::ui::testing
