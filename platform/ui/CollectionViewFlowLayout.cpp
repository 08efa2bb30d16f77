/*
 * Places a collection's items as a flow: items fill lines along the axis that does not scroll,
 * lines stack along the scrolling axis, and sections follow one another. prepare gathers every
 * count from the view, askMetrics lays the delegate's per-section answers over the layout's own
 * properties and makes them usable, and placeSection places one section and returns where the next
 * begins. The frames stay in sections_ until the next prepare; frameForItem, frameForHeader and
 * the two hit tests only read them. Each property setter asks the view seen at the last prepare to
 * lay out again.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

namespace platform::ui {
namespace {

// Items whose lengths add up to the line's room within this much still fit (sizes are often
// fractions of a frame, such as a width / 4).
constexpr double kFitTolerance = 1e-6;

// NaN, infinities, zero and negative lengths all become 0.
double usableLength(double value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}

Size usableSize(Size size) {
  return {usableLength(size.width), usableLength(size.height)};
}

EdgeInsets usableInsets(EdgeInsets insets) {
  // Insets may stay negative; only non-finite values become 0.
  auto finite = [](double value) { return std::isfinite(value) ? value : 0; };
  return {finite(insets.top), finite(insets.left), finite(insets.bottom), finite(insets.right)};
}

// Whether two rects share some area; an item of no size counts when its origin is inside.
bool meets(const Rect& item, const Rect& area) {
  // A zero-sized item counts only when its origin lies in the half-open area: at y 600 with an
  // area from 0 to 600 it is left out.
  if (item.width() == 0 || item.height() == 0) {
    return item.minX() >= area.minX() && item.minX() < area.maxX() && item.minY() >= area.minY() &&
           item.minY() < area.maxY();
  }
  return item.minX() < area.maxX() && item.maxX() > area.minX() && item.minY() < area.maxY() &&
         item.maxY() > area.minY();
}

}  // namespace

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction) {
  scrollDirection_ = direction;
  invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(Size size) {
  itemSize_ = size;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
  minimumLineSpacing_ = spacing;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
  minimumInteritemSpacing_ = spacing;
  invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(EdgeInsets insets) {
  sectionInset_ = insets;
  invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(Size size) {
  headerReferenceSize_ = size;
  invalidateLayout();
}

void CollectionViewFlowLayout::invalidateLayout() {
  // Before the first prepare there is no view to tell, so setters only store.
  if (auto view = view_.lock()) {
    view->setNeedsLayout();
  }
}

CollectionViewFlowLayout::SectionMetrics CollectionViewFlowLayout::askMetrics(CollectionView& view,
                                                                              int section,
                                                                              int count) {
  // Only a delegate that is a CollectionViewDelegateFlowLayout is asked; any other leaves the
  // layout's own properties.
  auto delegate = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view.delegate());
  SectionMetrics metrics;
  metrics.insets = sectionInset_;
  metrics.lineSpacing = minimumLineSpacing_;
  metrics.interitemSpacing = minimumInteritemSpacing_;
  metrics.header = headerReferenceSize_;
  if (delegate) {
    metrics.insets = delegate->insetForSection(view, *this, section).value_or(metrics.insets);
    metrics.lineSpacing =
        delegate->minimumLineSpacing(view, *this, section).value_or(metrics.lineSpacing);
    metrics.interitemSpacing =
        delegate->minimumInteritemSpacing(view, *this, section).value_or(metrics.interitemSpacing);
    metrics.header =
        delegate->referenceSizeForHeader(view, *this, section).value_or(metrics.header);
  }
  // Sanitising comes after the delegate's overrides, so its answers are cleaned too.
  metrics.insets = usableInsets(metrics.insets);
  metrics.lineSpacing = usableLength(metrics.lineSpacing);
  metrics.interitemSpacing = usableLength(metrics.interitemSpacing);
  metrics.header = usableSize(metrics.header);
  // Every item's size is asked again at each prepare; an item without an answer takes itemSize_.
  for (int item = 0; item < count; ++item) {
    std::optional<Size> size;
    if (delegate) {
      size = delegate->sizeForItem(view, *this, IndexPath{section, item});
    }
    metrics.items.push_back(usableSize(size.value_or(itemSize_)));
  }
  return metrics;
}

void CollectionViewFlowLayout::prepare(CollectionView& view) {
  // Remembers the view so later property changes can ask it to lay out.
  view_ = view.weak_from_this();
  const bool vertical = scrollDirection_ == ScrollDirection::Vertical;
  const Size bounds = view.bounds().size;
  const EdgeInsets inset = view.contentInset();
  // The room of a line: a 320-wide view with left and right content insets of 10 gives 300, never
  // below 0.
  const double lineLength = std::max(0.0, vertical ? bounds.width - inset.left - inset.right
                                                   : bounds.height - inset.top - inset.bottom);

  // Counts first, then every answer, then the placing: callbacks never see a half-built layout.
  std::vector<int> counts;
  // All counts are read before any metrics callback runs, so callbacks never see a half-built
  // layout.
  const int sectionCount = view.numberOfSections();
  for (int section = 0; section < sectionCount; ++section) {
    counts.push_back(view.numberOfItems(section));
  }
  std::vector<SectionMetrics> metrics;
  for (int section = 0; section < sectionCount; ++section) {
    metrics.push_back(askMetrics(view, section, counts[static_cast<std::size_t>(section)]));
  }
  std::vector<SectionFrames> sections(metrics.size());
  double position = 0;
  for (std::size_t s = 0; s < metrics.size(); ++s) {
    position = placeSection(metrics[s], position, lineLength, sections[s]);
  }
  sections_ = std::move(sections);
  // The line length spans the fixed axis and the final position the scrolling one.
  contentSize_ = vertical ? Size{lineLength, position} : Size{position, lineLength};
}

double CollectionViewFlowLayout::placeSection(const SectionMetrics& metrics, double position,
                                              double lineLength, SectionFrames& frames) const {
  // "Along" runs with a line (x when scrolling vertically), "across" with the scrolling.
  const bool vertical = scrollDirection_ == ScrollDirection::Vertical;
  auto along = [vertical](Size size) { return vertical ? size.width : size.height; };
  auto across = [vertical](Size size) { return vertical ? size.height : size.width; };
  auto place = [vertical](double a, double c, Size size) {
    return vertical ? Rect(a, c, size.width, size.height) : Rect(c, a, size.width, size.height);
  };
  const EdgeInsets& insets = metrics.insets;
  const double lineStart = vertical ? insets.left : insets.top;
  const double lineEnd = vertical ? insets.right : insets.bottom;
  // Room for items once the section's own insets along the line are taken off, never below 0.
  const double room = std::max(0.0, lineLength - lineStart - lineEnd);

  const double headerThickness = across(metrics.header);
  frames.header = vertical ? Rect(0, position, lineLength, headerThickness)
                           : Rect(position, 0, headerThickness, lineLength);
  // Items start after the header's thickness and the section's leading inset.
  position += headerThickness + (vertical ? insets.top : insets.left);

  // Lines as [first, end) ranges of items.
  const auto& items = metrics.items;
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t first = 0;
  double used = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double length = along(items[i]);
    // The first item of a line always goes in, even when it is longer than the room. Example with
    // room 300, items 100 long and spacing 10: 100, then 210, then 320 exceeds 300, so each line
    // holds two items.
    if (i > first && used + metrics.interitemSpacing + length > room + kFitTolerance) {
      lines.emplace_back(first, i);
      first = i;
      used = length;
    } else {
      used += (i > first ? metrics.interitemSpacing : 0) + length;
    }
  }
  if (first < items.size()) {
    lines.emplace_back(first, items.size());
  }

  frames.items.assign(items.size(), Rect());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto [begin, end] = lines[k];
    const bool last = k + 1 == lines.size();
    double thickness = 0;
    double lengths = 0;
    for (std::size_t i = begin; i < end; ++i) {
      thickness = std::max(thickness, across(items[i]));
      lengths += along(items[i]);
    }
    const std::size_t count = end - begin;
    double a = lineStart;
    double gap = metrics.interitemSpacing;
    // A single item is centred in the room: 100 long in 300 starts 100 past lineStart.
    if (count == 1) {
      a = lineStart + (room - lengths) / 2;
    } else if (!last) {
      // Full lines spread the slack into the gaps: two 100-long items in 300 get a gap of 100,
      // landing at 0 and 200. The last line keeps the minimum spacing and stays at lineStart.
      gap = std::max(gap, (room - lengths) / static_cast<double>(count - 1));
    }
    for (std::size_t i = begin; i < end; ++i) {
      // Each item is centred across within the line's thickness, the largest across-length in the
      // line.
      frames.items[i] = place(a, position + (thickness - across(items[i])) / 2, items[i]);
      a += along(items[i]) + gap;
    }
    // Line spacing goes only between lines, not after the last.
    position += thickness + (last ? 0 : metrics.lineSpacing);
  }
  // A section without items still takes its header and both scrolling-axis insets.
  return position + (vertical ? insets.bottom : insets.right);
}

std::optional<Rect> CollectionViewFlowLayout::frameForItem(const IndexPath& indexPath) const {
  // Paths outside the frames of the last prepare, or any path before the first, give nothing.
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size())) {
    return std::nullopt;
  }
  const auto& items = sections_[static_cast<std::size_t>(indexPath.section)].items;
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(items.size())) {
    return std::nullopt;
  }
  return items[static_cast<std::size_t>(indexPath.row)];
}

std::optional<Rect> CollectionViewFlowLayout::frameForHeader(int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) {
    return std::nullopt;
  }
  return sections_[static_cast<std::size_t>(section)].header;
}

// Checks every item of every section against the rect; results are in section, then item order.
std::vector<IndexPath> CollectionViewFlowLayout::indexPathsForItems(const Rect& rect) const {
  std::vector<IndexPath> paths;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& items = sections_[s].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (meets(items[i], rect)) {
        paths.push_back({static_cast<int>(s), static_cast<int>(i)});
      }
    }
  }
  return paths;
}

// Returns the first item in section and item order whose frame contains the point.
std::optional<IndexPath> CollectionViewFlowLayout::indexPathForItem(Point point) const {
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& items = sections_[s].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].contains(point)) {
        return IndexPath{static_cast<int>(s), static_cast<int>(i)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace platform::ui
