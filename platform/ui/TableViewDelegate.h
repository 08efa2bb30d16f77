#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class TableView;
class TableViewCell;
class View;

// Sizes, headers and selection of a table. Every call names the table; every method has the
// platform's default, so a delegate implements only what it needs. A height left unanswered
// (nothing) is the table's rowHeight or sectionHeaderHeight.
class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;

  // Asked at each layout of the table, for every row inside the last reported counts.
  virtual std::optional<double> heightForRow(TableView& /*tableView*/,
                                             const IndexPath& /*indexPath*/) {
    return std::nullopt;
  }
  virtual std::optional<double> heightForHeader(TableView& /*tableView*/, int /*section*/) {
    return std::nullopt;
  }
  // Asked when the header comes into view; the table sizes it to its width and the header height.
  virtual std::shared_ptr<View> viewForHeader(TableView& /*tableView*/, int /*section*/) {
    return nullptr;
  }
  // The cell is in place, in the table, with its frame and selection state.
  virtual void willDisplay(TableView& /*tableView*/, const std::shared_ptr<TableViewCell>& /*cell*/,
                           const IndexPath& /*indexPath*/) {}
  // A person picked or unpicked a row (not called for selectRow / deselectRow in code).
  virtual void didSelectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
  virtual void didDeselectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
};

}  // namespace platform::ui
