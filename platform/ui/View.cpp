#include "platform/ui/View.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// Below this a view counts as invisible: it is not drawn and takes no touch.
constexpr double kInvisibleAlpha = 0.01;

// The one view that takes keyboard input. Weak: a field that goes away stops being it.
std::weak_ptr<View>& firstResponderSlot() {
  static std::weak_ptr<View> slot;
  return slot;
}

const View* rootOf(const View* view) {
  while (auto parent = view->superview()) {
    view = parent.get();
  }
  return view;
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::optional<Rect> rectFrom(const Value& value) {
  const auto* list = value.list();
  if (!list || list->size() != 4) {
    return std::nullopt;
  }
  for (const auto& item : *list) {
    if (!item.isNumber()) {
      return std::nullopt;
    }
  }
  return Rect((*list)[0].doubleValue(), (*list)[1].doubleValue(), (*list)[2].doubleValue(),
              (*list)[3].doubleValue());
}

bool& forcingResignFlag() {
  static bool forcing = false;
  return forcing;
}

}  // namespace

Point Touch::locationInView(const View* view) const {
  return view ? view->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

View::View(Rect frame) : frame_(frame) {}

View::~View() = default;

// --- the tree ---

void View::addSubview(const std::shared_ptr<View>& view) {
  insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  if (!view) {
    return;
  }
  if (view.get() == this || isDescendantOf(*view)) {
    Log::write("View: refused to add a view inside itself (" + view->className() + ")");
    return;
  }
  // A copy: `view` may refer to an element of the old superview's list, erased below.
  const std::shared_ptr<View> child = view;
  const auto oldWindow = child->window();
  const auto oldParent = child->superview();
  if (oldParent) {
    auto& siblings = oldParent->subviews_;
    const auto found = std::find(siblings.begin(), siblings.end(), child);
    if (oldParent.get() == this && index > static_cast<std::size_t>(found - siblings.begin())) {
      --index;  // the list is one shorter in front of the requested place
    }
    const auto next = found + 1 == siblings.end() ? nullptr : *(found + 1);
    child->leaveDrawnArea(*oldParent, next, oldParent.get() == this);
    siblings.erase(found);
    oldParent->setNeedsLayout();
  }
  subviews_.insert(
      subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), child);
  setNeedsLayout();
  if (oldParent.get() == this) {
    child->setNeedsDisplay();  // over or under other siblings now
    return;                    // only the order changed
  }
  child->superview_ = weak_from_this();
  child->setNeedsDisplay();
  if (child->window() != oldWindow) {
    child->notifyWindowChanged();
  }
  child->didMoveToSuperview();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto found = std::find(subviews_.begin(), subviews_.end(), view);
  if (found == subviews_.end()) {
    return;
  }
  if (found + 1 == subviews_.end()) {
    return;  // on top already
  }
  view->leaveDrawnArea(*this, *(found + 1), true);
  std::rotate(found, found + 1, subviews_.end());
  view->setNeedsDisplay();
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) {
    return;
  }
  // The superview may hold the last reference to this view.
  auto self = weak_from_this().lock();
  const auto oldWindow = window();
  // A field that leaves the screen stops editing, whatever its delegate would say.
  endEditing(true);
  auto& siblings = parent->subviews_;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const auto& child) { return child.get() == this; });
  if (found != siblings.end()) {
    leaveDrawnArea(*parent, found + 1 == siblings.end() ? nullptr : *(found + 1));
    siblings.erase(found);
  }
  superview_.reset();
  parent->setNeedsLayout();
  if (oldWindow) {
    notifyWindowChanged();
  }
  didMoveToSuperview();
}

std::shared_ptr<Window> View::window() const {
  for (auto view = std::const_pointer_cast<View>(weak_from_this().lock()); view;
       view = view->superview()) {
    if (view->isWindow()) {
      return std::static_pointer_cast<Window>(view);
    }
  }
  return nullptr;
}

bool View::isDescendantOf(const View& ancestor) const {
  for (auto view = superview(); view; view = view->superview()) {
    if (view.get() == &ancestor) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) {
    return weak_from_this().lock();
  }
  for (const auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) {
      return found;
    }
  }
  return nullptr;
}

void View::leaveDrawnArea(View& parent, const std::shared_ptr<View>& nextSibling, bool stays) {
  // What this view covered must be drawn again without it, in the coordinates it was drawn in,
  // where it lay among its siblings. The areas of views taken away from just below it lay below
  // what it lay below, so they follow it up to its next sibling: a record stays below every
  // sibling it lay below in the last picture, whatever leaves before the next one. Records in
  // one place become one over their union: however often its subviews move while nothing draws
  // it, a parent keeps at most one record below each of them and one above them all.
  Rect area = drawnArea_;
  auto& records = parent.removedAreas_;
  const auto there = [&](const RemovedArea& record) {
    const auto next = record.nextSibling.lock();
    return next.get() == this || next == nextSibling;
  };
  for (const auto& record : records) {
    if (there(record)) {
      area = unite(area, record.area);
    }
  }
  std::erase_if(records, there);
  if (!isEmpty(area)) {
    records.push_back({area, nextSibling});
    parent.subtreeNeedsDisplay_ = true;
    parent.markDisplayPath();
  }
  if (!stays) {
    drawnArea_ = {};
  }
}

void View::notifyWindowChanged() {
  didMoveToWindow();
  const auto children = subviews_;
  for (const auto& child : children) {
    child->notifyWindowChanged();
  }
}

// --- geometry ---

void View::setFrame(const Rect& frame) {
  if (frame.origin != frame_.origin) {
    ViewAnimation::propertyWillChange(*this, "position");
  }
  const Size oldSize = frame_.size;
  if (frame.size != oldSize) {
    ViewAnimation::propertyWillChange(*this, "bounds");
    setNeedsLayout();
  }
  if (frame != frame_) {
    setNeedsDisplay();
  }
  frame_ = frame;
  if (frame.size != oldSize) {
    const auto children = subviews_;
    for (const auto& child : children) {
      child->resizeWithOldSuperviewSize(oldSize);
    }
  }
}

namespace {

// Shares `delta` among the flexible parts of one axis (margin, size, margin) in proportion to
// their current lengths, or evenly when they are all zero; returns the new lengths.
std::array<double, 3> distribute(std::array<double, 3> parts, std::array<bool, 3> flexible,
                                 double delta) {
  double flexibleTotal = 0;
  int flexibleCount = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (flexible[i]) {
      flexibleTotal += parts[i];
      ++flexibleCount;
    }
  }
  if (flexibleCount == 0) {
    return parts;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (flexible[i]) {
      parts[i] += flexibleTotal > 0 ? delta * parts[i] / flexibleTotal : delta / flexibleCount;
    }
  }
  return parts;
}

}  // namespace

void View::resizeWithOldSuperviewSize(Size oldSuperviewSize) {
  auto parent = superview();
  if (!parent || autoresizingMask_ == AutoresizingNone) {
    return;
  }
  const Size newSize = parent->frame().size;
  const unsigned m = autoresizingMask_;
  const auto horizontal = distribute(
      {frame_.minX(), frame_.width(), oldSuperviewSize.width - frame_.maxX()},
      {(m & FlexibleLeftMargin) != 0, (m & FlexibleWidth) != 0, (m & FlexibleRightMargin) != 0},
      newSize.width - oldSuperviewSize.width);
  const auto vertical = distribute(
      {frame_.minY(), frame_.height(), oldSuperviewSize.height - frame_.maxY()},
      {(m & FlexibleTopMargin) != 0, (m & FlexibleHeight) != 0, (m & FlexibleBottomMargin) != 0},
      newSize.height - oldSuperviewSize.height);
  setFrame(Rect(horizontal[0], vertical[0], horizontal[1], vertical[1]));
}

Rect View::bounds() const {
  return Rect(boundsOrigin_, frame_.size);
}

void View::setBounds(const Rect& bounds) {
  if (bounds.origin != boundsOrigin_) {
    ViewAnimation::propertyWillChange(*this, "bounds");
    boundsOrigin_ = bounds.origin;
    setNeedsLayout();
    setNeedsDisplay();
  }
  if (bounds.size != frame_.size) {
    // The size changes around the centre, as on the phone.
    const Point c = center();
    setFrame(Rect(Point{c.x - bounds.width() / 2, c.y - bounds.height() / 2}, bounds.size));
  }
}

void View::setCenter(Point center) {
  setFrame(Rect(Point{center.x - frame_.width() / 2, center.y - frame_.height() / 2}, frame_.size));
}

Point View::convertPointTo(Point point, const View* other) const {
  // Up to the root's coordinates (the window's for a view on screen)...
  const View* view = this;
  while (auto parent = view->superview()) {
    point = {point.x - view->boundsOrigin_.x + view->frame_.origin.x,
             point.y - view->boundsOrigin_.y + view->frame_.origin.y};
    view = parent.get();
  }
  if (!other) {
    return point;
  }
  // ...then down to the other view's.
  std::vector<const View*> chain;
  for (const View* v = other; v->superview(); v = v->superview().get()) {
    chain.push_back(v);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    point = {point.x - (*it)->frame_.origin.x + (*it)->boundsOrigin_.x,
             point.y - (*it)->frame_.origin.y + (*it)->boundsOrigin_.y};
  }
  return point;
}

Point View::convertPointFrom(Point point, const View* other) const {
  if (other) {
    return other->convertPointTo(point, this);
  }
  // From the coordinates of this view's root.
  const View* root = rootOf(this);
  return root->convertPointTo(point, this);
}

Rect View::convertRectTo(const Rect& rect, const View* other) const {
  return Rect(convertPointTo(rect.origin, other), rect.size);
}

// --- appearance ---

void View::setAlpha(double alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha != alpha_) {
    ViewAnimation::propertyWillChange(*this, "alpha");
    alpha_ = alpha;
    setNeedsDisplayForAlpha();
  }
}

void View::setHidden(bool hidden) {
  if (hidden != hidden_) {
    hidden_ = hidden;
    setNeedsDisplay();
  }
}

void View::setBackgroundColor(std::optional<Color> color) {
  if (color != backgroundColor_) {
    backgroundColor_ = color;
    setNeedsDisplay();
  }
}

void View::setClipsToBounds(bool clips) {
  if (clips != clipsToBounds_) {
    clipsToBounds_ = clips;
    setNeedsDisplay();
  }
}

void View::setNeedsDisplay() {
  drawingNeedsDisplay_ = true;
  subtreeNeedsDisplay_ = true;
  markDisplayPath();
}

void View::setNeedsDisplayForAlpha() {
  alphaNeedsDisplay_ = true;
  subtreeNeedsDisplay_ = true;
  markDisplayPath();
}

void View::markDisplayPath() {
  // Stops at the first ancestor already marked: the ones above it are marked too.
  for (auto view = superview(); view && !view->subtreeNeedsDisplay_; view = view->superview()) {
    view->subtreeNeedsDisplay_ = true;
  }
}

bool View::draw(Painter& /*painter*/, const Rect& /*bounds*/) const {
  // A kind of its own (its own class name) that reaches this has content nobody drew; a
  // subclass that only changes behaviour presents itself as a View and looks like one.
  return className() == "View";
}

bool View::isVisibleOnScreen() const {
  for (const View* view = this; view;) {
    if (view->hidden_ || view->alpha_ < kInvisibleAlpha) {
      return false;
    }
    auto parent = view->superview();
    view = parent.get();
  }
  return true;
}

// --- layout ---

void View::setNeedsLayout() {
  needsLayout_ = true;
  markLayoutPath();
}

void View::markLayoutPath() {
  for (auto view = superview(); view && !view->subtreeNeedsLayout_; view = view->superview()) {
    view->subtreeNeedsLayout_ = true;
  }
}

void View::layoutIfNeeded() {
  auto self = weak_from_this().lock();  // layoutSubviews may remove this view
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // Cleared before the subviews are visited: a layout below that marks a view again marks this
  // path again, and that view is laid out at the next pass.
  subtreeNeedsLayout_ = false;
  const auto children = subviews_;
  for (const auto& child : children) {
    if (child->subtreeNeedsLayout()) {
      child->layoutIfNeeded();
    }
  }
}

void View::layoutTreeIfNeeded(View& view) {
  // Held: a layout may take the last other owner of `view` or of its root away.
  const auto held = view.weak_from_this().lock();
  auto root = held ? held : nullptr;
  for (auto parent = view.superview(); parent; parent = parent->superview()) {
    root = parent;
  }
  if (root) {
    root->layoutIfNeeded();
  } else {
    view.layoutIfNeeded();
  }
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (!constraint) {
    return;
  }
  constraint->owningView_ = weak_from_this();
  constraints_.push_back(constraint);
  setNeedsLayout();
}

// --- touches ---

bool View::pointInside(Point point) const {
  return bounds().contains(point);
}

std::shared_ptr<View> View::hitTest(Point point) {
  if (hidden_ || alpha_ < kInvisibleAlpha || !userInteractionEnabled_ || !pointInside(point)) {
    return nullptr;
  }
  // A phone takes no touch on a screen during its transition, and where it has not risen to yet
  // it shows what lies below.
  if (ViewAnimation::isSlidingIn(*this)) {
    return nullptr;
  }
  // Front-most first; a subview that declines lets the point through to the ones below it.
  const auto children = subviews_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& child = *it;
    const Point inChild{point.x - child->frame_.origin.x + child->boundsOrigin_.x,
                        point.y - child->frame_.origin.y + child->boundsOrigin_.y};
    if (auto hit = child->hitTest(inChild)) {
      return hit;
    }
  }
  return weak_from_this().lock();
}

// A plain view passes touches on to its superview, the next responder.
void View::touchesBegan(const std::vector<Touch>& touches) {
  if (auto parent = superview()) {
    parent->touchesBegan(touches);
  }
}

void View::touchesMoved(const std::vector<Touch>& touches) {
  if (auto parent = superview()) {
    parent->touchesMoved(touches);
  }
}

void View::touchesEnded(const std::vector<Touch>& touches) {
  if (auto parent = superview()) {
    parent->touchesEnded(touches);
  }
}

void View::touchesCancelled(const std::vector<Touch>& touches) {
  if (auto parent = superview()) {
    parent->touchesCancelled(touches);
  }
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) {
    return;
  }
  if (auto previous = recognizer->view(); previous && previous.get() != this) {
    previous->removeGestureRecognizer(recognizer);
  }
  if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) ==
      gestureRecognizers_.end()) {
    gestureRecognizers_.push_back(recognizer);
  }
  recognizer->view_ = weak_from_this();
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
  if (found == gestureRecognizers_.end()) {
    return;
  }
  (*found)->view_.reset();
  gestureRecognizers_.erase(found);
}

bool View::takesTouchesWithAncestors() const {
  for (const View* view = this; view;) {
    if (view->hidden_ || view->alpha_ < kInvisibleAlpha || !view->userInteractionEnabled_) {
      return false;
    }
    auto parent = view->superview();
    view = parent.get();
  }
  return true;
}

// --- text input ---

std::shared_ptr<View> View::firstResponder() {
  return firstResponderSlot().lock();
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) {
    return false;
  }
  auto self = weak_from_this().lock();
  if (!self) {
    return false;
  }
  if (isFirstResponder()) {
    return true;
  }
  // Focus moves: the field that had it ends its editing first, and may refuse to.
  if (auto current = firstResponder(); current && !current->resignFirstResponder()) {
    return false;
  }
  firstResponderSlot() = self;
  return true;
}

bool View::resignFirstResponder() {
  if (isFirstResponder()) {
    firstResponderSlot().reset();
  }
  return true;
}

bool View::isFirstResponder() const {
  auto current = firstResponder();
  return current && current.get() == this;
}

bool View::endEditing(bool force) {
  auto responder = firstResponder();
  if (!responder || (responder.get() != this && !responder->isDescendantOf(*this))) {
    return false;
  }
  forcingResignFlag() = force;
  const bool ended = responder->resignFirstResponder();
  forcingResignFlag() = false;
  return ended;
}

bool View::isForcingResign() {
  return forcingResignFlag();
}

std::optional<Color> View::colorFromValue(const Value& value) {
  const auto* text = value.string();
  return text ? Color::fromString(*text) : std::nullopt;
}

// --- dumps and properties ---

std::string View::describe() const {
  std::string line = className();
  if (!name_.empty()) {
    line += " " + name_;
  }
  line += " (" + number(frame_.minX()) + "," + number(frame_.minY()) + "," +
          number(frame_.width()) + "," + number(frame_.height()) + ")";
  if (hidden_) {
    line += " hidden";
  }
  if (alpha_ < 1) {
    line += " alpha=" + number(alpha_);
  }
  if (!userInteractionEnabled_) {
    line += " noInteraction";
  }
  return line;
}

std::string View::describeTree(bool visibleOnly) const {
  std::ostringstream out;
  std::function<void(const View&, int)> walk = [&](const View& view, int depth) {
    if (visibleOnly && (view.hidden_ || view.alpha_ < kInvisibleAlpha)) {
      return;
    }
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << view.describe() << '\n';
    for (const auto& child : view.subviews_) {
      walk(*child, depth + 1);
    }
  };
  walk(*this, 0);
  return out.str();
}

bool View::setProperty(std::string_view key, const Value& value) {
  if (key == "frame") {
    auto rect = rectFrom(value);
    if (rect) {
      setFrame(*rect);
    }
    return rect.has_value();
  }
  if (key == "backgroundColor" || key == "borderColor" || key == "layerBackgroundColor" ||
      key == "shadowColor") {
    auto color = colorFromValue(value);
    if (!color) {
      return false;
    }
    if (key == "backgroundColor") {
      setBackgroundColor(*color);
    } else if (key == "borderColor") {
      layer_.borderColor = *color;
    } else if (key == "shadowColor") {
      layer_.shadowColor = *color;
    } else {
      layer_.backgroundColor = *color;
    }
    setNeedsDisplay();
    return true;
  }
  if (key == "name") {
    const auto* text = value.string();
    if (text) {
      setName(*text);
    }
    return text != nullptr;
  }
  if (!value.isNumber()) {
    return false;
  }
  if (key == "hidden") {
    setHidden(value.boolValue());
  } else if (key == "alpha") {
    setAlpha(value.doubleValue());
  } else if (key == "tag") {
    setTag(value.intValue());
  } else if (key == "userInteractionEnabled") {
    setUserInteractionEnabled(value.boolValue());
  } else if (key == "autoresizingMask") {
    setAutoresizingMask(static_cast<unsigned>(value.integerValue()));
  } else if (key == "clipsToBounds") {
    setClipsToBounds(value.boolValue());
  } else if (key == "cornerRadius") {
    layer_.cornerRadius = value.doubleValue();
  } else if (key == "masksToBounds") {
    layer_.masksToBounds = value.boolValue();
  } else if (key == "borderWidth") {
    layer_.borderWidth = value.doubleValue();
  } else if (key == "shadowRadius") {
    layer_.shadowRadius = value.doubleValue();
  } else if (key == "shadowOpacity") {
    layer_.shadowOpacity = value.doubleValue();
  } else {
    return false;
  }
  setNeedsDisplay();
  return true;
}

}  // namespace platform::ui
