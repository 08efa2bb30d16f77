/*
 * Caches the component and row counts from the data source on first use or on reload. It keeps one
 * selected row per component, clamped into those counts. Counts, selections and titles are
 * answered only within the cached counts. describe and draw read the cache without loading.
 * Methods that change state or load also mark the view for redraw.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Painter.h"

namespace platform::ui {

// Clearing loaded_ makes the next query reload counts from the new source.
void PickerView::setDataSource(const std::weak_ptr<PickerViewDataSource>& dataSource) {
  setNeedsDisplay();
  dataSource_ = dataSource;
  loaded_ = false;
}

void PickerView::loadIfNeeded() {
  setNeedsDisplay();
  if (!loaded_) {
    reloadAllComponents();
  }
}

void PickerView::reloadAllComponents() {
  setNeedsDisplay();
  loaded_ = true;
  auto source = dataSource();
  auto self = selfAs<PickerView>();
  // Negative counts become 0; with no data source the picker has no components.
  const int components = source ? std::max(0, source->numberOfComponentsInPickerView(self)) : 0;
  rowCounts_.assign(static_cast<std::size_t>(components), 0);
  // Counts are rebuilt, but selections of components that survive are kept, and new components
  // start at 0. For example, selections {2, 5, 1} reloaded with two components become {2, 5} and
  // are then clamped.
  selectedRows_.resize(static_cast<std::size_t>(components), 0);
  for (int component = 0; component < components; ++component) {
    rowCounts_[static_cast<std::size_t>(component)] =
        std::max(0, source->pickerViewNumberOfRowsInComponent(self, component));
    clampSelection(static_cast<std::size_t>(component));
  }
}

void PickerView::reloadComponent(int component) {
  setNeedsDisplay();
  // An unloaded picker first loads everything, so the single-component reload below sees current
  // counts.
  loadIfNeeded();
  auto source = dataSource();
  // A missing source or out-of-range component leaves the counts as they were.
  if (!source || component < 0 || component >= static_cast<int>(rowCounts_.size())) {
    return;
  }
  const auto index = static_cast<std::size_t>(component);
  rowCounts_[index] =
      std::max(0, source->pickerViewNumberOfRowsInComponent(selfAs<PickerView>(), component));
  clampSelection(index);
}

void PickerView::clampSelection(std::size_t component) {
  setNeedsDisplay();
  const int rows = rowCounts_[component];
  int& selected = selectedRows_[component];
  // Rows 3 with selection 5 gives 2; rows 0 gives -1, which means no selection.
  selected = rows == 0 ? -1 : std::clamp(selected, 0, rows - 1);
}

int PickerView::numberOfComponents() {
  loadIfNeeded();
  return static_cast<int>(rowCounts_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
  loadIfNeeded();
  if (component < 0 || component >= static_cast<int>(rowCounts_.size())) {
    return 0;
  }
  return rowCounts_[static_cast<std::size_t>(component)];
}

// The animated flag is ignored. numberOfRowsInComponent loads if needed and returns 0 for a bad
// component, so that row check also rejects the component before indexing.
void PickerView::selectRow(int row, int component, bool) {
  setNeedsDisplay();
  if (row < 0 || row >= numberOfRowsInComponent(component)) {
    return;
  }
  selectedRows_[static_cast<std::size_t>(component)] = row;
}

int PickerView::selectedRowInComponent(int component) {
  loadIfNeeded();
  if (component < 0 || component >= static_cast<int>(selectedRows_.size())) {
    return -1;
  }
  return selectedRows_[static_cast<std::size_t>(component)];
}

std::optional<std::string> PickerView::titleForRow(int row, int component) {
  auto d = delegate();
  if (!d || row < 0 || row >= numberOfRowsInComponent(component)) {
    return std::nullopt;
  }
  return d->pickerViewTitleForRow(selfAs<PickerView>(), row, component);
}

// Same bounds check as selectRow; the delegate hears only a row that was stored.
bool PickerView::spinToRow(int row, int component) {
  setNeedsDisplay();
  if (row < 0 || row >= numberOfRowsInComponent(component)) {
    return false;
  }
  selectedRows_[static_cast<std::size_t>(component)] = row;
  if (auto d = delegate()) {
    d->pickerViewDidSelectRow(selfAs<PickerView>(), row, component);
  }
  return true;
}

std::optional<std::string> PickerView::loadedTitle(int row, std::size_t component) const {
  auto d = delegate();
  // A const method cannot call selfAs, so the shared pointer comes from weak_from_this. It is
  // empty when no shared_ptr owns this view, and then no title is given.
  auto self =
      std::static_pointer_cast<PickerView>(std::const_pointer_cast<View>(weak_from_this().lock()));
  // Rows outside the loaded count, such as draw's neighbours past either end, give nothing, so the
  // delegate is never asked past the cache.
  if (!d || !self || component >= rowCounts_.size() || row < 0 || row >= rowCounts_[component]) {
    return std::nullopt;
  }
  return d->pickerViewTitleForRow(self, row, static_cast<int>(component));
}

std::string PickerView::describe() const {
  std::string line = View::describe();
  // An unloaded picker describes only its base line and does not trigger a load.
  if (!loaded_) {
    return line;
  }
  // The wheels show their selected titles: ask for them as drawing does (within the counts).
  for (std::size_t component = 0; component < rowCounts_.size(); ++component) {
    // selected may be -1 for an empty component; loadedTitle then gives nothing and only the
    // counts are printed.
    const int selected = selectedRows_[component];
    line +=
        " [rows=" + std::to_string(rowCounts_[component]) + " selected=" + std::to_string(selected);
    if (auto title = loadedTitle(selected, component)) {
      line += " \"" + *title + "\"";
    }
    line += "]";
  }
  return line;
}

bool PickerView::draw(Painter& painter, const Rect& bounds) const {
  // Each wheel shows its selected row in the band across the middle and its neighbours fading
  // above and below. A picker not yet loaded has no rows to show.
  constexpr double kRowHeight = 32;
  // A band 32 high centred in the bounds: with bounds from y 0 to 200 it runs from 84 to 116.
  const Rect band(bounds.minX(), bounds.midY() - kRowHeight / 2, bounds.width(), kRowHeight);
  painter.line({band.minX(), band.minY()}, {band.maxX(), band.minY()}, 0.5, Color::lightGray());
  painter.line({band.minX(), band.maxY()}, {band.maxX(), band.maxY()}, 0.5, Color::lightGray());
  if (!loaded_ || rowCounts_.empty()) {
    return true;
  }
  // Components share the width equally: 300 wide with 3 components gives columns of 100.
  const double width = bounds.width() / static_cast<double>(rowCounts_.size());
  // As many neighbours as the wheel's height shows, bounded so a tall picker stays cheap.
  const int reach = std::clamp(static_cast<int>(bounds.height() / 2 / kRowHeight) + 1, 0, 8);
  for (std::size_t component = 0; component < rowCounts_.size(); ++component) {
    const int selected = selectedRows_[component];
    // Empty components have nothing selected and draw no text.
    if (selected < 0) {
      continue;
    }
    const double left = bounds.minX() + width * static_cast<double>(component);
    for (int offset = -reach; offset <= reach; ++offset) {
      const auto title = loadedTitle(selected + offset, component);
      if (!title) {
        continue;
      }
      // The colour's second argument falls as 1 / (1 + distance): 0.5 one row away, about 0.33 two
      // rows away.
      const double distance = std::abs(offset);
      painter.text({*title, nullptr, Font::systemFont(offset == 0 ? 21 : 18),
                    offset == 0 ? Color::black() : Color::white(0.5, 1.0 / (1 + distance)),
                    TextAlignment::Center, 1,
                    Rect(left, band.minY() + offset * kRowHeight, width, kRowHeight)});
    }
  }
  return true;
}

}  // namespace platform::ui
