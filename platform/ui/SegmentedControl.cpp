/*
 * Keeps segment titles and one selected index, with kNoSegment for none. Changes from code
 * (inserting, setSelectedSegmentIndex, the segments property) adjust the index without sending
 * anything. selectSegment, which a tap reaches through touchesEnded, is the only path here that
 * sends ValueChanged. draw splits the bounds into equal-width segments.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"

namespace platform::ui {

void SegmentedControl::insertSegment(std::string title, int index) {
  setNeedsDisplay();
  // An out-of-range index is clamped: -5 inserts first, and 10 among 3 segments appends.
  const int at = std::clamp(index, 0, numberOfSegments());
  titles_.insert(titles_.begin() + at, std::move(title));
  // The selection follows its title: with 1 selected, an insert at 1 makes it 2. kNoSegment (-1)
  // is never shifted, because at is at least 0.
  if (selected_ >= at) {
    ++selected_;
  }
}

void SegmentedControl::removeAllSegments() {
  setNeedsDisplay();
  titles_.clear();
  selected_ = kNoSegment;
}

void SegmentedControl::setTitle(std::string title, int segment) {
  setNeedsDisplay();
  if (segment >= 0 && segment < numberOfSegments()) {
    titles_[static_cast<std::size_t>(segment)] = std::move(title);
  }
}

std::string SegmentedControl::titleForSegment(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) {
    return {};
  }
  return titles_[static_cast<std::size_t>(segment)];
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  setNeedsDisplay();
  if (index == kNoSegment || (index >= 0 && index < numberOfSegments())) {
    selected_ = index;
  }
}

bool SegmentedControl::selectSegment(int index) {
  setNeedsDisplay();
  // Disabled, out of range or already selected: returns false and sends nothing.
  if (!isEnabled() || index < 0 || index >= numberOfSegments() || index == selected_) {
    return false;
  }
  selected_ = index;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return true;
}

void SegmentedControl::touchesEnded(const std::vector<Touch>& touches) {
  // Captured before Control::touchesEnded runs, so the check below sees whether this touch was
  // being tracked.
  const bool tracked = isTracking();
  Control::touchesEnded(touches);
  if (!tracked || touches.empty() || numberOfSegments() == 0 || bounds().width() <= 0) {
    return;
  }
  const Point point = touches.front().locationInView(this);
  // A touch lifted outside the control picks nothing.
  if (!pointInside(point)) {
    return;
  }
  const double segmentWidth = bounds().width() / numberOfSegments();
  // Example: width 300 with 3 segments gives 100 each; x 250 picks floor(2.5) = 2, and x exactly
  // at the right edge gives 3, clamped to 2.
  const int index = static_cast<int>(std::floor((point.x - bounds().minX()) / segmentWidth));
  selectSegment(std::clamp(index, 0, numberOfSegments() - 1));
}

std::string SegmentedControl::describe() const {
  std::string line = Control::describe() + " segments=[";
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    // Titles are quoted and comma-separated, as in segments=["A", "B"] selected=-1.
    line += (i ? ", \"" : "\"") + titles_[i] + "\"";
  }
  return line + "] selected=" + std::to_string(selected_);
}

bool SegmentedControl::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (key == "segments") {
    const auto* list = value.list();
    if (!list) {
      return false;
    }
    std::vector<std::string> titles;
    // Every item must be a string; a bad one refuses the whole list and keeps the old titles.
    for (const auto& item : *list) {
      const auto* title = item.string();
      if (!title) {
        return false;
      }
      titles.push_back(*title);
    }
    titles_ = std::move(titles);
    // New titles clear the selection, so a selectedSegmentIndex applied before them is lost.
    selected_ = kNoSegment;
    return true;
  }
  if (key == "selectedSegmentIndex" && value.isNumber()) {
    // The key is taken even when the index is out of range and ignored.
    setSelectedSegmentIndex(value.intValue());
    return true;
  }
  return Control::setProperty(key, value);
}

bool SegmentedControl::draw(Painter& painter, const Rect& bounds) const {
  // Segments of equal width inside a tinted outline; the selected one is filled with the tint
  // and its title turns white.
  constexpr double kCorner = 4;
  constexpr double kLine = 1;
  const Font font = Font::systemFont(13);
  const Color tint = Color::systemTint();
  if (titles_.empty()) {
    painter.border(bounds, kCorner, kLine, tint);
    return true;
  }
  const double width = bounds.width() / static_cast<double>(titles_.size());
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    const Rect segment(bounds.minX() + width * static_cast<double>(i), bounds.minY(), width,
                       bounds.height());
    const bool selected = static_cast<int>(i) == selected_;
    if (selected) {
      // An end segment follows the outline's rounded corners.
      const bool atAnEnd = i == 0 || i + 1 == titles_.size();
      painter.fill(segment, atAnEnd ? kCorner : 0, tint);
    }
    // Each segment after the first draws its divider on its left edge.
    if (i > 0) {
      painter.line({segment.minX(), segment.minY()}, {segment.minX(), segment.maxY()}, kLine, tint);
    }
    painter.text({titles_[i], nullptr, font, selected ? Color::whiteColor() : tint,
                  TextAlignment::Center, 1, segment});
  }
  // The outline is drawn last, over the filled segment.
  painter.border(bounds, kCorner, kLine, tint);
  return true;
}

}  // namespace platform::ui
