#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ListCells.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionCounts.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {

class Nib;

// A vertical list of rows in sections, each section optionally under a header view.
//
// The data source reports counts when the table loads (its first layout after being made, or
// after reloadData); they stay the table's counts until the next reload, and the table asks for
// rows and heights only inside them. Each layout pass asks the delegate for every height again,
// places the rows and realises the cells of the rows inside the bounds: layoutIfNeeded leaves
// exactly those cells in the table, so tests can fetch them with cellForRow.
//
// Cells leaving the screen, or dropped by a reload, go to the reuse pool of their identifier and
// come back from dequeueReusableCell with the state they had; a reload gives each row back the
// cell it showed before when the identifiers match.
//
// Data source and delegate are weak: a table whose source went away shows nothing and calls no
// one.
class TableView : public ScrollView {
 public:
  using CellFactory = ReusePool<TableViewCell>::Factory;

  enum class SeparatorStyle { None, SingleLine };
  // Row animations are accepted and have no duration here: the rows change at once.
  enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
  enum class ScrollPosition { None, Top, Middle, Bottom };

  static constexpr double kDefaultRowHeight = 44;

  explicit TableView(Rect frame = {});
  ~TableView() override;

  std::string className() const override { return "TableView"; }
  std::string describe() const override;
  // rowHeight, sectionHeaderHeight, separatorStyle ("none", "singleLine"), allowsSelection,
  // allowsMultipleSelection; then the keys of ScrollView.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  // --- data source and delegate (never owned) ---
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

  // --- appearance ---
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height);
  SeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(SeparatorStyle style) { separatorStyle_ = style; }

  // --- reuse ---
  // The storyboard's prototypes, nibs and code-made cell classes all register this way. The
  // factory makes a complete cell (outlets connected, awakeFromNib called); the table calls it
  // once per cell it makes and sets the cell's reuse identifier.
  void registerCell(std::string identifier, CellFactory factory);
  bool isRegistered(std::string_view identifier) const {
    return cells_.pool().isRegistered(identifier);
  }
  // Cells of `identifier` come from `nib`, whose root object must be a TableViewCell binding its
  // own outlets: each one fresh, wired and awakened. False, with a log line naming the nib and what
  // is wrong, when the nib cannot make such a cell; the identifier then keeps its registration.
  bool registerNib(const std::shared_ptr<const Nib>& nib, std::string identifier);
  // A cell that left the screen (prepared for reuse, its own state kept) or a new one from the
  // registered factory; nothing for an identifier with neither, so the caller can make its own.
  std::shared_ptr<TableViewCell> dequeueReusableCell(std::string_view identifier);
  // The same, for the row being filled; the identifier must be registered. An identifier that is
  // not is a configuration error: it is logged, naming it, and gives nothing.
  std::shared_ptr<TableViewCell> dequeueReusableCell(std::string_view identifier,
                                                     const IndexPath& indexPath);
  std::size_t queuedCellCount(std::string_view identifier) const {
    return cells_.pool().queuedCount(identifier);
  }

  // --- data ---
  // Forgets the counts, the cells on screen (to the reuse pools), the headers and the selection;
  // the next layout asks the data source again.
  void reloadData();
  // Asks again for the rows of these sections and their cells at the next layout. When the data
  // source now reports a different number of sections, or a section outside the table is named,
  // the table cannot update in place: it logs why and reloads everything.
  void reloadSections(const std::vector<int>& sections,
                      RowAnimation animation = RowAnimation::Automatic);
  // Asks again for these rows' cells at the next layout (rows outside the counts are ignored).
  void reloadRows(const std::vector<IndexPath>& indexPaths,
                  RowAnimation animation = RowAnimation::Automatic);
  // The table's counts: those the data source last reported (loading them first if needed).
  int numberOfSections();
  int numberOfRows(int section);

  // --- what is on screen ---
  // The cell showing this row, or nothing when the row is not realised (off screen, or outside
  // the counts).
  std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath) const;
  // In index order.
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The header on screen for a section, or nothing.
  std::shared_ptr<View> headerView(int section) const;
  // A row's frame in content coordinates as of the last layout (loading and measuring first when
  // the table has not been laid out); nothing for a row outside the counts.
  std::optional<Rect> rectForRow(const IndexPath& indexPath);
  std::optional<IndexPath> indexPathForRowAtPoint(Point contentPoint);
  // Scrolls so the row shows at the given place (None: as little as needed).
  void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

  // --- selection ---
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows);
  // Selection in code: no delegate call, as on the phone. Selecting in a single-selection table
  // drops the previous selection.
  void selectRow(const IndexPath& indexPath, bool animated,
                 ScrollPosition position = ScrollPosition::None);
  void deselectRow(const IndexPath& indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  // What a person's tap on a row does: unless selection is off or the row is outside the counts,
  // the row becomes selected (in a single-selection table the previous one is deselected, with
  // didDeselectRow) and the delegate hears didSelectRow. In a multiple-selection table a tap on a
  // selected row deselects it.
  void tapRow(const IndexPath& indexPath);

  void layoutSubviews() override;

 protected:
  void didTapContent(Point point) override;

 private:
  struct SectionGeometry {
    double headerY = 0;
    double headerHeight = 0;
    std::vector<double> rowY;
    std::vector<double> rowHeight;
  };

  void loadCountsIfNeeded();
  void measure();
  Rect rowFrame(const IndexPath& indexPath) const;
  void dropHeader(int section);
  void realiseVisibleRows(const Rect& visible);
  void realiseVisibleHeaders(const Rect& visible);
  void showCell(const IndexPath& indexPath, const Rect& frame);

  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  double rowHeight_ = kDefaultRowHeight;
  double sectionHeaderHeight_ = 0;
  SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;

  SectionCounts counts_;
  ListCells<TableViewCell> cells_{*this, "TableView", "row"};
  std::vector<SectionGeometry> geometry_;
  bool measured_ = false;
  std::map<int, std::shared_ptr<View>> headerViews_;
  // The row whose cell the data source is being asked for, so that a dequeue without an index
  // path can still hand the row its previous cell.
  std::optional<IndexPath> filling_;
  bool inLayout_ = false;
};

}  // namespace platform::ui
