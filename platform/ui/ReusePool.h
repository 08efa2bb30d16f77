#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

// The reuse pools of one table or collection view: a factory per reuse identifier (a storyboard
// prototype, a registered nib or a class) and a queue per identifier of cells that left the
// screen. Cells are made once and handed out again with the state their last row left in them,
// which is what screens filling their rows rely on.
//
// `Cell` has reuseIdentifier(), setReuseIdentifier() and prepareForReuse().
template <class Cell>
class ReusePool {
 public:
  // Makes a fresh cell, complete: a loader's factory connects the outlets and calls awakeFromNib
  // before returning it. The pool calls the factory once per cell it makes, never for a reuse.
  using Factory = std::function<std::shared_ptr<Cell>()>;

  // A later registration for the same identifier replaces the factory; cells already queued
  // stay and are handed out first.
  void registerFactory(std::string identifier, Factory factory) {
    factories_[std::move(identifier)] = std::move(factory);
  }

  bool isRegistered(std::string_view identifier) const {
    return factories_.find(identifier) != factories_.end();
  }

  // A queued cell for `identifier` (prepared for reuse) or, when none is queued, a new one from
  // the factory. Of the queued cells the one last shown at `preferred` wins, so that a reload
  // gives each row back its own cell; otherwise the one queued first. Nothing when the identifier
  // has neither a queued cell nor a factory.
  std::shared_ptr<Cell> dequeue(std::string_view identifier,
                                const std::optional<IndexPath>& preferred) {
    if (auto cell = takeQueued(identifier, preferred)) {
      cell->prepareForReuse();
      return cell;
    }
    return make(identifier);
  }

  // Keeps a cell that left the screen for its identifier. Cells without one are not kept.
  void enqueue(const std::shared_ptr<Cell>& cell, const IndexPath& lastShownAt) {
    if (!cell || cell->reuseIdentifier().empty()) {
      return;
    }
    queues_[cell->reuseIdentifier()].push_back({cell, lastShownAt});
  }

  std::size_t queuedCount(std::string_view identifier) const {
    auto found = queues_.find(identifier);
    return found == queues_.end() ? 0 : found->second.size();
  }

 private:
  struct Entry {
    std::shared_ptr<Cell> cell;
    IndexPath lastShownAt;
  };

  std::shared_ptr<Cell> takeQueued(std::string_view identifier,
                                   const std::optional<IndexPath>& preferred) {
    auto found = queues_.find(identifier);
    if (found == queues_.end() || found->second.empty()) {
      return nullptr;
    }
    auto& queue = found->second;
    auto chosen = queue.begin();
    if (preferred) {
      for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->lastShownAt == *preferred) {
          chosen = it;
          break;
        }
      }
    }
    auto cell = std::move(chosen->cell);
    queue.erase(chosen);
    return cell;
  }

  std::shared_ptr<Cell> make(std::string_view identifier) {
    auto found = factories_.find(identifier);
    if (found == factories_.end() || !found->second) {
      return nullptr;
    }
    // Copied: a factory may register another identifier while it runs.
    Factory factory = found->second;
    auto cell = factory();
    if (cell && cell->reuseIdentifier() != identifier) {
      cell->setReuseIdentifier(std::string(identifier));
    }
    return cell;
  }

  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, std::deque<Entry>, std::less<>> queues_;
};

}  // namespace platform::ui
