/*
 * Keeps selected and highlighted state in ReusableCell; property-driven changes go through these
 * virtual setters, which subclasses override.
 */
#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {

CollectionViewCell::CollectionViewCell(Rect frame) : ReusableCell(frame, {}) {}

void CollectionViewCell::setSelected(bool selected) {
  storeSelected(selected);
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  storeHighlighted(highlighted);
}

}  // namespace platform::ui
