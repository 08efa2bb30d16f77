#pragma once

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Geometry.h"

namespace platform {
class Bundle;
}

namespace platform::ui {

class CellMaker;
class OutletOwner;
class View;

// What a load gives: the object, or a message naming what was missing and where (file, scene,
// the name itself). Exactly one of the two is set, so a half-built object is never handed out.
template <class T>
class LoadResult {
 public:
  static LoadResult success(std::shared_ptr<T> value) {
    if (!value) {
      return failure("nothing was made");
    }
    LoadResult result;
    result.value_ = std::move(value);
    return result;
  }
  static LoadResult failure(std::string error) {
    LoadResult result;
    result.error_ = std::move(error);
    return result;
  }
  // A result for a derived class reads as one for its base.
  template <class U>
  requires std::convertible_to<U*, T*> LoadResult(const LoadResult<U>& other)
      : value_(other.value()), error_(other.error()) {}

  bool ok() const { return value_ != nullptr; }
  explicit operator bool() const { return ok(); }
  // nullptr after a failure.
  const std::shared_ptr<T>& value() const { return value_; }
  T* operator->() const { return value_.get(); }
  // Empty after a success.
  const std::string& error() const { return error_; }

 private:
  LoadResult() = default;

  std::shared_ptr<T> value_;
  std::string error_;
};

// The tree builder shared by storyboards and nibs. It reads the node format described in
// docs/storyboard.md: makes each view through the class registry, sets its frame and
// properties, binds outlets, constraints and actions to an owner by name, adds gesture
// recognisers and registers the cell prototypes of tables and collections. Every name it cannot
// resolve (class, outlet, constraint, action, property, image, event) fails the whole build with a
// message naming it; nothing it built is handed out then.
//
// Actions and recognisers never keep their owner alive and never call a destroyed one: they hold
// the owner weakly and ask it for the action when they fire.
//
// Every text field and text view it makes gets the light-grey placeholder colour, after the
// node's own properties, as the phone's process-wide hook did for everything loaded from data.
class StoryboardLoader {
 public:
  // A view tree as built: wired, not yet awakened.
  struct Tree {
    std::shared_ptr<View> root;
    // The objects of the tree that bind outlets themselves (cells), in the order they were made.
    std::vector<std::shared_ptr<OutletOwner>> loadedOwners;
    // awakeFromNib on each loaded owner; called once everything is connected.
    void awakeFromNib() const;
  };

  enum class CellKind { TableViewCell, CollectionViewCell };

  // `document` is the whole parsed file: the cell makers built from it keep it alive. `file`
  // names it in messages ("Screen.storyboard"); images are looked up in `bundleDirectory`.
  StoryboardLoader(std::shared_ptr<const platform::Value> document, std::string file,
                   std::filesystem::path bundleDirectory,
                   const ClassRegistry& registry = ClassRegistry::shared());

  // The largest storyboard or nib read: many times the kit's own.
  static constexpr std::size_t kMaxDocumentBytes = std::size_t{8} * 1024 * 1024;

  // Reads "<name>.<type>" from the bundle: a JSON object, or a failure naming the file (also
  // one that is no plain file or larger than kMaxDocumentBytes).
  static LoadResult<const platform::Value> readDocument(const platform::Bundle& bundle,
                                                        std::string_view name,
                                                        std::string_view type);
  // The loader of "<name>.<type>" in `bundle` (the main bundle when none is given): the document
  // as readDocument reads it, the file named so in messages, images looked up in that bundle.
  static LoadResult<StoryboardLoader> open(const std::shared_ptr<platform::Bundle>& bundle,
                                           std::string_view name, std::string_view type);

  // Every load that fails is in the log as "Load failed: <message>": these write it.
  static void logFailure(const std::string& error);
  template <class T>
  static LoadResult<T> logged(LoadResult<T> result) {
    if (!result) {
      logFailure(result.error());
    }
    return result;
  }

  const platform::Value& document() const { return *document_; }
  const std::string& file() const { return file_; }
  const std::filesystem::path& bundleDirectory() const { return bundleDirectory_; }
  const ClassRegistry& registry() const { return *registry_; }

  // Builds the tree of `node` (a node inside document()). Outlets, constraints and actions bind
  // to `owner`; without one they bind to the root object itself (a cell), which then has to be
  // an OutletOwner. `context` says where the node is ("scene \"Login\"") in messages. With
  // `rootKind`, a root of another class is a failure. A root node without a "frame" takes
  // `rootFrame` when one is given, before its subviews are added: those that resize with their
  // superview then keep the margins the data gives them.
  LoadResult<Tree> build(const platform::Value& node, const std::shared_ptr<OutletOwner>& owner,
                         const std::string& context,
                         std::optional<CellKind> rootKind = std::nullopt,
                         std::optional<Rect> rootFrame = std::nullopt) const;

  // A maker of fresh cells from `node`, whose root must be a cell of `kind` binding its own
  // outlets. The first cell is built at once, so that a broken prototype or nib fails the load
  // that registers it rather than the first row that shows it.
  LoadResult<CellMaker> cellMaker(const platform::Value& node, CellKind kind,
                                  const std::string& context) const;

  // "<file>, <context>: <what>", or "<file>: <what>" without a context.
  std::string message(std::string_view context, std::string_view what) const;
  // A name as messages show it, in double quotes.
  static std::string quoted(std::string_view name);

 private:
  std::shared_ptr<const platform::Value> document_;
  std::string file_;
  std::filesystem::path bundleDirectory_;
  const ClassRegistry* registry_;
};

// Makes the cells of one prototype or nib for a table's or collection's reuse pool: each call
// gives a fresh cell with its outlets and actions bound to itself and awakeFromNib called. The
// maker holds the document, never the controller or the list it serves.
class CellMaker {
 public:
  CellMaker(StoryboardLoader loader, const platform::Value& node, StoryboardLoader::CellKind kind,
            std::string context, StoryboardLoader::Tree first);

  // nullptr, with a log line naming what failed, when the cell cannot be built.
  std::shared_ptr<View> make();

  // A factory for TableView::registerCell or CollectionView::registerCell.
  template <class Cell>
  static std::function<std::shared_ptr<Cell>()> factory(std::shared_ptr<CellMaker> maker) {
    return [maker] { return std::dynamic_pointer_cast<Cell>(maker->make()); };
  }

 private:
  StoryboardLoader loader_;
  const platform::Value* node_;
  StoryboardLoader::CellKind kind_;
  std::string context_;
  // The cell built to check the node, handed out by the first call.
  std::optional<StoryboardLoader::Tree> first_;
};

}  // namespace platform::ui
