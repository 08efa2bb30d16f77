/*
 * Scrolls by moving the bounds origin. The offset setters take an offset as given, while
 * scrollRectToVisible, drags and paging pass each new offset through clampedContentOffset, which
 * keeps it between the inset-adjusted minimum and maximum. A touch is tracked from begin to end
 * and becomes a drag once it wanders past kTapSlop; otherwise it ends as a tap.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {
namespace {

std::string number(double value) {
  char buffer[32];
  // %g drops trailing zeros, so 100 prints as "100" and 12.5 as "12.5".
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame) {}

std::string ScrollView::describe() const {
  std::string line = View::describe();
  const Point offset = contentOffset();
  if (offset.x != 0 || offset.y != 0) {
    line += " offset=(" + number(offset.x) + "," + number(offset.y) + ")";
  }
  if (!scrollEnabled_) {
    line += " noScroll";
  }
  return line;
}

std::optional<std::vector<double>> ScrollView::numbersFrom(const Value& value, std::size_t count) {
  const auto* list = value.list();
  // The list must have exactly count items and every item must be a number; one bad item fails the
  // whole value.
  if (!list || list->size() != count) {
    return std::nullopt;
  }
  std::vector<double> numbers;
  for (const auto& item : *list) {
    if (!item.isNumber()) {
      return std::nullopt;
    }
    numbers.push_back(item.doubleValue());
  }
  return numbers;
}

bool ScrollView::setProperty(std::string_view key, const Value& value) {
  if (key == "contentSize" || key == "contentOffset") {
    auto numbers = numbersFrom(value, 2);
    if (!numbers) {
      return false;
    }
    if (key == "contentSize") {
      setContentSize({(*numbers)[0], (*numbers)[1]});
    } else {
      setContentOffset({(*numbers)[0], (*numbers)[1]});
    }
    return true;
  }
  if (key == "contentInset") {
    auto numbers = numbersFrom(value, 4);
    if (numbers) {
      setContentInset({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]});
    }
    return numbers.has_value();
  }
  bool* flag = nullptr;
  if (key == "scrollEnabled") {
    flag = &scrollEnabled_;
  } else if (key == "bounces") {
    flag = &bounces_;
  } else if (key == "pagingEnabled") {
    flag = &pagingEnabled_;
  } else if (key == "showsHorizontalScrollIndicator") {
    flag = &showsHorizontalScrollIndicator_;
  } else if (key == "showsVerticalScrollIndicator") {
    flag = &showsVerticalScrollIndicator_;
  }
  if (flag) {
    if (!value.isNumber()) {
      return false;
    }
    *flag = value.boolValue();
    return true;
  }
  return View::setProperty(key, value);
}

// The content size asks for no new layout: tables and collections set it from inside their own
// layout pass. Content that shrank below the visible part pulls the offset back, as a phone's
// scroll view does, so that rows above the old offset do not stay out of sight.
void ScrollView::setContentSize(Size size) {
  setNeedsDisplay();
  contentSize_ = size;
  const Point offset = contentOffset();
  const Point clamped = clampedContentOffset(offset);
  // Only a pull back is applied, never a push forward: with no insets, content height 1000
  // shrinking to 800 in a 667-point view moves an offset of 300 to 133.
  if (clamped.y < offset.y || clamped.x < offset.x) {
    setContentOffset({std::min(offset.x, clamped.x), std::min(offset.y, clamped.y)}, false);
  }
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  lastOffsetChangeAnimated_ = animated;
  setBounds(Rect(offset, bounds().size));
}

void ScrollView::setContentInset(EdgeInsets insets) {
  setNeedsDisplay();
  if (insets != contentInset_) {
    contentInset_ = insets;
    // Layout is asked for only when the insets really change; display is marked every time.
    setNeedsLayout();
  }
}

Point ScrollView::minimumContentOffset() const {
  return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
  const Point least = minimumContentOffset();
  const Size visible = bounds().size;
  // Example: content height 1000, bottom inset 20 and visible height 667 give a maximum y of 353.
  // Content shorter than the view gives the minimum instead, so the maximum never falls below the
  // minimum.
  return {std::max(least.x, contentSize_.width + contentInset_.right - visible.width),
          std::max(least.y, contentSize_.height + contentInset_.bottom - visible.height)};
}

Point ScrollView::clampedContentOffset(Point offset) const {
  const Point least = minimumContentOffset();
  const Point most = maximumContentOffset();
  return {std::clamp(offset.x, least.x, most.x), std::clamp(offset.y, least.y, most.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  const Rect visible = bounds();
  Point offset = visible.origin;
  // Each axis moves only when the rect sticks out, and then just far enough: to its far edge
  // when it lies beyond, to its near edge when it lies before (or is larger than the view).
  if (rect.maxX() > visible.maxX()) {
    offset.x = rect.maxX() - visible.width();
  }
  if (rect.minX() < offset.x) {
    offset.x = rect.minX();
  }
  // Example: visible y 0 to 667 and a rect from 700 to 744 give offset 77. A rect from 100 to 900
  // first gives 233, then the next check pulls it back to 100 so its top shows.
  if (rect.maxY() > visible.maxY()) {
    offset.y = rect.maxY() - visible.height();
  }
  if (rect.minY() < offset.y) {
    offset.y = rect.minY();
  }
  setContentOffset(clampedContentOffset(offset), animated);
}

void ScrollView::dragBy(Point fingerMovement) {
  if (!scrollEnabled_) {
    return;
  }
  const Point offset = contentOffset();
  // A finger moving up by 50 points raises the offset by 50, then the clamp keeps it inside the
  // content.
  setContentOffset(
      clampedContentOffset({offset.x - fingerMovement.x, offset.y - fingerMovement.y}));
  settleOnPage();
}

void ScrollView::settleOnPage() {
  const Size page = bounds().size;
  if (!pagingEnabled_ || page.width <= 0 || page.height <= 0) {
    return;
  }
  const Point offset = contentOffset();
  // Example: page width 320 and offset x 500 give 500/320 = 1.56, rounded to page 2, offset 640,
  // then clamped.
  setContentOffset(clampedContentOffset({std::round(offset.x / page.width) * page.width,
                                         std::round(offset.y / page.height) * page.height}));
}

// --- touches ---

void ScrollView::touchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty()) {
    return;
  }
  const Point at = touches.front().windowLocation;
  touch_ = TouchTrack{at, at, false};
}

void ScrollView::touchesMoved(const std::vector<Touch>& touches) {
  if (!touch_ || touches.empty()) {
    return;
  }
  const Point at = touches.front().windowLocation;
  if (!touch_->dragging && std::hypot(at.x - touch_->start.x, at.y - touch_->start.y) > kTapSlop) {
    touch_->dragging = true;
  }
  // Each move scrolls by the step since the last move. Movement before the slop was crossed is not
  // scrolled, because last is updated on every move.
  if (touch_->dragging && scrollEnabled_) {
    const Point offset = contentOffset();
    setContentOffset(clampedContentOffset(
        {offset.x - (at.x - touch_->last.x), offset.y - (at.y - touch_->last.y)}));
  }
  touch_->last = at;
}

void ScrollView::touchesEnded(const std::vector<Touch>& touches) {
  if (!touch_) {
    return;
  }
  const auto track = *touch_;
  // The track is cleared before any settling or tap handling, so a later move without a new begin
  // is ignored.
  touch_.reset();
  if (track.dragging) {
    // A drag never becomes a tap, even when scrolling is disabled and it moved nothing.
    if (scrollEnabled_) {
      settleOnPage();
    }
    return;
  }
  const Point at = touches.empty() ? track.last : touches.front().windowLocation;
  // The window location is converted into this view's coordinates, which are content coordinates
  // because the bounds origin is the offset.
  didTapContent(convertPointFrom(at, nullptr));
}

void ScrollView::touchesCancelled(const std::vector<Touch>&) {
  // A cancelled touch neither settles on a page nor reports a tap.
  touch_.reset();
}

}  // namespace platform::ui
