#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"

namespace platform::render {

// Where something is painted among the views of a tree, back to front: the places of the
// subviews that lead from the root to it. A renderer that keeps a blur's picture asks whether a
// change lies below the blur (the blur read it) or above it (drawn over the blur's picture).
class PaintOrder {
 public:
  // The root itself: below everything else, and holding it all.
  PaintOrder() = default;
  // `view`'s place under `root`; nothing when it is not in `root`'s tree.
  static std::optional<PaintOrder> of(const platform::ui::View& view,
                                      const platform::ui::View& root);
  // Over everything in the tree (what is drawn after the whole tree, such as a picker in place of
  // the keyboard).
  static PaintOrder onTop();

  // The place of a subview of the view at this place that was taken away (or moved) while it lay
  // just below `nextSibling` (on top of its siblings when that is null). The views hand their
  // records on as they leave `parent`, so the sibling is one of its subviews; one that is not
  // tells nothing, and the place is then taken below all of them, which holds whatever it was.
  PaintOrder removedFrom(const platform::ui::View& parent,
                         const std::shared_ptr<platform::ui::View>& nextSibling) const;
  // The place of the `index`th subview of the view at this place.
  PaintOrder child(std::size_t index) const;

  // Whether a change of what is painted here (this view and everything it holds) changes the
  // pixels that a view at `other` finds below it when it is painted: it lies earlier in the
  // order, or holds `other`.
  bool reaches(const PaintOrder& other) const;
  // The same place (the same view).
  bool operator==(const PaintOrder& other) const = default;

 private:
  explicit PaintOrder(std::vector<long> steps) : steps_(std::move(steps)) {}

  // Each subview's index, doubled: the odd places between them are where taken views lay.
  std::vector<long> steps_;
};

}  // namespace platform::render
