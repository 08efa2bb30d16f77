#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/TableView.h"

namespace platform::ui::testing {

// A cell as a loader makes it: the factory builds it and calls awakeFromNib once. `shown` is
// the state a screen leaves in its outlets when it fills the cell.
template <class Base>
class NoteCell : public Base {
 public:
  void awakeFromNib() override { ++awakes; }
  void prepareForReuse() override {
    Base::prepareForReuse();
    ++reuses;
  }
  int awakes = 0;
  int reuses = 0;
  std::string shown;
};
using NoteTableCell = NoteCell<TableViewCell>;
using NoteCollectionCell = NoteCell<CollectionViewCell>;

// A factory in the loader's manner, counting the cells it makes.
template <class Cell>
std::function<std::shared_ptr<Cell>()> nibFactory(int& made) {
  return [&made] {
    ++made;
    auto cell = std::make_shared<Cell>();
    cell->awakeFromNib();
    return cell;
  };
}

// One section of texts, as a screen's model. Records every cell request, and every request for a
// row the model no longer has (a read past its end).
class TextList : public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TextList(std::vector<std::string> rows) : rows(std::move(rows)) {}

  int numberOfRows(TableView&, int) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
    asked.push_back(path);
    auto cell = std::dynamic_pointer_cast<NoteTableCell>(table.dequeueReusableCell("Note", path));
    if (path.row >= static_cast<int>(rows.size())) {
      ++readsPastEnd;
      return cell;
    }
    // Like the screens: fill a cell only when the row asks for it, keeping what was there.
    if (!rows[static_cast<std::size_t>(path.row)].empty()) {
      cell->shown = rows[static_cast<std::size_t>(path.row)];
    }
    return cell;
  }
  std::optional<double> heightForRow(TableView&, const IndexPath&) override { return height; }
  void didSelectRow(TableView& table, const IndexPath& path) override {
    events.push_back("select " + path.describe());
    if (deselectOnSelect) {
      table.deselectRow(path, true);
    }
  }
  void didDeselectRow(TableView&, const IndexPath& path) override {
    events.push_back("deselect " + path.describe());
  }

  std::vector<std::string> rows;
  std::vector<IndexPath> asked;
  std::vector<std::string> events;
  int readsPastEnd = 0;
  double height = 40;
  bool deselectOnSelect = false;
};

// Captures log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { Log::setSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::string_view text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> lines;
};

inline std::vector<std::string> shownTexts(const TableView& table) {
  std::vector<std::string> texts;
  for (const auto& cell : table.visibleCells()) {
    texts.push_back(std::static_pointer_cast<NoteTableCell>(cell)->shown);
  }
  return texts;
}

}  // namespace platform::ui::testing
