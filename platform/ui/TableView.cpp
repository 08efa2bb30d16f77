/*
 * Lays out a sectioned list. Counts are loaded once from the data source. Each layout measures
 * every header and row height through the delegate into geometry_, then realises header views and
 * cells only for what intersects the bounds. Cells live in cells_, which recycles them into reuse
 * pools and holds the selection, while headers live in headerViews_ keyed by section. A data
 * source or delegate callback may reload the table, so measure and the realise loops check counts
 * and measured_ afterwards and abandon a pass that a reload invalidated.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScopedFlag.h"

namespace platform::ui {
namespace {

// A height from outside: anything that is not a finite positive number counts as 0.
double usableLength(double value) {
  // For example, -5 or NaN gives 0, while 12.5 stays 12.5.
  return std::isfinite(value) && value > 0 ? value : 0;
}

// Whether a row (full width, so only its vertical extent matters) shows inside `visible`. A row of
// height 0 shows when its top edge is inside, so that it is still realised.
bool showsIn(const Rect& frame, const Rect& visible) {
  // With visible spanning y 0 to 300, a row starting at 300 is out even at height 0, while one
  // from 280 to 324 shows.
  if (frame.minY() >= visible.maxY()) {
    return false;
  }
  // A zero-height row at y 0 shows in 0..300, because its top is inside even though its maxY of 0
  // is not above visible.minY.
  return frame.maxY() > visible.minY() || (frame.height() == 0 && frame.minY() >= visible.minY());
}

}  // namespace

TableView::TableView(Rect frame) : ScrollView(frame) {}

TableView::~TableView() = default;

std::string TableView::describe() const {
  std::string line = ScrollView::describe();
  // The row total appears only once counts are loaded; describing never triggers a load.
  if (counts_.isLoaded()) {
    line += " rows=" + std::to_string(counts_.total());
  }
  for (const auto& path : cells_.selectedIndexPaths()) {
    line += " selected=" + path.describe();
  }
  return line;
}

bool TableView::setProperty(std::string_view key, const Value& value) {
  if (key == "separatorStyle") {
    const auto* text = value.string();
    // A non-string, or any other string, returns false and leaves the style unchanged.
    if (!text || (*text != "none" && *text != "singleLine")) {
      return false;
    }
    setSeparatorStyle(*text == "none" ? SeparatorStyle::None : SeparatorStyle::SingleLine);
    return true;
  }
  if (key == "rowHeight" || key == "sectionHeaderHeight" || key == "allowsSelection" ||
      key == "allowsMultipleSelection") {
    // All four keys need a number, and the two selection flags take its boolValue.
    if (!value.isNumber()) {
      return false;
    }
    if (key == "rowHeight") {
      setRowHeight(value.doubleValue());
    } else if (key == "sectionHeaderHeight") {
      setSectionHeaderHeight(value.doubleValue());
    } else if (key == "allowsSelection") {
      setAllowsSelection(value.boolValue());
    } else {
      setAllowsMultipleSelection(value.boolValue());
    }
    return true;
  }
  return ScrollView::setProperty(key, value);
}

// --- data source and delegate ---

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // A new source makes everything stale, so counts, cells, headers and selection are dropped.
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  setNeedsLayout();
}

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
  sectionHeaderHeight_ = height;
  setNeedsLayout();
}

// --- reuse ---

void TableView::registerCell(std::string identifier, CellFactory factory) {
  cells_.pool().registerFactory(std::move(identifier), std::move(factory));
}

bool TableView::registerNib(const std::shared_ptr<const Nib>& nib, std::string identifier) {
  return cells_.registerNib(nib, std::move(identifier), &Nib::tableViewCellFactory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(std::string_view identifier) {
  return cells_.pool().dequeue(identifier, filling_);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(std::string_view identifier,
                                                              const IndexPath& indexPath) {
  return cells_.dequeueRegistered(identifier, indexPath);
}

// --- data ---

void TableView::reloadData() {
  // Cells go back to the pools before the counts are forgotten. Clearing measured_ also makes a
  // realise loop that is running a callback stop after that callback.
  cells_.recycleAll();
  // dropHeader erases its entry, so this loop ends when the map is empty.
  while (!headerViews_.empty()) {
    dropHeader(headerViews_.begin()->first);
  }
  counts_.forget();
  geometry_.clear();
  measured_ = false;
  cells_.forgetSelection();
  setNeedsLayout();
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation /*animation*/) {
  auto dataSource = this->dataSource();
  // Without loaded counts or a data source there is nothing to update in place.
  if (!counts_.isLoaded() || !dataSource) {
    reloadData();
    return;
  }
  // A negative section count is treated as 0 before it is compared with the table's counts.
  const int now = std::max(0, dataSource->numberOfSections(*this));
  if (auto why = counts_.whyNotReloadable(now, sections, "table")) {
    Log::write("TableView: reloadSections: " + *why + "; reloading all data");
    reloadData();
    return;
  }
  // Each named section loses its cells and header and has its row count asked again; the other
  // sections keep their cells.
  for (int section : sections) {
    cells_.resetSection(section);
    dropHeader(section);
    counts_.recount(section, dataSource->numberOfRows(*this, section));
  }
  measured_ = false;
  setNeedsLayout();
}

// Only the cells go back; counts and heights stay, and the next layout asks the data source for
// these rows' cells again.
void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation /*animation*/) {
  for (const auto& path : indexPaths) {
    cells_.recycle(path);
  }
  setNeedsLayout();
}

int TableView::numberOfSections() {
  loadCountsIfNeeded();
  return counts_.sections();
}

int TableView::numberOfRows(int section) {
  loadCountsIfNeeded();
  return counts_.count(section);
}

void TableView::loadCountsIfNeeded() {
  if (counts_.isLoaded()) {
    return;
  }
  // New counts no longer match the old geometry.
  measured_ = false;
  auto dataSource = this->dataSource();
  // A missing data source reports 0 sections.
  counts_.load([&] { return dataSource ? dataSource->numberOfSections(*this) : 0; },
               [&](int section) { return dataSource->numberOfRows(*this, section); });
}

// --- layout ---

void TableView::measure() {
  // Worked on copies: a delegate asked for a height may reload the table meanwhile.
  auto delegate = this->delegate();
  // With rowHeight 44, header height 20 and counts {2, 1}: section 0 has its header at 0 and rows
  // at 20 and 64, section 1 has its header at 108 and its row at 128, and the content height is
  // 172.
  const auto counts = counts_.perSection();
  std::vector<SectionGeometry> measured(counts.size());
  double y = 0;
  for (std::size_t s = 0; s < counts.size(); ++s) {
    const int section = static_cast<int>(s);
    auto& geometry = measured[s];
    std::optional<double> header;
    if (delegate) {
      header = delegate->heightForHeader(*this, section);
    }
    geometry.headerY = y;
    // A height from the delegate wins over sectionHeaderHeight_; either one passes through
    // usableLength.
    geometry.headerHeight = usableLength(header.value_or(sectionHeaderHeight_));
    y += geometry.headerHeight;
    for (int row = 0; row < counts[s]; ++row) {
      std::optional<double> height;
      if (delegate) {
        height = delegate->heightForRow(*this, IndexPath{section, row});
      }
      geometry.rowY.push_back(y);
      geometry.rowHeight.push_back(usableLength(height.value_or(rowHeight_)));
      y += geometry.rowHeight.back();
    }
  }
  // Comparing with the live counts detects a reload during a delegate call; the partial geometry
  // is then discarded and measured_ stays false.
  if (counts != counts_.perSection()) {
    return;  // reloaded meanwhile: the next layout measures the new counts
  }
  geometry_ = std::move(measured);
  measured_ = true;
  // The content is as wide as the bounds; only its height comes from the rows.
  setContentSize({bounds().width(), y});
}

Rect TableView::rowFrame(const IndexPath& indexPath) const {
  // Indexing is unchecked, so callers must pass a path inside geometry_, as counts_.contains or
  // the geometry loops ensure.
  const auto& geometry = geometry_[static_cast<std::size_t>(indexPath.section)];
  const auto row = static_cast<std::size_t>(indexPath.row);
  return Rect(0, geometry.rowY[row], bounds().width(), geometry.rowHeight[row]);
}

void TableView::layoutSubviews() {
  if (inLayout_) {
    return;  // a callback asked for a layout while this one runs
  }
  // The flag is cleared when the scope ends, on the early returns too.
  ScopedFlag inLayout(inLayout_);
  auto self = selfAs<TableView>();  // a callback may drop the last reference to the table
  loadCountsIfNeeded();
  measure();
  // A reload during measuring leaves measured_ false; realising with geometry that no longer
  // matches the counts would index past it.
  if (!measured_) {
    return;
  }
  const Rect visible = bounds();
  // Headers are realised before rows.
  realiseVisibleHeaders(visible);
  realiseVisibleRows(visible);
}

void TableView::realiseVisibleHeaders(const Rect& visible) {
  auto delegate = this->delegate();
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    const int section = static_cast<int>(s);
    const auto& geometry = geometry_[s];
    const Rect frame(0, geometry.headerY, visible.width(), geometry.headerHeight);
    // A zero-height header never gets a view, and a header scrolled out of view is removed.
    if (geometry.headerHeight <= 0 || !showsIn(frame, visible)) {
      dropHeader(section);
      continue;
    }
    // A header already on screen only moves to its new frame; the delegate is not asked again.
    if (auto found = headerViews_.find(section); found != headerViews_.end()) {
      found->second->setFrame(frame);
      continue;
    }
    // A null header leaves the section without one, and the next layout asks again.
    auto header = delegate ? delegate->viewForHeader(*this, section) : nullptr;
    if (!header) {
      continue;
    }
    if (!measured_) {
      return;  // the delegate reloaded the table: the next layout starts over
    }
    header->setFrame(frame);
    addSubview(header);
    headerViews_[section] = header;
  }
  // Headers of sections the table no longer has.
  while (!headerViews_.empty() &&
         headerViews_.rbegin()->first >= static_cast<int>(geometry_.size())) {
    // The map is ordered by section, so trimming from the end removes every section at or past
    // geometry_.size().
    dropHeader(headerViews_.rbegin()->first);
  }
}

void TableView::realiseVisibleRows(const Rect& visible) {
  // Rows that left the view (or the counts) give their cells back first, so that the rows
  // coming in can reuse them.
  cells_.recycleIf([&](const IndexPath& path) {
    // counts_.contains is checked first because rowFrame indexes geometry_ unchecked.
    return !counts_.contains(path) || !showsIn(rowFrame(path), visible);
  });
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    for (std::size_t r = 0; r < geometry_[s].rowY.size(); ++r) {
      const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
      const Rect frame = rowFrame(path);
      if (!showsIn(frame, visible)) {
        continue;
      }
      // A row that already has a cell only gets its frame updated; only rows without one ask the
      // data source.
      if (cells_.move(path, frame)) {
        continue;
      }
      showCell(path, frame);
      if (!measured_) {
        return;  // the data source reloaded the table: the next layout starts over
      }
    }
  }
}

void TableView::showCell(const IndexPath& indexPath, const Rect& frame) {
  auto dataSource = this->dataSource();
  if (!dataSource) {
    return;
  }
  // filling_ is set only while cellForRow runs, so a dequeue without an index path can give this
  // row its previous cell.
  filling_ = indexPath;
  auto cell = dataSource->cellForRow(*this, indexPath);
  filling_.reset();
  // When cells_.show returns false, the delegate does not hear willDisplay.
  if (!cells_.show(indexPath, cell, frame)) {
    return;
  }
  if (auto delegate = this->delegate()) {
    delegate->willDisplay(*this, cell, indexPath);
  }
}

void TableView::dropHeader(int section) {
  auto found = headerViews_.find(section);
  if (found == headerViews_.end()) {
    return;
  }
  auto header = std::move(found->second);
  headerViews_.erase(found);
  // The header is removed from its superview only if it is still under this table; one its owner
  // moved elsewhere stays there.
  if (header->superview().get() == this) {
    header->removeFromSuperview();
  }
}

// --- what is on screen ---

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) const {
  return cells_.cellAt(indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  return cells_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  return cells_.indexPaths();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  return cells_.indexPathOf(cell);
}

std::shared_ptr<View> TableView::headerView(int section) const {
  auto found = headerViews_.find(section);
  return found == headerViews_.end() ? nullptr : found->second;
}

std::optional<Rect> TableView::rectForRow(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  // This measures without realising any views, so a row's rect is available before the first
  // layout.
  if (!measured_) {
    measure();
  }
  // This check is also rowFrame's precondition.
  if (!counts_.contains(indexPath)) {
    return std::nullopt;
  }
  return rowFrame(indexPath);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point contentPoint) {
  loadCountsIfNeeded();
  if (!measured_) {
    measure();
  }
  // Rows are scanned in index order and the first frame containing the point wins; a point on a
  // header or below the last row gives nothing.
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    for (std::size_t r = 0; r < geometry_[s].rowY.size(); ++r) {
      const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
      if (rowFrame(path).contains(contentPoint)) {
        return path;
      }
    }
  }
  return std::nullopt;
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated) {
  const auto rect = rectForRow(indexPath);
  if (!rect) {
    return;
  }
  // For a row from 400 to 444 with a bounds height of 300, Top gives 400, Middle gives 422 - 150 =
  // 272 and Bottom gives 444 - 300 = 144, each then passed through clampedContentOffset.
  const double height = bounds().height();
  double y = contentOffset().y;
  switch (position) {
    case ScrollPosition::None:
      scrollRectToVisible(*rect, animated);
      return;
    case ScrollPosition::Top:
      y = rect->minY();
      break;
    case ScrollPosition::Middle:
      y = rect->midY() - height / 2;
      break;
    case ScrollPosition::Bottom:
      y = rect->maxY() - height;
      break;
  }
  setContentOffset(clampedContentOffset({contentOffset().x, y}), animated);
}

// --- selection ---

void TableView::setAllowsSelection(bool allows) {
  allowsSelection_ = allows;
  if (!allows) {
    // indexPathsForSelectedRows returns a copy, so deselecting inside the loop does not disturb
    // the iteration. Turning selection back on restores nothing.
    for (const auto& path : indexPathsForSelectedRows()) {
      deselectRow(path, false);
    }
  }
}

void TableView::setAllowsMultipleSelection(bool allows) {
  // Switching to single selection keeps every row that is already selected.
  allowsMultipleSelection_ = allows;
}

void TableView::selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position) {
  loadCountsIfNeeded();
  // This does not check allowsSelection; only rows outside the counts are ignored.
  if (!counts_.contains(indexPath)) {
    return;
  }
  cells_.select(indexPath, animated, allowsMultipleSelection_);
  if (position != ScrollPosition::None) {
    scrollToRow(indexPath, position, animated);
  }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
  cells_.deselect(indexPath, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  const auto selected = cells_.selectedIndexPaths();
  if (selected.empty()) {
    return std::nullopt;
  }
  return selected.front();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  return cells_.selectedIndexPaths();
}

void TableView::tapRow(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  if (!allowsSelection_ || !counts_.contains(indexPath)) {
    return;
  }
  auto self = selfAs<TableView>();  // the delegate may close the screen holding the table
  auto delegate = this->delegate();
  // The third argument always returns true. The last one hears each change with selected true or
  // false, which includes the previous row's deselection in a single-selection table.
  cells_.tap(
      indexPath, allowsMultipleSelection_, [] { return true; },
      [&](const IndexPath& path, bool selected) {
        if (!delegate) {
          return;
        }
        if (selected) {
          delegate->didSelectRow(*this, path);
        } else {
          delegate->didDeselectRow(*this, path);
        }
      });
}

void TableView::didTapContent(Point point) {
  // The point is in content coordinates; a tap outside every row does nothing.
  if (auto path = indexPathForRowAtPoint(point)) {
    tapRow(*path);
  }
}

}  // namespace platform::ui
