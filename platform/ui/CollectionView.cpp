#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace platform::ui {
namespace {

// Restores a flag when a scope ends, so an early return cannot leave the view stuck in layout.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

std::optional<Size> sizeFrom(const std::optional<std::vector<double>>& numbers) {
  if (!numbers) {
    return std::nullopt;
  }
  return Size{(*numbers)[0], (*numbers)[1]};
}

}  // namespace

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame),
      layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() = default;

std::string CollectionView::describe() const {
  std::string line = ScrollView::describe();
  if (countsLoaded_) {
    int items = 0;
    for (int count : itemCounts_) {
      items += count;
    }
    line += " items=" + std::to_string(items);
  }
  for (const auto& path : selected_) {
    line += " selected=" + path.describe();
  }
  return line;
}

bool CollectionView::setProperty(std::string_view key, const Value& value) {
  auto& layout = *layout_;
  if (key == "scrollDirection") {
    const auto* text = value.string();
    if (!text || (*text != "vertical" && *text != "horizontal")) {
      return false;
    }
    layout.setScrollDirection(*text == "vertical"
                                  ? CollectionViewFlowLayout::ScrollDirection::Vertical
                                  : CollectionViewFlowLayout::ScrollDirection::Horizontal);
  } else if (key == "itemSize" || key == "headerReferenceSize") {
    auto size = sizeFrom(numbersFrom(value, 2));
    if (!size) {
      return false;
    }
    key == "itemSize" ? layout.setItemSize(*size) : layout.setHeaderReferenceSize(*size);
  } else if (key == "sectionInset") {
    auto numbers = numbersFrom(value, 4);
    if (!numbers) {
      return false;
    }
    layout.setSectionInset({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]});
  } else if (key == "minimumLineSpacing" || key == "minimumInteritemSpacing" ||
             key == "allowsSelection" || key == "allowsMultipleSelection") {
    if (!value.isNumber()) {
      return false;
    }
    if (key == "minimumLineSpacing") {
      layout.setMinimumLineSpacing(value.doubleValue());
    } else if (key == "minimumInteritemSpacing") {
      layout.setMinimumInteritemSpacing(value.doubleValue());
    } else if (key == "allowsSelection") {
      setAllowsSelection(value.boolValue());
    } else {
      setAllowsMultipleSelection(value.boolValue());
    }
  } else {
    return ScrollView::setProperty(key, value);
  }
  setNeedsLayout();
  return true;
}

// --- data source, delegate, layout ---

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  setNeedsLayout();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (!layout) {
    return;
  }
  layout_ = std::move(layout);
  prepared_ = false;
  setNeedsLayout();
}

// --- reuse ---

void CollectionView::registerCell(std::string identifier, CellFactory factory) {
  pool_.registerFactory(std::move(identifier), std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(
    std::string_view identifier, const IndexPath& indexPath) {
  if (!pool_.isRegistered(identifier)) {
    Log::write("CollectionView: unable to dequeue a cell with identifier \"" +
               std::string(identifier) + "\" for item " + indexPath.describe() +
               ": no prototype, nib or class is registered for it");
    return nullptr;
  }
  auto cell = pool_.dequeue(identifier, indexPath);
  if (!cell) {
    Log::write("CollectionView: the cell registered for identifier \"" + std::string(identifier) +
               "\" could not be made");
  }
  return cell;
}

// --- data ---

void CollectionView::reloadData() {
  recycleAll();
  countsLoaded_ = false;
  itemCounts_.clear();
  prepared_ = false;
  selected_.clear();
  ++reloads_;
  setNeedsLayout();
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
  auto dataSource = this->dataSource();
  if (!countsLoaded_ || !dataSource) {
    reloadData();
    return;
  }
  const int now = std::max(0, dataSource->numberOfSections(*this));
  if (now != static_cast<int>(itemCounts_.size())) {
    Log::write("CollectionView: reloadSections: the data source now reports " +
               std::to_string(now) + " sections where the collection has " +
               std::to_string(itemCounts_.size()) + "; reloading all data");
    reloadData();
    return;
  }
  for (int section : sections) {
    if (section < 0 || section >= now) {
      Log::write("CollectionView: reloadSections: section " + std::to_string(section) +
                 " is outside the collection's " + std::to_string(now) + "; reloading all data");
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
    std::erase_if(selected_, [section](const IndexPath& path) { return path.section == section; });
    itemCounts_[static_cast<std::size_t>(section)] =
        std::max(0, dataSource->numberOfItems(*this, section));
  }
  prepared_ = false;
  ++reloads_;
  setNeedsLayout();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
  for (const auto& path : indexPaths) {
    if (visibleCells_.count(path) != 0) {
      recycle(path);
    }
  }
  setNeedsLayout();
}

int CollectionView::numberOfSections() {
  loadCountsIfNeeded();
  return static_cast<int>(itemCounts_.size());
}

int CollectionView::numberOfItems(int section) {
  loadCountsIfNeeded();
  if (section < 0 || section >= static_cast<int>(itemCounts_.size())) {
    return 0;
  }
  return itemCounts_[static_cast<std::size_t>(section)];
}

bool CollectionView::isInCounts(const IndexPath& indexPath) const {
  return indexPath.section >= 0 && indexPath.section < static_cast<int>(itemCounts_.size()) &&
         indexPath.row >= 0 &&
         indexPath.row < itemCounts_[static_cast<std::size_t>(indexPath.section)];
}

void CollectionView::loadCountsIfNeeded() {
  if (countsLoaded_) {
    return;
  }
  countsLoaded_ = true;
  itemCounts_.clear();
  prepared_ = false;
  auto dataSource = this->dataSource();
  if (!dataSource) {
    return;
  }
  const int sections = std::max(0, dataSource->numberOfSections(*this));
  for (int section = 0; section < sections; ++section) {
    itemCounts_.push_back(std::max(0, dataSource->numberOfItems(*this, section)));
  }
}

// --- layout ---

bool CollectionView::prepareLayout() {
  loadCountsIfNeeded();
  const unsigned reloads = reloads_;
  auto layout = layout_;  // a callback may swap the layout
  layout->prepare(*this);
  if (reloads != reloads_ || layout != layout_) {
    return false;
  }
  prepared_ = true;
  setContentSize(layout->contentSize());
  return true;
}

void CollectionView::layoutSubviews() {
  if (inLayout_) {
    return;  // a callback asked for a layout while this one runs
  }
  FlagScope inLayout(inLayout_);
  auto self = selfAs<CollectionView>();  // a callback may drop the last reference
  if (!prepareLayout()) {
    return;
  }
  const auto layout = layout_;
  const Rect visible = bounds();
  const auto shown = layout->indexPathsForItems(visible);
  const std::set<IndexPath> wanted(shown.begin(), shown.end());
  // Items that left the view (or the counts) give their cells back first, so that the items
  // coming in can reuse them.
  std::vector<IndexPath> gone;
  for (const auto& [path, cell] : visibleCells_) {
    if (wanted.count(path) == 0) {
      gone.push_back(path);
    }
  }
  for (const auto& path : gone) {
    recycle(path);
  }
  const unsigned reloads = reloads_;
  for (const auto& path : shown) {
    const Rect frame = layout->frameForItem(path).value_or(Rect());
    if (auto found = visibleCells_.find(path); found != visibleCells_.end()) {
      found->second->setFrame(frame);
      continue;
    }
    showCell(path, frame);
    if (reloads != reloads_ || layout != layout_) {
      return;  // the data source reloaded the collection: the next layout starts over
    }
  }
}

void CollectionView::showCell(const IndexPath& indexPath, const Rect& frame) {
  auto dataSource = this->dataSource();
  if (!dataSource) {
    return;
  }
  auto cell = dataSource->cellForItem(*this, indexPath);
  if (!cell) {
    Log::write("CollectionView: the data source gave no cell for item " + indexPath.describe());
    return;
  }
  // A cell handed out for two items shows only at the later one.
  std::erase_if(visibleCells_, [&cell](const auto& entry) { return entry.second == cell; });
  cell->contentView();
  cell->setFrame(frame);
  if (cell->superview().get() != this) {
    addSubview(cell);
  }
  visibleCells_[indexPath] = cell;
  const bool selected = selected_.count(indexPath) != 0;
  if (cell->isSelected() != selected) {
    cell->setSelected(selected);
  }
  if (auto delegate = this->delegate()) {
    delegate->willDisplay(*this, cell, indexPath);
  }
}

void CollectionView::recycle(IndexPath indexPath) {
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

void CollectionView::recycleAll() {
  // In index order, so the pools hand the cells out again in the order the items ask for them.
  while (!visibleCells_.empty()) {
    recycle(visibleCells_.begin()->first);
  }
}

// --- what is on screen ---

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) const {
  auto found = visibleCells_.find(indexPath);
  return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  for (const auto& [path, cell] : visibleCells_) {
    cells.push_back(cell);
  }
  return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> paths;
  for (const auto& [path, cell] : visibleCells_) {
    paths.push_back(path);
  }
  return paths;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  for (const auto& [path, shown] : visibleCells_) {
    if (shown.get() == &cell) {
      return path;
    }
  }
  return std::nullopt;
}

std::optional<Rect> CollectionView::frameForItem(const IndexPath& indexPath) {
  if (!prepared_ && !prepareLayout()) {
    return std::nullopt;
  }
  return isInCounts(indexPath) ? layout_->frameForItem(indexPath) : std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point contentPoint) {
  if (!prepared_ && !prepareLayout()) {
    return std::nullopt;
  }
  return layout_->indexPathForItem(contentPoint);
}

void CollectionView::scrollToItem(const IndexPath& indexPath, ScrollPosition position,
                                  bool animated) {
  const auto rect = frameForItem(indexPath);
  if (!rect) {
    return;
  }
  const Size size = bounds().size;
  Point offset = contentOffset();
  switch (position) {
    case ScrollPosition::None:
      scrollRectToVisible(*rect, animated);
      return;
    case ScrollPosition::Top:
      offset.y = rect->minY();
      break;
    case ScrollPosition::CenteredVertically:
      offset.y = rect->midY() - size.height / 2;
      break;
    case ScrollPosition::Bottom:
      offset.y = rect->maxY() - size.height;
      break;
    case ScrollPosition::Left:
      offset.x = rect->minX();
      break;
    case ScrollPosition::CenteredHorizontally:
      offset.x = rect->midX() - size.width / 2;
      break;
    case ScrollPosition::Right:
      offset.x = rect->maxX() - size.width;
      break;
  }
  setContentOffset(clampedContentOffset(offset), animated);
}

// --- selection ---

void CollectionView::setAllowsSelection(bool allows) {
  allowsSelection_ = allows;
  if (!allows) {
    for (const auto& path : indexPathsForSelectedItems()) {
      deselectItem(path, false);
    }
  }
}

void CollectionView::selectItem(const IndexPath& indexPath, bool animated,
                                ScrollPosition position) {
  loadCountsIfNeeded();
  if (!isInCounts(indexPath)) {
    return;
  }
  if (!allowsMultipleSelection_) {
    for (const auto& other : indexPathsForSelectedItems()) {
      if (other != indexPath) {
        deselectItem(other, animated);
      }
    }
  }
  selected_.insert(indexPath);
  applySelection(indexPath, true);
  if (position != ScrollPosition::None) {
    scrollToItem(indexPath, position, animated);
  }
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool /*animated*/) {
  if (selected_.erase(indexPath) != 0) {
    applySelection(indexPath, false);
  }
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return {selected_.begin(), selected_.end()};
}

void CollectionView::applySelection(const IndexPath& indexPath, bool selected) {
  if (auto cell = cellForItem(indexPath); cell && cell->isSelected() != selected) {
    cell->setSelected(selected);
  }
}

void CollectionView::tapItem(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  if (!allowsSelection_ || !isInCounts(indexPath)) {
    return;
  }
  auto self = selfAs<CollectionView>();  // the delegate may close the screen holding it
  auto delegate = this->delegate();
  if (allowsMultipleSelection_ && selected_.count(indexPath) != 0) {
    deselectItem(indexPath, false);
    if (delegate) {
      delegate->didDeselectItem(*this, indexPath);
    }
    return;
  }
  if (delegate && !delegate->shouldSelectItem(*this, indexPath)) {
    return;
  }
  if (!allowsMultipleSelection_) {
    for (const auto& other : indexPathsForSelectedItems()) {
      if (other != indexPath) {
        deselectItem(other, false);
        if (delegate) {
          delegate->didDeselectItem(*this, other);
        }
      }
    }
  }
  selected_.insert(indexPath);
  applySelection(indexPath, true);
  if (delegate) {
    delegate->didSelectItem(*this, indexPath);
  }
}

void CollectionView::didTapContent(Point point) {
  if (auto path = indexPathForItemAtPoint(point)) {
    tapItem(*path);
  }
}

}  // namespace platform::ui
