/*
 * Reads a nib file once through StoryboardLoader and checks that its top-level object has no key
 * but "root" and that "root" is a dictionary. It then keeps the loader for later builds.
 * instantiate() and both cell factories build from that same root node each time they run. Every
 * failure comes back as a LoadResult failure that has been passed through
 * StoryboardLoader::logged.
 */
#include "platform/ui/Nib.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/OutletOwner.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

// The only top-level key a nib may hold; any other key fails the load.
constexpr std::string_view kNibKeys[] = {"root"};

}  // namespace

// Only Nib can make a Key, so outside code must go through named().
Nib::Nib(Key, std::string name, StoryboardLoader loader)
    : name_(std::move(name)), loader_(std::move(loader)) {}

LoadResult<Nib> Nib::named(std::string_view name, const std::shared_ptr<Bundle>& bundle) {
  using Result = LoadResult<Nib>;
  const auto loader = StoryboardLoader::open(bundle, name, "nib");
  if (!loader) {
    return StoryboardLoader::logged(Result::failure(loader.error()));
  }
  // Unknown keys are checked before "root", so a misspelt key is reported by name rather than as a
  // missing root.
  for (const auto& [key, value] : *loader->document().dictionary()) {
    if (std::find(std::begin(kNibKeys), std::end(kNibKeys), key) == std::end(kNibKeys)) {
      return StoryboardLoader::logged(
          Result::failure(loader->message({}, "unknown key \"" + key + "\"")));
    }
  }
  if (!loader->document()["root"].isDictionary()) {
    return StoryboardLoader::logged(
        Result::failure(loader->message({}, "\"root\" must be the root object's node")));
  }
  return Result::success(std::make_shared<Nib>(Key{}, std::string(name), *loader.value()));
}

LoadResult<View> Nib::instantiate(const std::shared_ptr<OutletOwner>& owner) const {
  // Each call builds a new tree. The empty last argument is passed the same way as in the cell
  // factories.
  auto tree = loader_.build(root(), owner, {});
  if (!tree) {
    return StoryboardLoader::logged(LoadResult<View>::failure(tree.error()));
  }
  // awakeFromNib runs only after build has connected the whole tree.
  tree->awakeFromNib();
  return LoadResult<View>::success(tree->root);
}

std::function<std::shared_ptr<TableViewCell>()> Nib::tableViewCellFactory() const {
  auto maker = loader_.cellMaker(root(), StoryboardLoader::CellKind::TableViewCell, {});
  if (!maker) {
    // The failure is logged here. The empty std::function returned lets the caller test the
    // factory before registering it.
    StoryboardLoader::logged(maker);
    return {};
  }
  return CellMaker::factory<TableViewCell>(maker.value());
}

std::function<std::shared_ptr<CollectionViewCell>()> Nib::collectionViewCellFactory() const {
  auto maker = loader_.cellMaker(root(), StoryboardLoader::CellKind::CollectionViewCell, {});
  if (!maker) {
    StoryboardLoader::logged(maker);
    return {};
  }
  return CellMaker::factory<CollectionViewCell>(maker.value());
}

}  // namespace platform::ui
