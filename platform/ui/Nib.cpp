#include "platform/ui/Nib.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/OutletOwner.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

constexpr std::string_view kNibKeys[] = {"root"};

template <class T>
LoadResult<T> logged(LoadResult<T> result) {
  if (!result) {
    Log::write("Load failed: " + result.error());
  }
  return result;
}

}  // namespace

Nib::Nib(Key, std::string name, StoryboardLoader loader)
    : name_(std::move(name)), loader_(std::move(loader)) {}

LoadResult<Nib> Nib::named(std::string_view name, const std::shared_ptr<Bundle>& bundle) {
  const auto source = bundle ? bundle : Bundle::main();
  auto document = StoryboardLoader::readDocument(*source, name, "nib");
  if (!document) {
    return logged(LoadResult<Nib>::failure(document.error()));
  }
  StoryboardLoader loader(document.value(), std::string(name) + ".nib", source->resourcePath());
  for (const auto& [key, value] : *document.value()->dictionary()) {
    if (std::find(std::begin(kNibKeys), std::end(kNibKeys), key) == std::end(kNibKeys)) {
      return logged(LoadResult<Nib>::failure(loader.message({}, "unknown key \"" + key + "\"")));
    }
  }
  if (!(*document.value())["root"].isDictionary()) {
    return logged(
        LoadResult<Nib>::failure(loader.message({}, "\"root\" must be the root object's node")));
  }
  return LoadResult<Nib>::success(
      std::make_shared<Nib>(Key{}, std::string(name), std::move(loader)));
}

LoadResult<View> Nib::instantiate(const std::shared_ptr<OutletOwner>& owner) const {
  auto tree = loader_.build(root(), owner, {});
  if (!tree) {
    return logged(LoadResult<View>::failure(tree.error()));
  }
  tree->awakeFromNib();
  return LoadResult<View>::success(tree->root);
}

std::function<std::shared_ptr<TableViewCell>()> Nib::tableViewCellFactory() const {
  auto maker = loader_.cellMaker(root(), StoryboardLoader::CellKind::TableViewCell, {});
  if (!maker) {
    logged(maker);
    return {};
  }
  return CellMaker::factory<TableViewCell>(maker.value());
}

std::function<std::shared_ptr<CollectionViewCell>()> Nib::collectionViewCellFactory() const {
  auto maker = loader_.cellMaker(root(), StoryboardLoader::CellKind::CollectionViewCell, {});
  if (!maker) {
    logged(maker);
    return {};
  }
  return CellMaker::factory<CollectionViewCell>(maker.value());
}

}  // namespace platform::ui
