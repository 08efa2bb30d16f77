/*
 * Opens a storyboard document through StoryboardLoader and turns its scenes into controllers.
 * named checks that "scenes" is an object, so later scene lookups can rely on it. instantiateScene
 * validates a scene's keys and class, builds a navigation controller's root scene first by
 * recursion, then builds and attaches the scene's view tree. Each failure becomes a LoadResult
 * failure message, logged at the public entries.
 */
#include "platform/ui/Storyboard.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
namespace {

// The only keys a scene may have; any other fails the scene.
constexpr std::string_view kSceneKeys[] = {"class", "view", "rootViewController"};

}  // namespace

Storyboard::Storyboard(Key, std::string name, StoryboardLoader loader)
    : name_(std::move(name)), loader_(std::move(loader)) {}

LoadResult<Storyboard> Storyboard::named(std::string_view name,
                                         const std::shared_ptr<Bundle>& bundle) {
  using Result = LoadResult<Storyboard>;
  const auto loader = StoryboardLoader::open(bundle, name, "storyboard");
  if (!loader) {
    return StoryboardLoader::logged(Result::failure(loader.error()));
  }
  if (!loader->document()["scenes"].isDictionary()) {
    return StoryboardLoader::logged(Result::failure(
        loader->message({}, "\"scenes\" must be an object of scenes by identifier")));
  }
  return Result::success(std::make_shared<Storyboard>(Key{}, std::string(name), *loader.value()));
}

std::vector<std::string> Storyboard::identifiers() const {
  std::vector<std::string> out;
  // Relies on named having checked that the scenes value is a dictionary.
  for (const auto& [identifier, scene] : *scenes().dictionary()) {
    out.push_back(identifier);
  }
  return out;
}

LoadResult<ViewController> Storyboard::instantiateViewController(
    std::string_view identifier) const {
  // The chain of scenes being built starts empty for each public call.
  std::vector<std::string> chain;
  return StoryboardLoader::logged(instantiateScene(identifier, chain));
}

LoadResult<ViewController> Storyboard::instantiateScene(std::string_view identifier,
                                                        std::vector<std::string>& chain) const {
  using Result = LoadResult<ViewController>;
  const platform::Value& scene = scenes()[identifier];
  if (scene.isNil()) {
    return Result::failure(
        loader_.message({}, "no scene with identifier " + StoryboardLoader::quoted(identifier)));
  }
  const std::string context = "scene " + StoryboardLoader::quoted(identifier);
  const auto* fields = scene.dictionary();
  if (!fields) {
    return Result::failure(loader_.message(context, "a scene must be a JSON object"));
  }
  for (const auto& [key, value] : *fields) {
    // Unknown keys are rejected before the class is looked up, so a typo fails even when the class
    // exists.
    if (std::find(std::begin(kSceneKeys), std::end(kSceneKeys), key) == std::end(kSceneKeys)) {
      return Result::failure(
          loader_.message(context, "unknown key " + StoryboardLoader::quoted(key)));
    }
  }
  const auto* className = scene["class"].string();
  if (!className || className->empty()) {
    return Result::failure(loader_.message(context, "\"class\" is required"));
  }
  auto controller = loader_.registry().makeController(*className);
  if (!controller) {
    return Result::failure(loader_.message(
        context, "unknown controller class " + StoryboardLoader::quoted(*className)));
  }

  if (const platform::Value& root = scene["rootViewController"]; !root.isNil()) {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
    const auto* rootIdentifier = root.string();
    if (!navigation || !rootIdentifier) {
      return Result::failure(loader_.message(
          context, "\"rootViewController\" names a scene, and only for a NavigationController"));
    }
    // chain holds the scenes whose root is being built: with A rooted in B and B rooted in A,
    // building B finds A in the chain and fails.
    if (*rootIdentifier == identifier ||
        std::find(chain.begin(), chain.end(), *rootIdentifier) != chain.end()) {
      return Result::failure(loader_.message(
          context, "the scene " + StoryboardLoader::quoted(*rootIdentifier) + " contains itself"));
    }
    chain.emplace_back(identifier);
    auto rootController = instantiateScene(*rootIdentifier, chain);
    // Popped whether or not the root succeeded, so the chain stays the path from the top scene.
    chain.pop_back();
    if (!rootController) {
      // The inner failure is returned as it is, so its message names the inner scene.
      return rootController;
    }
    navigation->setViewControllers({rootController.value()});
  }

  if (const platform::Value& viewNode = scene["view"]; !viewNode.isNil()) {
    // A screen's view without a frame fills the screen, like one the controller makes itself.
    auto tree = loader_.build(viewNode, controller, context, std::nullopt, Screen::main().bounds());
    if (!tree) {
      return Result::failure(tree.error());
    }
    controller->setView(tree->root);
    tree->awakeFromNib();
  }
  // The view tree wakes before its controller, and the controller wakes even when the scene has no
  // view.
  controller->awakeFromNib();
  return Result::success(std::move(controller));
}

}  // namespace platform::ui
