/*
 * Records where a view is painted as the path of subview indices from the root down, each index
 * doubled so that the odd values between them can mark where a removed view lay. `of` builds the
 * path by walking superviews up to the root, `child` and `removedFrom` add one step to a known
 * path, and `reaches` compares two paths step by step to tell whether one lies earlier in the
 * paint order or holds the other.
 */
#include "platform/render/PaintOrder.h"

#include <algorithm>
#include <limits>

namespace platform::render {

using platform::ui::View;

namespace {

// The child's index among the parent's subviews, or -1 when the parent does not hold it.
long indexIn(const View& parent, const View& child) {
  const auto& siblings = parent.subviews();
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const auto& sibling) { return sibling.get() == &child; });
  return found == siblings.end() ? -1 : static_cast<long>(found - siblings.begin());
}

}  // namespace

std::optional<PaintOrder> PaintOrder::of(const View& view, const View& root) {
  std::vector<long> steps;
  const View* at = &view;
  // A view outside root's tree reaches a null superview first and gets nothing.
  while (at != &root) {
    const auto parent = at->superview();
    if (!parent) {
      return std::nullopt;
    }
    const long index = indexIn(*parent, *at);
    if (index < 0) {
      return std::nullopt;
    }
    steps.push_back(2 * index);
    at = parent.get();
  }
  // Steps were gathered from the view up to the root, so they are reversed to read root first.
  std::reverse(steps.begin(), steps.end());
  return PaintOrder(std::move(steps));
}

PaintOrder PaintOrder::onTop() {
  return PaintOrder({std::numeric_limits<long>::max()});
}

PaintOrder PaintOrder::removedFrom(const View& parent,
                                   const std::shared_ptr<View>& nextSibling) const {
  std::vector<long> steps = steps_;
  if (!nextSibling) {
    // With 3 subviews this step is 7, above the last subview's 4.
    steps.push_back(2 * static_cast<long>(parent.subviews().size()) + 1);
  } else {
    const long index =
        nextSibling->superview().get() == &parent ? indexIn(parent, *nextSibling) : -1;
    // A next sibling at index 2 gives 3, just below its 4; a sibling not under parent gives -1,
    // below index 0.
    steps.push_back(index < 0 ? -1 : 2 * index - 1);
  }
  return PaintOrder(std::move(steps));
}

PaintOrder PaintOrder::child(std::size_t index) const {
  std::vector<long> steps = steps_;
  steps.push_back(2 * static_cast<long>(index));
  return PaintOrder(std::move(steps));
}

bool PaintOrder::reaches(const PaintOrder& other) const {
  const auto [mine, theirs] =
      std::mismatch(steps_.begin(), steps_.end(), other.steps_.begin(), other.steps_.end());
  if (mine == steps_.end()) {
    return true;  // this place holds the other (or is it)
  }
  if (theirs == other.steps_.end()) {
    return false;  // inside the other: drawn over what the other found below it
  }
  // The first step that differs decides: {2} against {4, 0} compares 2 with 4 and reaches it.
  return *mine < *theirs;
}

}  // namespace platform::render
