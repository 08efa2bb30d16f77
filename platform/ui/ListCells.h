#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The cells a table or collection view shows, by index path, with the reuse pools they go back
// to and the selection: the plumbing both lists share. The list decides where its rows or items
// go and which delegate hears what; this keeps the cells on screen, the list's subviews, the
// pools and the selection consistent with each other.
//
// `Cell` is a ReusableCell with setSelected(selected, animated) or setSelected(selected).
template <class Cell>
class ListCells {
 public:
  using Factory = typename ReusePool<Cell>::Factory;

  // `list` owns this and takes the cells as subviews. `name` begins the log lines ("TableView");
  // `element` is what one cell shows in them ("row").
  ListCells(View& list, std::string_view name, std::string_view element)
      : list_(list), name_(name), element_(element) {}
  ListCells(const ListCells&) = delete;
  ListCells& operator=(const ListCells&) = delete;

  // --- reuse ---

  ReusePool<Cell>& pool() { return pool_; }
  const ReusePool<Cell>& pool() const { return pool_; }

  // What a list's registerNib does: registers under `identifier` the cells that `nib` makes
  // through `cellFactory`, its factory for this list's kind of cell. False when there is no nib
  // (logged here, naming the identifier) or when the nib makes no such cell (the nib logs why).
  // A template only so that this header need not include the nib's.
  template <class NibType>
  bool registerNib(const std::shared_ptr<const NibType>& nib, std::string identifier,
                   Factory (NibType::*cellFactory)() const) {
    if (!nib) {
      Log::write(name_ + ": no nib to register for identifier \"" + identifier + "\"");
      return false;
    }
    auto factory = (*nib.*cellFactory)();
    if (!factory) {
      return false;
    }
    pool_.registerFactory(std::move(identifier), std::move(factory));
    return true;
  }

  // A cell for `indexPath` from the pool of an identifier that must be registered. One that is
  // not is a configuration error: it is logged, naming it, and gives nothing.
  std::shared_ptr<Cell> dequeueRegistered(std::string_view identifier, const IndexPath& indexPath) {
    if (!pool_.isRegistered(identifier)) {
      Log::write(name_ + ": unable to dequeue a cell with identifier \"" + std::string(identifier) +
                 "\" for " + element_ + " " + indexPath.describe() +
                 ": no prototype, nib or class is registered for it");
      return nullptr;
    }
    auto cell = pool_.dequeue(identifier, indexPath);
    if (!cell) {
      Log::write(name_ + ": the cell registered for identifier \"" + std::string(identifier) +
                 "\" could not be made");
    }
    return cell;
  }

  // --- the cells on screen ---

  std::shared_ptr<Cell> cellAt(const IndexPath& indexPath) const {
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
  }
  bool shows(const IndexPath& indexPath) const { return visible_.count(indexPath) != 0; }
  // In index order.
  std::vector<std::shared_ptr<Cell>> cells() const {
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& [path, cell] : visible_) {
      cells.push_back(cell);
    }
    return cells;
  }
  std::vector<IndexPath> indexPaths() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) {
      paths.push_back(path);
    }
    return paths;
  }
  std::optional<IndexPath> indexPathOf(const Cell& cell) const {
    for (const auto& [path, shown] : visible_) {
      if (shown.get() == &cell) {
        return path;
      }
    }
    return std::nullopt;
  }

  // Moves the cell showing `indexPath` to `frame`; false when none shows it.
  bool move(const IndexPath& indexPath, const Rect& frame) {
    auto found = visible_.find(indexPath);
    if (found == visible_.end()) {
      return false;
    }
    found->second->setFrame(frame);
    return true;
  }

  // Puts the cell the data source gave for `indexPath` on screen at `frame`, in the selection
  // state of its place. False, with a log line, when the data source gave none.
  bool show(const IndexPath& indexPath, const std::shared_ptr<Cell>& cell, const Rect& frame) {
    if (!cell) {
      Log::write(name_ + ": the data source gave no cell for " + element_ + " " +
                 indexPath.describe());
      return false;
    }
    // A cell handed out for two places shows only at the later one.
    std::erase_if(visible_, [&cell](const auto& entry) { return entry.second == cell; });
    cell->contentView();
    cell->setFrame(frame);
    if (cell->superview().get() != &list_) {
      list_.addSubview(cell);
    }
    visible_[indexPath] = cell;
    const bool selected = selected_.count(indexPath) != 0;
    if (cell->isSelected() != selected) {
      setCellSelected(*cell, selected, false);
    }
    return true;
  }

  // Takes the cell off screen and files it in its pool, remembering where it showed. By value:
  // callers pass keys of the map it erases from.
  void recycle(IndexPath indexPath) {
    auto found = visible_.find(indexPath);
    if (found == visible_.end()) {
      return;
    }
    auto cell = std::move(found->second);
    visible_.erase(found);
    if (cell->superview().get() == &list_) {
      cell->removeFromSuperview();
    }
    pool_.enqueue(cell, indexPath);
  }
  // Recycles the cells of the places for which `gone(indexPath)` is true. All are picked before
  // the first goes, so that the places coming in next can reuse every one of them.
  template <class Gone>
  void recycleIf(Gone&& gone) {
    std::vector<IndexPath> leaving;
    for (const auto& [path, cell] : visible_) {
      if (gone(path)) {
        leaving.push_back(path);
      }
    }
    for (const auto& path : leaving) {
      recycle(path);
    }
  }
  void recycleAll() {
    // In index order, so the pools hand the cells out again in the order the places ask for them.
    while (!visible_.empty()) {
      recycle(visible_.begin()->first);
    }
  }
  // A section asked for again: its cells go to the pools and its selection is forgotten.
  void resetSection(int section) {
    recycleIf([section](const IndexPath& path) { return path.section == section; });
    std::erase_if(selected_, [section](const IndexPath& path) { return path.section == section; });
  }

  // --- selection ---

  bool isSelected(const IndexPath& indexPath) const { return selected_.count(indexPath) != 0; }
  // In index order.
  std::vector<IndexPath> selectedIndexPaths() const { return {selected_.begin(), selected_.end()}; }
  // Forgets the selection without touching cells (a reload takes them all off screen anyway).
  void forgetSelection() { selected_.clear(); }

  // Selection in code: no delegate hears it. Unless `multiple`, the other selected places are
  // deselected first.
  void select(const IndexPath& indexPath, bool animated, bool multiple) {
    if (!multiple) {
      for (const auto& other : selectedIndexPaths()) {
        if (other != indexPath) {
          deselect(other, animated);
        }
      }
    }
    selected_.insert(indexPath);
    apply(indexPath, true, animated);
  }
  // False when the place was not selected.
  bool deselect(const IndexPath& indexPath, bool animated) {
    if (selected_.erase(indexPath) == 0) {
      return false;
    }
    apply(indexPath, false, animated);
    return true;
  }

  // What a person's tap on a place does to the selection, once the list has checked that the
  // place may be tapped. With `multiple`, a selected place is deselected. Otherwise, when
  // `maySelect()` agrees, the place becomes selected, after every other one was deselected
  // unless `multiple`. `heard(indexPath, selected)` tells the delegate of each change as it
  // happens.
  template <class MaySelect, class Heard>
  void tap(const IndexPath& indexPath, bool multiple, MaySelect&& maySelect, Heard&& heard) {
    if (multiple && isSelected(indexPath)) {
      deselect(indexPath, false);
      heard(indexPath, false);
      return;
    }
    if (!maySelect()) {
      return;
    }
    if (!multiple) {
      for (const auto& other : selectedIndexPaths()) {
        if (other != indexPath) {
          deselect(other, false);
          heard(other, false);
        }
      }
    }
    selected_.insert(indexPath);
    apply(indexPath, true, false);
    heard(indexPath, true);
  }

 private:
  // A row's setter takes an animation flag; an item's does not.
  static void setCellSelected(Cell& cell, bool selected, bool animated) {
    if constexpr (requires { cell.setSelected(selected, animated); }) {
      cell.setSelected(selected, animated);
    } else {
      cell.setSelected(selected);
    }
  }

  void apply(const IndexPath& indexPath, bool selected, bool animated) {
    if (auto cell = cellAt(indexPath); cell && cell->isSelected() != selected) {
      setCellSelected(*cell, selected, animated);
    }
  }

  View& list_;
  std::string name_;
  std::string element_;
  ReusePool<Cell> pool_;
  std::map<IndexPath, std::shared_ptr<Cell>> visible_;
  std::set<IndexPath> selected_;
};

}  // namespace platform::ui
