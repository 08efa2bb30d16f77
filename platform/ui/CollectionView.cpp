/*
 * Loads section counts from the weak data source on demand, has the flow layout turn them into
 * frames, and at each layoutSubviews realises cells for the items meeting the bounds through
 * cells_, after recycling the cells of items that left. Every reload bumps reloads_, so
 * prepareLayout and layoutSubviews can tell that a callback reloaded or swapped the layout during
 * a pass and abandon it. prepared_ records whether layout_ holds frames for the current counts;
 * frame and hit queries prepare first when it is false. Selection lives in cells_: tapItem
 * consults and notifies the delegate, selectItem and deselectItem do not.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScopedFlag.h"

namespace platform::ui {
namespace {

// Reads the first two numbers as width and height, so it relies on its caller having asked
// numbersFrom for two; absent input gives nothing.
std::optional<Size> sizeFrom(const std::optional<std::vector<double>>& numbers) {
  if (!numbers) {
    return std::nullopt;
  }
  return Size{(*numbers)[0], (*numbers)[1]};
}

}  // namespace

// A null layout is replaced by a default flow layout; with setCollectionViewLayout ignoring null,
// layout_ is never null.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame),
      layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() = default;

// The item total appears only once counts are loaded, so describing never triggers data source
// calls.
std::string CollectionView::describe() const {
  std::string line = ScrollView::describe();
  if (counts_.isLoaded()) {
    line += " items=" + std::to_string(counts_.total());
  }
  for (const auto& path : cells_.selectedIndexPaths()) {
    line += " selected=" + path.describe();
  }
  return line;
}

// Keys handled here mark the collection for layout and return true. A value of the wrong kind
// returns false before anything changes. Other keys go to ScrollView, whose answer is returned
// without the setNeedsLayout below.
bool CollectionView::setProperty(std::string_view key, const Value& value) {
  auto& layout = *layout_;
  if (key == "scrollDirection") {
    const auto* text = value.string();
    // Only these two exact strings are accepted; anything else, or a non-string, is rejected.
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
    // The same parsed size goes to whichever of the two setters the key names.
    key == "itemSize" ? layout.setItemSize(*size) : layout.setHeaderReferenceSize(*size);
  } else if (key == "sectionInset") {
    auto numbers = numbersFrom(value, 4);
    if (!numbers) {
      return false;
    }
    layout.setSectionInset({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]});
  } else if (key == "minimumLineSpacing" || key == "minimumInteritemSpacing" ||
             key == "allowsSelection" || key == "allowsMultipleSelection") {
    // The two selection flags are also taken from a number, read with boolValue.
    if (!value.isNumber()) {
      return false;
    }
    if (key == "minimumLineSpacing") {
      layout.setMinimumLineSpacing(value.doubleValue());
    } else if (key == "minimumInteritemSpacing") {
      layout.setMinimumInteritemSpacing(value.doubleValue());
    } else if (key == "allowsSelection") {
      // Turning selection off also deselects every selected item.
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
  // A new data source starts from scratch: counts, cells on screen and selection are dropped.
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
  // prepared_ is cleared so the next frame query or layout pass prepares the new layout instead of
  // reading stale frames.
  layout_ = std::move(layout);
  prepared_ = false;
  setNeedsLayout();
}

// --- reuse ---

void CollectionView::registerCell(std::string identifier, CellFactory factory) {
  cells_.pool().registerFactory(std::move(identifier), std::move(factory));
}

bool CollectionView::registerNib(const std::shared_ptr<const Nib>& nib, std::string identifier) {
  // Nib::collectionViewCellFactory is how the nib is asked to produce each cell for this
  // identifier.
  return cells_.registerNib(nib, std::move(identifier), &Nib::collectionViewCellFactory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(
    std::string_view identifier, const IndexPath& indexPath) {
  return cells_.dequeueRegistered(identifier, indexPath);
}

// --- data ---

void CollectionView::reloadData() {
  // Cells go back to their pools before the counts are forgotten. The bump of reloads_ is what
  // tells a layout pass running under a callback that its work is void.
  cells_.recycleAll();
  counts_.forget();
  prepared_ = false;
  cells_.forgetSelection();
  ++reloads_;
  setNeedsLayout();
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
  auto dataSource = this->dataSource();
  // Without loaded counts there is nothing to update in place, and without a data source nothing
  // to ask, so both fall back to a full reload.
  if (!counts_.isLoaded() || !dataSource) {
    reloadData();
    return;
  }
  // A negative section count is treated as zero before it is compared with the loaded counts.
  const int now = std::max(0, dataSource->numberOfSections(*this));
  // whyNotReloadable gives a reason only when the sections cannot be updated in place; the reason
  // is logged before the full reload.
  if (auto why = counts_.whyNotReloadable(now, sections, "collection")) {
    Log::write("CollectionView: reloadSections: " + *why + "; reloading all data");
    reloadData();
    return;
  }
  // Only the named sections lose their cells and get a fresh item count; the other sections keep
  // both.
  for (int section : sections) {
    cells_.resetSection(section);
    counts_.recount(section, dataSource->numberOfItems(*this, section));
  }
  // Like reloadData, this invalidates the frames and bumps reloads_, so a pass in progress stops.
  prepared_ = false;
  ++reloads_;
  setNeedsLayout();
}

// Counts stay as they are; recycling only makes the next layout pass ask the data source for these
// items' cells again.
void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
  for (const auto& path : indexPaths) {
    cells_.recycle(path);
  }
  setNeedsLayout();
}

int CollectionView::numberOfSections() {
  loadCountsIfNeeded();
  return counts_.sections();
}

int CollectionView::numberOfItems(int section) {
  loadCountsIfNeeded();
  return counts_.count(section);
}

void CollectionView::loadCountsIfNeeded() {
  if (counts_.isLoaded()) {
    return;
  }
  // New counts make any earlier frames stale.
  prepared_ = false;
  auto dataSource = this->dataSource();
  // Both lambdas use the local dataSource by reference, so they are only valid while load runs. No
  // data source gives zero sections.
  counts_.load([&] { return dataSource ? dataSource->numberOfSections(*this) : 0; },
               [&](int section) { return dataSource->numberOfItems(*this, section); });
}

// --- layout ---

bool CollectionView::prepareLayout() {
  loadCountsIfNeeded();
  const unsigned reloads = reloads_;
  // The local copy keeps the running layout alive even if a callback replaces layout_.
  auto layout = layout_;  // a callback may swap the layout
  layout->prepare(*this);
  // A reload or a new layout during prepare leaves these frames describing the wrong data; the
  // content size is set only when they still stand.
  if (reloads != reloads_ || layout != layout_) {
    return false;
  }
  prepared_ = true;
  setContentSize(layout->contentSize());
  return true;
}

void CollectionView::layoutSubviews() {
  // A layout requested from inside a callback of this pass is ignored rather than run recursively.
  if (inLayout_) {
    return;  // a callback asked for a layout while this one runs
  }
  ScopedFlag inLayout(inLayout_);
  // Holding a reference keeps this collection alive to the end of the pass.
  auto self = selfAs<CollectionView>();  // a callback may drop the last reference
  if (!prepareLayout()) {
    return;
  }
  const auto layout = layout_;
  const Rect visible = bounds();
  // Paths come in section order, then item order, which is the order cells are created in.
  const auto shown = layout->indexPathsForItems(visible);
  const std::set<IndexPath> wanted(shown.begin(), shown.end());
  // Items that left the view (or the counts) give their cells back first, so that the items
  // coming in can reuse them.
  cells_.recycleIf([&wanted](const IndexPath& path) { return wanted.count(path) == 0; });
  const unsigned reloads = reloads_;
  for (const auto& path : shown) {
    // An item with no frame gets an empty rect.
    const Rect frame = layout->frameForItem(path).value_or(Rect());
    // A true from move means the item already has a cell; no data source call is made for it.
    if (cells_.move(path, frame)) {
      continue;
    }
    showCell(path, frame);
    // Creating a cell called into the data source, which may have reloaded or swapped the layout;
    // the remaining paths would then be stale.
    if (reloads != reloads_ || layout != layout_) {
      return;  // the data source reloaded the collection: the next layout starts over
    }
  }
}

void CollectionView::showCell(const IndexPath& indexPath, const Rect& frame) {
  auto dataSource = this->dataSource();
  // Without a data source the item stays empty.
  if (!dataSource) {
    return;
  }
  auto cell = dataSource->cellForItem(*this, indexPath);
  // willDisplay is sent only for a cell that cells_.show accepted and placed.
  if (!cells_.show(indexPath, cell, frame)) {
    return;
  }
  if (auto delegate = this->delegate()) {
    delegate->willDisplay(*this, cell, indexPath);
  }
}

// --- what is on screen ---

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) const {
  return cells_.cellAt(indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  return cells_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  return cells_.indexPaths();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  return cells_.indexPathOf(cell);
}

std::optional<Rect> CollectionView::frameForItem(const IndexPath& indexPath) {
  // Prepares only when needed; if a callback reloaded during that prepare there are no trustworthy
  // frames, so nothing is returned.
  if (!prepared_ && !prepareLayout()) {
    return std::nullopt;
  }
  // The counts check keeps paths outside the loaded counts from reaching the layout.
  return counts_.contains(indexPath) ? layout_->frameForItem(indexPath) : std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point contentPoint) {
  if (!prepared_ && !prepareLayout()) {
    return std::nullopt;
  }
  return layout_->indexPathForItem(contentPoint);
}

void CollectionView::scrollToItem(const IndexPath& indexPath, ScrollPosition position,
                                  bool animated) {
  // Computing the frame may prepare the layout; an item without a frame is not scrolled to.
  const auto rect = frameForItem(indexPath);
  if (!rect) {
    return;
  }
  const Size size = bounds().size;
  Point offset = contentOffset();
  // Each case moves one axis and keeps the other from the current offset. Example with bounds
  // height 600 and item y 300 to 350: Top gives y 300, CenteredVertically 325 - 300 = 25, Bottom
  // 350 - 600 = -250, which clampedContentOffset then limits.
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
    // The selected paths come back by value, so deselecting inside the loop does not disturb the
    // iteration; these deselections are unanimated.
    for (const auto& path : indexPathsForSelectedItems()) {
      deselectItem(path, false);
    }
  }
}

void CollectionView::selectItem(const IndexPath& indexPath, bool animated,
                                ScrollPosition position) {
  // Counts are loaded so a path outside them can be ignored.
  loadCountsIfNeeded();
  if (!counts_.contains(indexPath)) {
    return;
  }
  // The multiple-selection flag decides whether the previous selection is dropped.
  cells_.select(indexPath, animated, allowsMultipleSelection_);
  if (position != ScrollPosition::None) {
    scrollToItem(indexPath, position, animated);
  }
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool animated) {
  cells_.deselect(indexPath, animated);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return cells_.selectedIndexPaths();
}

void CollectionView::tapItem(const IndexPath& indexPath) {
  loadCountsIfNeeded();
  // A tap on an item outside the counts, or with selection off, changes nothing and reaches no
  // delegate.
  if (!allowsSelection_ || !counts_.contains(indexPath)) {
    return;
  }
  auto self = selfAs<CollectionView>();  // the delegate may close the screen holding it
  auto delegate = this->delegate();
  // Without a delegate every tap is allowed; the second lambda turns each change that cells_.tap
  // reports into didSelectItem or didDeselectItem.
  cells_.tap(
      indexPath, allowsMultipleSelection_,
      [&] { return !delegate || delegate->shouldSelectItem(*this, indexPath); },
      [&](const IndexPath& path, bool selected) {
        if (!delegate) {
          return;
        }
        if (selected) {
          delegate->didSelectItem(*this, path);
        } else {
          delegate->didDeselectItem(*this, path);
        }
      });
}

void CollectionView::didTapContent(Point point) {
  // The point is in content coordinates; a tap between items does nothing.
  if (auto path = indexPathForItemAtPoint(point)) {
    tapItem(*path);
  }
}

}  // namespace platform::ui
