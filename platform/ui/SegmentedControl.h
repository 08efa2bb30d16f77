#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

// A row of segments, one selected. Selecting from code sends nothing; a person's pick of another
// segment sends ValueChanged. A tap picks the segment under the finger.
class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;

  explicit SegmentedControl(Rect frame = {}) : Control(frame) {}
  SegmentedControl(Rect frame, std::vector<std::string> titles)
      : Control(frame), titles_(std::move(titles)) {}

  std::string className() const override { return "SegmentedControl"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  int numberOfSegments() const { return static_cast<int>(titles_.size()); }
  void insertSegment(std::string title, int index);
  void removeAllSegments();
  void setTitle(std::string title, int segment);
  std::string titleForSegment(int segment) const;

  int selectedSegmentIndex() const { return selected_; }
  // kNoSegment, or an index within the segments; anything else is ignored.
  void setSelectedSegmentIndex(int index);
  // A person tapping a segment: ValueChanged when the selection changed.
  bool selectSegment(int index);

  void touchesEnded(const std::vector<Touch>& touches) override;

  std::string describe() const override;
  // "segments" (list of titles), "selectedSegmentIndex".
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  std::vector<std::string> titles_;
  int selected_ = kNoSegment;
};

}  // namespace platform::ui
