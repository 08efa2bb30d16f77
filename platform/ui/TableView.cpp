#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"

namespace platform::ui {
namespace {

// A height from outside: anything that is not a finite positive number counts as 0.
double usableLength(double value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}

// Whether a row (full width, so only its vertical extent matters) shows inside `visible`. A row of
// height 0 shows when its top edge is inside, so that it is still realised.
bool showsIn(const Rect& frame, const Rect& visible) {
  if (frame.minY() >= visible.maxY()) {
    return false;
  }
  return frame.maxY() > visible.minY() || (frame.height() == 0 && frame.minY() >= visible.minY());
}

// Restores a flag when a scope ends, so an early return cannot leave the table stuck in layout.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TableView::TableView(Rect frame) : ScrollView(frame) {}

TableView::~TableView() = default;

std::string TableView::describe() const {
  std::string line = ScrollView::describe();
  if (countsLoaded_) {
    int rows = 0;
    for (int count : rowCounts_) {
      rows += count;
    }
    line += " rows=" + std::to_string(rows);
  }
  for (const auto& path : selected_) {
    line += " selected=" + path.describe();
  }
  return line;
}

bool TableView::setProperty(std::string_view key, const Value& value) {
  if (key == "separatorStyle") {
    const auto* text = value.string();
    if (!text || (*text != "none" && *text != "singleLine")) {
      return false;
    }
    setSeparatorStyle(*text == "none" ? SeparatorStyle::None : SeparatorStyle::SingleLine);
    return true;
  }
  if (key == "rowHeight" || key == "sectionHeaderHeight" || key == "allowsSelection" ||
      key == "allowsMultipleSelection") {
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
  pool_.registerFactory(std::move(identifier), std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(std::string_view identifier) {
  return pool_.dequeue(identifier, filling_);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(std::string_view identifier,
                                                              const IndexPath& indexPath) {
  if (!pool_.isRegistered(identifier)) {
    Log::write("TableView: unable to dequeue a cell with identifier \"" + std::string(identifier) +
               "\" for row " + indexPath.describe() +
               ": no prototype, nib or class is registered for it");
    return nullptr;
  }
  auto cell = pool_.dequeue(identifier, indexPath);
  if (!cell) {
    Log::write("TableView: the cell registered for identifier \"" + std::string(identifier) +
               "\" could not be made");
  }
  return cell;
}

// --- data ---

void TableView::reloadData() {
  recycleAll();
  while (!headerViews_.empty()) {
    dropHeader(headerViews_.begin()->first);
  }
  countsLoaded_ = false;
  rowCounts_.clear();
  geometry_.clear();
  measured_ = false;
  selected_.clear();
  setNeedsLayout();
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation /*animation*/) {
  auto dataSource = this->dataSource();
  if (!countsLoaded_ || !dataSource) {
    reloadData();
    return;
  }
  const int now = askNumberOfSections(*dataSource);
  if (now != static_cast<int>(rowCounts_.size())) {
    Log::write("TableView: reloadSections: the data source now reports " + std::to_string(now) +
               " sections where the table has " + std::to_string(rowCounts_.size()) +
               "; reloading all data");
    reloadData();
    return;
  }
  for (int section : sections) {
    if (section < 0 || section >= now) {
      Log::write("TableView: reloadSections: section " + std::to_string(section) +
                 " is outside the table's " + std::to_string(now) + "; reloading all data");
      reloadData();
      return;
    }
  }
  for (int section : sections) {
    std::vector<IndexPath> shown;
    for (const auto& [path, cell] : visibleCells_) {
      if (path.section == section) {
        shown.push_back(path);
      }
    }
    for (const auto& path : shown) {
      recycle(path);
    }
    dropHeader(section);
    std::erase_if(selected_, [section](const IndexPath& path) { return path.section == section; });
    rowCounts_[static_cast<std::size_t>(section)] = askNumberOfRows(*dataSource, section);
  }
  measured_ = false;
  setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation /*animation*/) {
  for (const auto& path : indexPaths) {
    if (visibleCells_.count(path) != 0) {
      recycle(path);
    }
  }
  setNeedsLayout();
}

int TableView::numberOfSections() {
  loadCountsIfNeeded();
  return static_cast<int>(rowCounts_.size());
}

int TableView::numberOfRows(int section) {
  loadCountsIfNeeded();
  if (section < 0 || section >= static_cast<int>(rowCounts_.size())) {
    return 0;
  }
  return rowCounts_[static_cast<std::size_t>(section)];
}

bool TableView::isInCounts(const IndexPath& indexPath) const {
  return indexPath.section >= 0 && indexPath.section < static_cast<int>(rowCounts_.size()) &&
         indexPath.row >= 0 &&
         indexPath.row < rowCounts_[static_cast<std::size_t>(indexPath.section)];
}

void TableView::loadCountsIfNeeded() {
  if (countsLoaded_) {
    return;
  }
  countsLoaded_ = true;
  rowCounts_.clear();
  measured_ = false;
  auto dataSource = this->dataSource();
  if (!dataSource) {
    return;
  }
  const int sections = askNumberOfSections(*dataSource);
  for (int section = 0; section < sections; ++section) {
    rowCounts_.push_back(askNumberOfRows(*dataSource, section));
  }
}

int TableView::askNumberOfSections(TableViewDataSource& dataSource) {
  return std::max(0, dataSource.numberOfSections(*this));
}

int TableView::askNumberOfRows(TableViewDataSource& dataSource, int section) {
  return std::max(0, dataSource.numberOfRows(*this, section));
}

// --- layout ---

void TableView::measure() {
  // Worked on copies: a delegate asked for a height may reload the table meanwhile.
  auto delegate = this->delegate();
  const auto counts = rowCounts_;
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
  if (counts != rowCounts_) {
    return;  // reloaded meanwhile: the next layout measures the new counts
  }
  geometry_ = std::move(measured);
  measured_ = true;
  setContentSize({bounds().width(), y});
}

Rect TableView::rowFrame(const IndexPath& indexPath) const {
  const auto& geometry = geometry_[static_cast<std::size_t>(indexPath.section)];
  const auto row = static_cast<std::size_t>(indexPath.row);
  return Rect(0, geometry.rowY[row], bounds().width(), geometry.rowHeight[row]);
}

void TableView::layoutSubviews() {
  if (inLayout_) {
    return;  // a callback asked for a layout while this one runs
  }
  FlagScope inLayout(inLayout_);
  auto self = selfAs<TableView>();  // a callback may drop the last reference to the table
  loadCountsIfNeeded();
  measure();
  if (!measured_) {
    return;
  }
  const Rect visible = bounds();
  realiseVisibleHeaders(visible);
  realiseVisibleRows(visible);
}

void TableView::realiseVisibleHeaders(const Rect& visible) {
  auto delegate = this->delegate();
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    const int section = static_cast<int>(s);
    const auto& geometry = geometry_[s];
    const Rect frame(0, geometry.headerY, visible.width(), geometry.headerHeight);
    if (geometry.headerHeight <= 0 || !showsIn(frame, visible)) {
      dropHeader(section);
      continue;
    }
    if (auto found = headerViews_.find(section); found != headerViews_.end()) {
      found->second->setFrame(frame);
      continue;
    }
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
    dropHeader(headerViews_.rbegin()->first);
  }
}

void TableView::realiseVisibleRows(const Rect& visible) {
  // Rows that left the view (or the counts) give their cells back first, so that the rows
  // coming in can reuse them.
  std::vector<IndexPath> gone;
  for (const auto& [path, cell] : visibleCells_) {
    if (!isInCounts(path) || !showsIn(rowFrame(path), visible)) {
      gone.push_back(path);
    }
  }
  for (const auto& path : gone) {
    recycle(path);
  }
  for (std::size_t s = 0; s < geometry_.size(); ++s) {
    for (std::size_t r = 0; r < geometry_[s].rowY.size(); ++r) {
      const IndexPath path{static_cast<int>(s), static_cast<int>(r)};
      const Rect frame = rowFrame(path);
      if (!showsIn(frame, visible)) {
        continue;
      }
      if (auto found = visibleCells_.find(path); found != visibleCells_.end()) {
        found->second->setFrame(frame);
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
  filling_ = indexPath;
  auto cell = dataSource->cellForRow(*this, indexPath);
  filling_.reset();
  if (!cell) {
    Log::write("TableView: the data source gave no cell for row " + indexPath.describe());
    return;
  }
  // A cell handed out for two rows shows only at the later one.
  std::erase_if(visibleCells_, [&cell](const auto& entry) { return entry.second == cell; });
  cell->contentView();
  cell->setFrame(frame);
  if (cell->superview().get() != this) {
    addSubview(cell);
  }
  visibleCells_[indexPath] = cell;
  const bool selected = selected_.count(indexPath) != 0;
  if (cell->isSelected() != selected) {
    cell->setSelected(selected, false);
  }
  if (auto delegate = this->delegate()) {
    delegate->willDisplay(*this, cell, indexPath);
  }
}

void TableView::recycle(IndexPath indexPath) {
  auto found = visibleCells_.find(indexPath);
  if (found == visibleCells_.end()) {
    return;
  }
  auto cell = std::move(found->second);
  visibleCells_.erase(found);
  if (cell->superview().get() == this) {
    cell->removeFromSuperview();
  }
  pool_.enqueue(cell, indexPath);
}

void TableView::recycleAll() {
  // In index order, so the pools hand the cells out again in the order the rows ask for them.
  while (!visibleCells_.empty()) {
    recycle(visibleCells_.begin()->first);
  }
}

void TableView::dropHeader(int section) {
  auto found = headerViews_.find(section);
  if (found == headerViews_.end()) {
    return;
  }
  auto header = std::move(found->second);
  headerViews_.erase(found);
  if (header->superview().get() == this) {
    header->removeFromSuperview();
  }
}

// --- what is on screen ---

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) const {
  auto found = visibleCells_.find(indexPath);
  return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& [path, cell] : visibleCells_) {
    cells.push_back(cell);
  }
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (const auto& [path, cell] : visibleCells_) {
    paths.push_back(path);
  }
  return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [path, shown] : visibleCells_) {
    if (shown.get() == &cell) {
      return path;
    }
  }
  return std::nullopt;
}

std::shared_ptr<View> TableView::headerView(int section) const {
  auto found = headerViews_.find(section);
  return found == headerViews_.end() ? nullptr : found->second;
}

std::optional<Rect> TableView::rectForRow(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  if (!measured_) {
    measure();
  }
  if (!isInCounts(indexPath)) {
    return std::nullopt;
  }
  return rowFrame(indexPath);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point contentPoint) {
  loadCountsIfNeeded();
  if (!measured_) {
    measure();
  }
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
    for (const auto& path : indexPathsForSelectedRows()) {
      deselectRow(path, false);
    }
  }
}

void TableView::setAllowsMultipleSelection(bool allows) {
  allowsMultipleSelection_ = allows;
}

void TableView::selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position) {
  loadCountsIfNeeded();
  if (!isInCounts(indexPath)) {
    return;
  }
  if (!allowsMultipleSelection_) {
    for (const auto& other : indexPathsForSelectedRows()) {
      if (other != indexPath) {
        deselectRow(other, animated);
      }
    }
  }
  selected_.insert(indexPath);
  applySelection(indexPath, true, animated);
  if (position != ScrollPosition::None) {
    scrollToRow(indexPath, position, animated);
  }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
  if (selected_.erase(indexPath) != 0) {
    applySelection(indexPath, false, animated);
  }
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) {
    return std::nullopt;
  }
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  return {selected_.begin(), selected_.end()};
}

void TableView::applySelection(const IndexPath& indexPath, bool selected, bool animated) {
  if (auto cell = cellForRow(indexPath); cell && cell->isSelected() != selected) {
    cell->setSelected(selected, animated);
  }
}

void TableView::tapRow(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  if (!allowsSelection_ || !isInCounts(indexPath)) {
    return;
  }
  auto self = selfAs<TableView>();  // the delegate may close the screen holding the table
  auto delegate = this->delegate();
  if (allowsMultipleSelection_ && selected_.count(indexPath) != 0) {
    deselectRow(indexPath, false);
    if (delegate) {
      delegate->didDeselectRow(*this, indexPath);
    }
    return;
  }
  if (!allowsMultipleSelection_) {
    for (const auto& other : indexPathsForSelectedRows()) {
      if (other != indexPath) {
        deselectRow(other, false);
        if (delegate) {
          delegate->didDeselectRow(*this, other);
        }
      }
    }
  }
  selected_.insert(indexPath);
  applySelection(indexPath, true, false);
  if (delegate) {
    delegate->didSelectRow(*this, indexPath);
  }
}

void TableView::didTapContent(Point point) {
  if (auto path = indexPathForRowAtPoint(point)) {
    tapRow(*path);
  }
}

}  // namespace platform::ui
