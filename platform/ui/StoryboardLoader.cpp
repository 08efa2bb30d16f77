/*
 * Turns one JSON node of a parsed storyboard or nib into a wired view tree. TreeBuilder walks the
 * node depth-first: makeView makes each view through the class registry and settles the owner at
 * the root. It then sets the frame and properties, builds the subviews, and wires actions,
 * gestures, constraints, data sources, delegates and cell prototypes, binding the view's own
 * outlet last. Any unresolved name throws LoadFailure, which StoryboardLoader::build turns into a
 * failed LoadResult, so no partial tree escapes. CellMaker keeps the tree that cellMaker built to
 * check a prototype, hands it out on the first make() and rebuilds from the node on later calls.
 */
#include "platform/ui/StoryboardLoader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/OutletOwner.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"

namespace platform::ui {
namespace {

using platform::Value;
using CellKind = StoryboardLoader::CellKind;
using Tree = StoryboardLoader::Tree;

// Thrown inside one build with the complete message; build() turns it into a failed result, so
// it never crosses code outside this file.
struct LoadFailure {
  // Already the full text from StoryboardLoader::message, such as the file, the context and what
  // failed, so build() passes it on unchanged.
  std::string message;
};

// The only keys a view node may have; checkKeys fails on any other, so a misspelt key is reported
// instead of silently ignored.
constexpr std::string_view kNodeKeys[] = {"class",      "outlet",     "frame",    "properties",
                                          "subviews",   "actions",    "gestures", "constraints",
                                          "prototypes", "dataSource", "delegate"};
// Keys allowed in one entry of a node's "actions" list.
constexpr std::string_view kActionKeys[] = {"event", "selector"};
// Keys allowed in one entry of "gestures"; "taps" is further limited to tap recognisers in
// addGestures.
constexpr std::string_view kGestureKeys[] = {"class", "selector", "taps"};
// Keys allowed in one entry of "constraints"; all three are optional.
constexpr std::string_view kConstraintKeys[] = {"name", "constant", "attribute"};
// The event used when an action entry has no "event" key; an empty "event" string fails in textAt
// instead.
constexpr std::string_view kDefaultEvent = "touchUpInside";

// Wraps a name in double quotes for messages: Login becomes "Login".
std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Keys naming an image take the image's name in the bundle: "image", "backgroundImage",
// "highlightedImage" and their per-state forms ("backgroundImageHighlighted").
bool isImageKey(std::string_view key) {
  // Matches "image", "backgroundImage" and "backgroundImageHighlighted", but not "tintColor". Only
  // string values under such keys are swapped for images, in applyProperties.
  return key.starts_with("image") || key.find("Image") != std::string_view::npos;
}

// Class name of a cell kind as checkRoot's message shows it.
std::string_view kindName(CellKind kind) {
  return kind == CellKind::TableViewCell ? "TableViewCell" : "CollectionViewCell";
}

// Tests the dynamic type, so subclasses of either cell class also pass.
bool isOfKind(const View& view, CellKind kind) {
  if (kind == CellKind::TableViewCell) {
    return dynamic_cast<const TableViewCell*>(&view) != nullptr;
  }
  return dynamic_cast<const CollectionViewCell*>(&view) != nullptr;
}

// Tried as a controller first, then as a view; any other owner is named generically in messages.
std::string classNameOf(const OutletOwner& owner) {
  if (const auto* controller = dynamic_cast<const ViewController*>(&owner)) {
    return controller->className();
  }
  if (const auto* view = dynamic_cast<const View*>(&owner)) {
    return view->className();
  }
  return "the owner";
}

// Where a node's subviews go: what a cell or an effect view shows lives in its content view.
std::shared_ptr<View> containerFor(const std::shared_ptr<View>& view) {
  if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view)) {
    return cell->contentView();
  }
  if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view)) {
    return cell->contentView();
  }
  if (auto effect = std::dynamic_pointer_cast<VisualEffectView>(view)) {
    return effect->contentView();
  }
  return view;
}

// Builds one tree; every failure throws LoadFailure with the full message.
class TreeBuilder {
 public:
  // `context` is held by reference, so the string must outlive the builder; build() keeps both
  // within one call. A null `owner` lets checkRoot adopt the root instead.
  TreeBuilder(const StoryboardLoader& loader, std::shared_ptr<OutletOwner> owner,
              const std::string& context, std::optional<CellKind> rootKind,
              std::optional<Rect> rootFrame)
      : loader_(loader),
        owner_(std::move(owner)),
        context_(context),
        rootKind_(rootKind),
        rootFrame_(rootFrame) {}

  // The root is the only node made with isRoot set. tree_ is moved out, so each builder serves one
  // build() call.
  Tree build(const Value& node) {
    tree_.root = makeView(node, true);
    return std::move(tree_);
  }

 private:
  std::shared_ptr<View> makeView(const Value& node, bool isRoot);
  void checkRoot(const std::shared_ptr<View>& view, const std::string& label);
  void applyProperties(View& view, const Value& properties, const std::string& label);
  void giveLightGrayPlaceholder(View& view);
  void addSubviews(const std::shared_ptr<View>& view, const Value& subviews,
                   const std::string& label);
  void addActions(const std::shared_ptr<View>& view, const Value& actions,
                  const std::string& label);
  void addGestures(const std::shared_ptr<View>& view, const Value& gestures,
                   const std::string& label);
  void addConstraints(const std::shared_ptr<View>& view, const Value& constraints,
                      const std::string& label);
  void connectSources(const std::shared_ptr<View>& view, const Value& node,
                      const std::string& label);
  void addPrototypes(const std::shared_ptr<View>& view, const Value& prototypes,
                     const std::string& label);
  void connectOutlet(const std::string& outlet, const std::shared_ptr<View>& view,
                     const std::string& label);

  // The owner's handler for `selector`, looked up when it fires: the owner is held weakly, so a
  // control never keeps its screen alive nor calls into one that is gone.
  OutletOwner::Action boundAction(const std::string& selector) const;
  OutletOwner& requireOwner(const std::string& what);
  void requireAction(const std::string& selector, const std::string& what);
  template <class Interface>
  std::shared_ptr<Interface> ownerAs(std::string_view interface, std::string_view key,
                                     const std::string& label);

  template <std::size_t N>
  void checkKeys(const Value& object, const std::string_view (&allowed)[N],
                 const std::string& label);
  const Value::List& listAt(const Value& value, std::string_view key, const std::string& label);
  std::string textAt(const Value& object, std::string_view key, const std::string& label,
                     bool required);

  // Never returns, so callers can use a value right after the check that calls fail().
  [[noreturn]] void fail(std::string_view what) const {
    throw LoadFailure{loader_.message(context_, what)};
  }

  // The loader whose registry, bundle directory and message format every step uses.
  const StoryboardLoader& loader_;
  // Receiver of outlets, named constraints and actions; may be null until checkRoot, and stays
  // null when neither an owner was given nor the root is an OutletOwner.
  std::shared_ptr<OutletOwner> owner_;
  const std::string& context_;
  // When set, the root must be a cell of this kind; only cell makers pass it.
  std::optional<CellKind> rootKind_;
  // Frame for a root node that has no "frame" of its own; never applied to subviews.
  std::optional<Rect> rootFrame_;
  // The root binds its own outlets (a cell with no outside owner).
  bool ownerIsRoot_ = false;
  // Collects the root and, as views are made, every view that is an OutletOwner.
  Tree tree_;
};

// Each step runs in a fixed order: the label is settled before checkKeys, so its messages already
// name the view. For class "Button" with outlet "login" the label is `Button "login"`; without an
// outlet it is just Button.
std::shared_ptr<View> TreeBuilder::makeView(const Value& node, bool isRoot) {
  if (!node.isDictionary()) {
    fail("a view must be a JSON object, not " + JSON::serialize(node));
  }
  const std::string className = textAt(node, "class", "a view", true);
  const std::string outlet = textAt(node, "outlet", className, false);
  const std::string label = outlet.empty() ? className : className + " " + inQuotes(outlet);
  checkKeys(node, kNodeKeys, label);

  // Returns null for a class name the registry does not know.
  auto view = loader_.registry().makeView(className);
  if (!view) {
    fail("unknown view class " + inQuotes(className) + (outlet.empty() ? "" : " (" + label + ")"));
  }
  // Checked before any subview is made, so an adopted root owner is in place before the children
  // bind their outlets.
  if (isRoot) {
    checkRoot(view, label);
  }
  // Pushed before the subviews are built, so a parent precedes its descendants and awakeFromNib
  // runs top-down.
  if (auto loaded = std::dynamic_pointer_cast<OutletOwner>(view)) {
    tree_.loadedOwners.push_back(std::move(loaded));
  }
  if (!outlet.empty()) {
    view->setName(outlet);
  }
  // An explicit "frame" always wins over rootFrame_; it is parsed by the view's own "frame"
  // property, which refuses a malformed value.
  if (const Value& frame = node["frame"]; !frame.isNil()) {
    if (!view->setProperty("frame", frame)) {
      fail(label + ": \"frame\" must be [x, y, width, height], not " + JSON::serialize(frame));
    }
  } else if (isRoot && rootFrame_) {
    // Sized before the subviews arrive: sizing it afterwards would grow each subview that resizes
    // with it by the whole size once more.
    view->setFrame(*rootFrame_);
  }
  // Properties come before the placeholder colour, so the light grey overrides any
  // placeholderColor the node sets.
  applyProperties(*view, node["properties"], label);
  giveLightGrayPlaceholder(*view);
  // Subviews are finished, outlets included, before this view's actions, sources and own outlet
  // are wired.
  addSubviews(view, node["subviews"], label);
  addActions(view, node["actions"], label);
  addGestures(view, node["gestures"], label);
  addConstraints(view, node["constraints"], label);
  connectSources(view, node, label);
  addPrototypes(view, node["prototypes"], label);
  // A cell is not an outlet of itself; any other object's outlet binds to the owner.
  if (!outlet.empty() && !(isRoot && ownerIsRoot_)) {
    connectOutlet(outlet, view, label);
  }
  return view;
}

// Without a given owner, a root that is an OutletOwner becomes the owner. ownerIsRoot_ then keeps
// makeView from binding the root's outlet to the root itself.
void TreeBuilder::checkRoot(const std::shared_ptr<View>& view, const std::string& label) {
  if (rootKind_ && !isOfKind(*view, *rootKind_)) {
    fail("the root object " + label + " is not a " + std::string(kindName(*rootKind_)));
  }
  if (!owner_) {
    owner_ = std::dynamic_pointer_cast<OutletOwner>(view);
    ownerIsRoot_ = owner_ != nullptr;
  }
}

// Absent properties are fine. Each key goes to setProperty, whose false means the view does not
// take it. {"image": "logo"} is first loaded as Image::named("logo", bundleDirectory), and a
// missing image fails.
void TreeBuilder::applyProperties(View& view, const Value& properties, const std::string& label) {
  if (properties.isNil()) {
    return;
  }
  const auto* entries = properties.dictionary();
  if (!entries) {
    fail(label + ": \"properties\" must be an object");
  }
  for (const auto& [key, value] : *entries) {
    Value given = value;
    if (const auto* imageName = value.string(); imageName && isImageKey(key)) {
      auto image = Image::named(*imageName, loader_.bundleDirectory());
      if (!image) {
        fail("no image " + inQuotes(*imageName) + " in the bundle " +
             loader_.bundleDirectory().string() + " (" + inQuotes(key) + " of " + label + ")");
      }
      given = Value(std::move(image));
    }
    if (!view.setProperty(key, given)) {
      // The message shows the value as written in the data, not the loaded image.
      fail(label + " does not take the property " + inQuotes(key) + " = " + JSON::serialize(value));
    }
  }
}

// A text field gets the colour directly. A text view gets it as a property whose result is
// ignored, so one that does not take the key is no failure.
void TreeBuilder::giveLightGrayPlaceholder(View& view) {
  if (auto* field = dynamic_cast<TextField*>(&view)) {
    field->setPlaceholderColor(Color::lightGray());
  } else if (dynamic_cast<TextView*>(&view)) {
    // The plain text view shows no placeholder; a subclass that does takes the key.
    view.setProperty("placeholderColor", Value("lightGray"));
  }
}

// A missing list yields the shared empty list, and the early return skips containerFor. Each child
// is made as a non-root, so rootKind_ and rootFrame_ never touch it.
void TreeBuilder::addSubviews(const std::shared_ptr<View>& view, const Value& subviews,
                              const std::string& label) {
  const auto& nodes = listAt(subviews, "subviews", label);
  if (nodes.empty()) {
    return;
  }
  // For a table or collection cell and an effect view, the children go into its content view
  // rather than onto the view.
  const auto container = containerFor(view);
  for (const auto& child : nodes) {
    container->addSubview(makeView(child, false));
  }
}

// The control check is per entry, so a non-control with an empty or absent "actions" list passes.
// requireAction proves at build time that the owner has the selector, though boundAction looks it
// up again on every fire.
void TreeBuilder::addActions(const std::shared_ptr<View>& view, const Value& actions,
                             const std::string& label) {
  for (const auto& entry : listAt(actions, "actions", label)) {
    checkKeys(entry, kActionKeys, label + " action");
    std::string eventName = textAt(entry, "event", label + " action", false);
    if (eventName.empty()) {
      eventName = kDefaultEvent;
    }
    const std::string selector = textAt(entry, "selector", label + " action", true);
    auto control = std::dynamic_pointer_cast<Control>(view);
    if (!control) {
      fail(label + " is not a control: it sends no " + inQuotes(eventName) + " (action " +
           inQuotes(selector) + ")");
    }
    const auto event = controlEventNamed(eventName);
    if (!event) {
      fail("unknown control event " + inQuotes(eventName) + " (action " + inQuotes(selector) +
           " of " + label + ")");
    }
    requireAction(selector, eventName + " of " + label);
    control->addAction(boundAction(selector), *event);
  }
}

// Each entry needs a known recogniser class and a selector the owner has. "taps", when present,
// needs a tap recogniser and a number of at least 1, so "taps": 2 means a double tap.
void TreeBuilder::addGestures(const std::shared_ptr<View>& view, const Value& gestures,
                              const std::string& label) {
  for (const auto& entry : listAt(gestures, "gestures", label)) {
    const std::string where = "gesture recogniser of " + label;
    checkKeys(entry, kGestureKeys, where);
    const std::string className = textAt(entry, "class", where, true);
    const std::string selector = textAt(entry, "selector", where, true);
    auto recognizer = loader_.registry().makeGestureRecognizer(className);
    if (!recognizer) {
      fail("unknown gesture recogniser class " + inQuotes(className) + " (" + where + ")");
    }
    if (const Value& taps = entry["taps"]; !taps.isNil()) {
      auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
      if (!tap || !taps.isNumber() || taps.integerValue() < 1) {
        fail(where + ": \"taps\" must be a count of at least 1 on a tap recogniser");
      }
      tap->setNumberOfTapsRequired(taps.intValue());
    }
    requireAction(selector, "the " + className + " of " + label);
    auto action = boundAction(selector);
    // The lambda holds its own copy of the weakly bound action, so the recogniser keeps no owner
    // alive.
    recognizer->addTarget([action](const std::shared_ptr<GestureRecognizer>& fired) {
      // The sender of a recogniser's action is the view it is attached to.
      action(fired->view());
    });
    // Attached only after its target is set, so a recogniser never sits on the view without its
    // action.
    view->addGestureRecognizer(recognizer);
  }
}

// Every constraint is added to the view with the view as its first item; "attribute" is passed
// through as given, empty when absent. Only a named constraint binds to the owner, and an owner
// that refuses the name fails the build.
void TreeBuilder::addConstraints(const std::shared_ptr<View>& view, const Value& constraints,
                                 const std::string& label) {
  for (const auto& entry : listAt(constraints, "constraints", label)) {
    const std::string where = "constraint of " + label;
    checkKeys(entry, kConstraintKeys, where);
    const Value& constant = entry["constant"];
    if (!constant.isNil() && !constant.isNumber()) {
      fail(where + ": \"constant\" must be a number");
    }
    const std::string name = textAt(entry, "name", where, false);
    auto constraint = std::make_shared<LayoutConstraint>(constant.doubleValue());
    constraint->setName(name);
    constraint->setFirstAttribute(textAt(entry, "attribute", where, false));
    constraint->setFirstItem(view);
    view->addConstraint(constraint);
    // A constraint without a name is kept on the view and bound to nothing.
    if (!name.empty() &&
        !requireOwner("the constraint " + inQuotes(name)).connectConstraint(name, constraint)) {
      fail(classNameOf(*owner_) + " has no constraint outlet " + inQuotes(name) + " (" + where +
           ")");
    }
  }
}

// requireOwner runs first, so a missing owner reports "nothing owns" rather than a failed cast.
// The cast then checks that the owner implements the interface.
template <class Interface>
std::shared_ptr<Interface> TreeBuilder::ownerAs(std::string_view interface, std::string_view key,
                                                const std::string& label) {
  auto& owner = requireOwner("the " + std::string(key) + " of " + label);
  auto typed = std::dynamic_pointer_cast<Interface>(owner_);
  if (!typed) {
    fail(classNameOf(owner) + " is not a " + std::string(interface) + " (the " + std::string(key) +
         " of " + label + ")");
  }
  return typed;
}

// Each key may only say "owner". Tables, collections and pickers take both keys; text fields, text
// views and web views take only "delegate". A TextField node with "dataSource": "owner" therefore
// falls through to "TextField has no dataSource".
void TreeBuilder::connectSources(const std::shared_ptr<View>& view, const Value& node,
                                 const std::string& label) {
  for (const std::string_view key : {"dataSource", "delegate"}) {
    const Value& target = node[key];
    if (target.isNil()) {
      continue;
    }
    if (!target.string() || *target.string() != "owner") {
      fail(label + ": \"" + std::string(key) + "\" can only be \"owner\"");
    }
    const bool source = key == "dataSource";
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
      if (source) {
        table->setDataSource(ownerAs<TableViewDataSource>("TableViewDataSource", key, label));
      } else {
        table->setDelegate(ownerAs<TableViewDelegate>("TableViewDelegate", key, label));
      }
    } else if (auto collection = std::dynamic_pointer_cast<CollectionView>(view)) {
      if (source) {
        collection->setDataSource(
            ownerAs<CollectionViewDataSource>("CollectionViewDataSource", key, label));
      } else {
        collection->setDelegate(
            ownerAs<CollectionViewDelegate>("CollectionViewDelegate", key, label));
      }
    } else if (auto picker = std::dynamic_pointer_cast<PickerView>(view)) {
      if (source) {
        picker->setDataSource(ownerAs<PickerViewDataSource>("PickerViewDataSource", key, label));
      } else {
        picker->setDelegate(ownerAs<PickerViewDelegate>("PickerViewDelegate", key, label));
      }
    } else if (auto field = std::dynamic_pointer_cast<TextField>(view); field && !source) {
      field->setDelegate(ownerAs<TextFieldDelegate>("TextFieldDelegate", key, label));
    } else if (auto text = std::dynamic_pointer_cast<TextView>(view); text && !source) {
      text->setDelegate(ownerAs<TextViewDelegate>("TextViewDelegate", key, label));
    } else if (auto web = std::dynamic_pointer_cast<WebView>(view); web && !source) {
      web->setDelegate(ownerAs<WebViewDelegate>("WebViewDelegate", key, label));
    } else {
      fail(label + " has no " + std::string(key));
    }
  }
}

// Only tables and collections may carry prototypes; the view's class picks the cell kind. Each
// prototype is built at once by its own nested builder with no owner, so the cell binds its own
// outlets. In scene "Login", prototype "Row" gets the context `scene "Login", prototype "Row"`.
void TreeBuilder::addPrototypes(const std::shared_ptr<View>& view, const Value& prototypes,
                                const std::string& label) {
  if (prototypes.isNil()) {
    return;
  }
  const auto* entries = prototypes.dictionary();
  if (!entries) {
    fail(label + ": \"prototypes\" must be an object of cells by reuse identifier");
  }
  auto table = std::dynamic_pointer_cast<TableView>(view);
  auto collection = std::dynamic_pointer_cast<CollectionView>(view);
  if (!table && !collection) {
    fail(label + " is neither a table nor a collection: it has no prototypes");
  }
  for (const auto& [identifier, cellNode] : *entries) {
    if (identifier.empty()) {
      fail(label + ": a prototype needs a reuse identifier");
    }
    const auto kind = table ? CellKind::TableViewCell : CellKind::CollectionViewCell;
    auto maker =
        loader_.cellMaker(cellNode, kind, context_ + ", prototype " + inQuotes(identifier));
    if (!maker) {
      // The nested message is already fully formatted, so it is rethrown as it is.
      throw LoadFailure{maker.error()};
    }
    if (table) {
      table->registerCell(identifier, CellMaker::factory<TableViewCell>(maker.value()));
    } else {
      collection->registerCell(identifier, CellMaker::factory<CollectionViewCell>(maker.value()));
    }
  }
}

// The owner returns false for an outlet name it does not have.
void TreeBuilder::connectOutlet(const std::string& outlet, const std::shared_ptr<View>& view,
                                const std::string& label) {
  if (!requireOwner("the outlet " + inQuotes(outlet)).connectOutlet(outlet, view)) {
    fail(classNameOf(*owner_) + " has no outlet " + inQuotes(outlet) + " (" + label + ")");
  }
}

// Captures only the weak owner and the selector. Each fire locks the owner and resolves the
// selector anew; when the owner is gone or no longer has the action, the fire does nothing.
OutletOwner::Action TreeBuilder::boundAction(const std::string& selector) const {
  std::weak_ptr<OutletOwner> owner = owner_;
  return [owner, selector](const std::shared_ptr<View>& sender) {
    if (auto strong = owner.lock()) {
      if (auto action = strong->actionNamed(selector)) {
        action(sender);
      }
    }
  };
}

// Every outlet, named constraint, action and data source passes through here, so a tree without an
// owner fails only when it actually binds something.
OutletOwner& TreeBuilder::requireOwner(const std::string& what) {
  if (!owner_) {
    fail("nothing owns " + what + ": the root object binds no outlets and no owner was given");
  }
  return *owner_;
}

void TreeBuilder::requireAction(const std::string& selector, const std::string& what) {
  if (!requireOwner("the action " + inQuotes(selector)).actionNamed(selector)) {
    fail(classNameOf(*owner_) + " has no action " + inQuotes(selector) + " (" + what + ")");
  }
}

// Also rejects a non-object entry. Each key is looked up linearly in the short allowed list.
template <std::size_t N>
void TreeBuilder::checkKeys(const Value& object, const std::string_view (&allowed)[N],
                            const std::string& label) {
  const auto* entries = object.dictionary();
  if (!entries) {
    fail(label + " must be a JSON object, not " + JSON::serialize(object));
  }
  for (const auto& [key, value] : *entries) {
    if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed)) {
      fail("unknown key " + inQuotes(key) + " in " + label);
    }
  }
}

// A missing key yields a static empty list, returned by reference and alive for the whole program,
// so callers iterate without a copy.
const Value::List& TreeBuilder::listAt(const Value& value, std::string_view key,
                                       const std::string& label) {
  static const Value::List kNone;
  if (value.isNil()) {
    return kNone;
  }
  const auto* list = value.list();
  if (!list) {
    fail(label + ": " + inQuotes(key) + " must be a list");
  }
  return *list;
}

// Only an absent optional key gives "". A present value must be a non-empty string even when
// optional, so "outlet": "" fails. A missing "class" reads `a view: "class" is required and must
// be a non-empty text`.
std::string TreeBuilder::textAt(const Value& object, std::string_view key, const std::string& label,
                                bool required) {
  const Value& value = object[key];
  if (value.isNil() && !required) {
    return {};
  }
  const auto* text = value.string();
  if (!text || text->empty()) {
    fail(label + ": " + inQuotes(key) + (required ? " is required and" : "") +
         " must be a non-empty text");
  }
  return *text;
}

}  // namespace

// --- StoryboardLoader ---

void StoryboardLoader::Tree::awakeFromNib() const {
  // Runs in the order the owners were made, parents before their subviews; build() leaves the call
  // to whoever hands the tree out.
  for (const auto& owner : loadedOwners) {
    owner->awakeFromNib();
  }
}

// Only a pointer to the registry is kept, so the registry must outlive the loader and every copy
// of it.
StoryboardLoader::StoryboardLoader(std::shared_ptr<const Value> document, std::string file,
                                   std::filesystem::path bundleDirectory,
                                   const ClassRegistry& registry)
    : document_(std::move(document)),
      file_(std::move(file)),
      bundleDirectory_(std::move(bundleDirectory)),
      registry_(&registry) {}

// The file name for messages is "<name>.<type>", such as "Screen.storyboard".
LoadResult<const Value> StoryboardLoader::readDocument(const Bundle& bundle, std::string_view name,
                                                       std::string_view type) {
  const std::string file = std::string(name) + "." + std::string(type);
  const auto path = bundle.pathForResource(name, type);
  if (!path) {
    return LoadResult<const Value>::failure("no file " + inQuotes(file) + " in the bundle " +
                                            bundle.bundlePath().string());
  }
  // Through the bounded reader: the file may have become a FIFO or grown since it was found.
  const auto read = AtomicFile::read(*path, AtomicFile::Links::Follow, kMaxDocumentBytes);
  if (read.status != AtomicFile::ReadStatus::Ok) {
    return LoadResult<const Value>::failure(file + ": the file cannot be read (" +
                                            read.error.message() + ")");
  }
  // A JSON array or scalar at the top level fails like unparsable text.
  auto parsed = JSON::parse(read.contents);
  if (!parsed || !parsed->isDictionary()) {
    return LoadResult<const Value>::failure(file + ": the file is not a JSON object");
  }
  return LoadResult<const Value>::success(std::make_shared<const Value>(std::move(*parsed)));
}

// A null bundle means the main bundle. Images are then looked up in its resource path, while a
// missing file is reported with its bundle path.
LoadResult<StoryboardLoader> StoryboardLoader::open(const std::shared_ptr<Bundle>& bundle,
                                                    std::string_view name, std::string_view type) {
  const auto source = bundle ? bundle : Bundle::main();
  auto document = readDocument(*source, name, type);
  if (!document) {
    return LoadResult<StoryboardLoader>::failure(document.error());
  }
  return LoadResult<StoryboardLoader>::success(std::make_shared<StoryboardLoader>(
      document.value(), std::string(name) + "." + std::string(type), source->resourcePath()));
}

void StoryboardLoader::logFailure(const std::string& error) {
  Log::write("Load failed: " + Log::outside(error));
}

// A fresh TreeBuilder serves each call, and only LoadFailure is caught; any other exception leaves
// this call.
LoadResult<StoryboardLoader::Tree> StoryboardLoader::build(
    const Value& node, const std::shared_ptr<OutletOwner>& owner, const std::string& context,
    std::optional<CellKind> rootKind, std::optional<Rect> rootFrame) const {
  try {
    TreeBuilder builder(*this, owner, context, rootKind, rootFrame);
    return LoadResult<Tree>::success(std::make_shared<Tree>(builder.build(node)));
  } catch (const LoadFailure& failure) {
    return LoadResult<Tree>::failure(failure.message);
  }
}

// The first tree is built with no owner and with `kind` as rootKind, so the root must be that cell
// class, and an OutletOwner if it binds anything. The maker gets a copy of this loader, whose
// shared document keeps `node` valid.
LoadResult<CellMaker> StoryboardLoader::cellMaker(const Value& node, CellKind kind,
                                                  const std::string& context) const {
  auto first = build(node, nullptr, context, kind);
  if (!first) {
    return LoadResult<CellMaker>::failure(first.error());
  }
  return LoadResult<CellMaker>::success(
      std::make_shared<CellMaker>(*this, node, kind, context, std::move(*first.value())));
}

// With file "Screen.storyboard" and context `scene "Login"`, "unknown view class" becomes
// `Screen.storyboard, scene "Login": unknown view class`.
std::string StoryboardLoader::message(std::string_view context, std::string_view what) const {
  std::string out = file_;
  if (!context.empty()) {
    out += ", ";
    out += context;
  }
  out += ": ";
  out += what;
  return out;
}

std::string StoryboardLoader::quoted(std::string_view name) {
  return inQuotes(name);
}

// --- CellMaker ---

CellMaker::CellMaker(StoryboardLoader loader, const Value& node, StoryboardLoader::CellKind kind,
                     std::string context, StoryboardLoader::Tree first)
    : loader_(std::move(loader)),
      node_(&node),
      kind_(kind),
      context_(std::move(context)),
      first_(std::move(first)) {}

// exchange empties first_, so the checked tree is handed out exactly once; each later call builds
// a new tree from the node. Awakening happens here, when a cell is handed out, not when it is
// built. A failed rebuild is logged and gives null, which factory's cast passes on as null.
std::shared_ptr<View> CellMaker::make() {
  std::optional<Tree> tree = std::exchange(first_, std::nullopt);
  if (!tree) {
    auto built = loader_.build(*node_, nullptr, context_, kind_);
    if (!built) {
      StoryboardLoader::logFailure(built.error());
      return nullptr;
    }
    tree = std::move(*built.value());
  }
  tree->awakeFromNib();
  return tree->root;
}

}  // namespace platform::ui
