#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class TableView;
class TableViewCell;

// What a table shows. Every call names the table, so one object can feed several lists. The table
// asks for cells only inside the counts this source last reported (until the next reload), so a
// model that shrank without a reload is never read past the counts it gave, though it may still
// be asked for rows it no longer has: guard the model, or reload after changing it.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;

  virtual int numberOfSections(TableView& /*tableView*/) { return 1; }
  virtual int numberOfRows(TableView& tableView, int section) = 0;
  // Usually a dequeued cell, filled for the row. Nothing leaves the row empty (and is logged).
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView,
                                                    const IndexPath& indexPath) = 0;
};

}  // namespace platform::ui
