#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/StoryboardLoader.h"

namespace platform {
class Bundle;
}

namespace platform::ui {

class CollectionViewCell;
class OutletOwner;
class TableViewCell;
class View;

// One "<name>.nib" file in a bundle: a single root object (a cell or a view) in the storyboard's
// node format (docs/storyboard.md). The file is read once, by named(); every instantiation
// builds a new object tree from it.
class Nib {
 public:
  // Reads "<name>.nib" from `bundle` (the main bundle when none is given). A failure (no such
  // file, not a JSON object, no "root") is logged and names the file.
  static LoadResult<Nib> named(std::string_view name,
                               const std::shared_ptr<Bundle>& bundle = nullptr);

  // A fresh root object. Outlets, constraints and actions bind to `owner` when one is given,
  // otherwise to the root itself (a cell). Every object of the tree that binds its own outlets
  // (the root cell) hears awakeFromNib once all is connected; the owner does not. Any name that
  // does not resolve fails the load with a logged message naming it.
  LoadResult<View> instantiate(const std::shared_ptr<OutletOwner>& owner = nullptr) const;

  // Factories for TableView::registerCell and CollectionView::registerCell: each call makes a
  // fresh cell bound to itself. The first cell is built at once, so that a nib whose root is not
  // such a cell, or that does not load, gives an empty factory (and a log line naming why).
  std::function<std::shared_ptr<TableViewCell>()> tableViewCellFactory() const;
  std::function<std::shared_ptr<CollectionViewCell>()> collectionViewCellFactory() const;

  const std::string& name() const { return name_; }

  // Use named(); the key keeps construction to this class.
  class Key {
    friend class Nib;
    Key() = default;
  };
  Nib(Key, std::string name, StoryboardLoader loader);

 private:
  const platform::Value& root() const { return loader_.document()["root"]; }

  std::string name_;
  StoryboardLoader loader_;
};

}  // namespace platform::ui
