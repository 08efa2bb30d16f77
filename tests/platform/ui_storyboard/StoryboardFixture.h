/*
 * Shared fixture for the storyboard tests. It holds test controllers and cells that the loader
 * creates by registered class name. They bind outlets by name into weak pointers, return actions
 * by selector, and record awakeFromNib, viewDidLoad and action calls in a journal or in counters.
 * SetUp resets the platform, captures log lines, registers the classes, points bundle search at
 * the fixtures folder beside this header, and opens a key window. TearDown undoes these steps.
 * instantiate<T> loads a scene from the "Screen" storyboard and casts it to the expected
 * controller class.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace platform::ui::testing {

using Journal = std::vector<std::string>;

// Outlets are weak, as in the screens: the view tree owns its views.
template <class T, class From>
bool bindOutlet(std::weak_ptr<T>& slot, const std::shared_ptr<From>& object) {
  // The cast makes an object of the wrong class fail: the slot is left unchanged and false tells
  // the loader the binding failed.
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) {
    return false;
  }
  slot = typed;
  return true;
}

// Counts the live instances of a test class, so a test can prove a failed load keeps nothing.
template <class Tag>
struct LiveCount {
  LiveCount() { ++count; }
  // The copy constructor counts too, so copies balance the destructor's decrement; each Tag type
  // gets its own static counter.
  LiveCount(const LiveCount&) { ++count; }
  ~LiveCount() { --count; }
  static inline int count = 0;
};

// A text view that shows a placeholder, as the packs' one does: it takes "placeholderColor".
class HintTextView : public TextView {
 public:
  std::string className() const override { return "HintTextView"; }
  // A value that is not a colour leaves the optional empty, and returning false refuses the
  // property; other keys go to the base TextView.
  bool setProperty(std::string_view key, const platform::Value& value) override {
    if (key == "placeholderColor") {
      placeholderColor = colorFromValue(value);
      return placeholderColor.has_value();
    }
    return TextView::setProperty(key, value);
  }
  std::optional<Color> placeholderColor;
};

// The login scene's controller: outlets of several classes, a constraint, a button action, a
// background tap recogniser and the text-field delegate wired from the data.
class LoginScreen : public ViewController, public TextFieldDelegate {
 public:
  std::string className() const override { return "LoginScreen"; }

  // Any other name returns false, which the loader reports as "has no outlet" followed by the
  // object.
  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    if (name == "labelTitle") {
      return bindOutlet(labelTitle, view);
    }
    if (name == "labelWarning") {
      return bindOutlet(labelWarning, view);
    }
    if (name == "imageLogo") {
      return bindOutlet(imageLogo, view);
    }
    if (name == "card") {
      return bindOutlet(card, view);
    }
    if (name == "tfUser") {
      return bindOutlet(tfUser, view);
    }
    if (name == "tfPassword") {
      return bindOutlet(tfPassword, view);
    }
    if (name == "btnLogin") {
      return bindOutlet(btnLogin, view);
    }
    return false;
  }
  bool connectConstraint(std::string_view name,
                         const std::shared_ptr<LayoutConstraint>& constraint) override {
    // Only "widthCard" is accepted, so a constraint named anything else fails the scene.
    return name == "widthCard" && bindOutlet(widthCard, constraint);
  }
  // An empty Action for an unknown selector makes the loader fail with "has no action".
  Action actionNamed(std::string_view selector) override {
    // Capturing `this` is safe: the loader calls an action only while its owner lives.
    if (selector == "onBtnLogin:") {
      return [this](const std::shared_ptr<View>& sender) {
        journal.push_back("login from " + sender->name());
      };
    }
    if (selector == "hideKeyboard:") {
      return [this](const std::shared_ptr<View>& sender) {
        journal.push_back("hideKeyboard on " + sender->className());
      };
    }
    return {};
  }
  // All eight weak outlets must still resolve here, so the journal shows whether outlets were
  // connected before awakeFromNib.
  void awakeFromNib() override {
    const bool bound = labelTitle.lock() && labelWarning.lock() && imageLogo.lock() &&
                       card.lock() && tfUser.lock() && tfPassword.lock() && btnLogin.lock() &&
                       widthCard.lock();
    journal.push_back(bound ? "awake with outlets" : "awake without outlets");
  }
  void viewDidLoad() override { journal.push_back("didLoad"); }

  std::weak_ptr<Label> labelTitle;
  std::weak_ptr<Label> labelWarning;
  std::weak_ptr<ImageView> imageLogo;
  std::weak_ptr<View> card;
  std::weak_ptr<TextField> tfUser;
  std::weak_ptr<TextField> tfPassword;
  std::weak_ptr<Button> btnLogin;
  std::weak_ptr<LayoutConstraint> widthCard;
  // Records lifecycle and action calls in order, so a test can compare the sequence.
  Journal journal;
  LiveCount<LoginScreen> live;
};

// A table row bound to itself, as the kit's cells are.
class NoteTableCell : public TableViewCell {
 public:
  std::string className() const override { return "NoteTableCell"; }
  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    if (name == "labelNote") {
      return bindOutlet(labelNote, view);
    }
    if (name == "btnTick") {
      return bindOutlet(btnTick, view);
    }
    if (name == "tfNote") {
      return bindOutlet(tfNote, view);
    }
    return false;
  }
  Action actionNamed(std::string_view selector) override {
    if (selector == "onTick:") {
      // The action increments this cell's own counter, which shows that actions bound in a
      // prototype reach the cell rather than the controller.
      return [this](const std::shared_ptr<View>&) { ++ticks; };
    }
    return {};
  }
  void awakeFromNib() override {
    ++awakes;
    // Records whether the label outlet was already bound when awakeFromNib ran.
    labelBoundAtAwake = labelNote.lock() != nullptr;
  }

  std::weak_ptr<Label> labelNote;
  std::weak_ptr<Button> btnTick;
  std::weak_ptr<TextField> tfNote;
  int awakes = 0;
  int ticks = 0;
  bool labelBoundAtAwake = false;
  LiveCount<NoteTableCell> live;
};

class NoteCollectionCell : public CollectionViewCell {
 public:
  std::string className() const override { return "NoteCollectionCell"; }
  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    if (name == "labelNote") {
      return bindOutlet(labelNote, view);
    }
    if (name == "textNote") {
      return bindOutlet(textNote, view);
    }
    return false;
  }
  void awakeFromNib() override { ++awakes; }

  std::weak_ptr<Label> labelNote;
  std::weak_ptr<HintTextView> textNote;
  int awakes = 0;
};

// The lists scene's controller: the source of its table and its collection, named in the data.
class ListsScreen : public ViewController,
                    public TableViewDataSource,
                    public CollectionViewDataSource {
 public:
  std::string className() const override { return "ListsScreen"; }

  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    if (name == "table") {
      return bindOutlet(table, view);
    }
    if (name == "grid") {
      return bindOutlet(grid, view);
    }
    return false;
  }

  // The section index is ignored: each section has one row per note, so the two default notes give
  // two rows.
  int numberOfRows(TableView&, int) override { return static_cast<int>(notes.size()); }
  std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, const IndexPath& path) override {
    // "NoteRow" must match the reuse identifier of the table's prototype. If the cell is of
    // another class, the cast yields null and that null is returned.
    auto cell =
        std::dynamic_pointer_cast<NoteTableCell>(tableView.dequeueReusableCell("NoteRow", path));
    if (cell) {
      // at() throws if a row index goes past the notes.
      cell->labelNote.lock()->setText(notes.at(static_cast<std::size_t>(path.row)));
    }
    return cell;
  }
  int numberOfItems(CollectionView&, int) override { return static_cast<int>(notes.size()); }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection,
                                                  const IndexPath& path) override {
    // "NoteItem" must match the collection view's prototype identifier; items are indexed by
    // item() rather than row.
    auto cell = std::dynamic_pointer_cast<NoteCollectionCell>(
        collection.dequeueReusableCell("NoteItem", path));
    if (cell) {
      cell->labelNote.lock()->setText(notes.at(static_cast<std::size_t>(path.item())));
    }
    return cell;
  }

  std::weak_ptr<TableView> table;
  std::weak_ptr<CollectionView> grid;
  std::vector<std::string> notes{"một", "hai"};
};

// A nib's outside owner (a title bar's controller, say).
class BannerOwner : public OutletOwner {
 public:
  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    // The name must match and the view must be a Label; any other name or class returns false.
    return name == "labelBanner" && bindOutlet(labelBanner, view);
  }
  std::weak_ptr<Label> labelBanner;
};

// This must run before any load, because the loader finds these classes by the names registered
// here.
inline void registerTestClasses() {
  auto& registry = ClassRegistry::shared();
  registry.registerController<LoginScreen>("LoginScreen");
  registry.registerController<ListsScreen>("ListsScreen");
  registry.registerView<NoteTableCell>("NoteTableCell");
  registry.registerView<NoteCollectionCell>("NoteCollectionCell");
  registry.registerView<HintTextView>("HintTextView");
}

// The fixture bundle (found by the identifier in its Info.plist), a key window on a manual
// clock, and the log lines captured.
class StoryboardTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kBundleIdentifier = "com.kestova.orvek.storyboard-tests";

  static std::filesystem::path fixturesDirectory() {
    // __FILE__ fixes the fixtures folder at build time relative to this header.
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
  }

  // The log sink is set before any loading so that load failures are captured. The search
  // directories are saved so TearDown can restore them, and the bundle cache is reset so the
  // identifier lookup scans the fixtures folder.
  void SetUp() override {
    Driver::resetPlatform();
    Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    registerTestClasses();
    savedSearchDirectories = Environment::bundleSearchDirectories();
    Environment::setBundleSearchDirectories({fixturesDirectory()});
    Bundle::resetCache();
    bundle = Bundle::withIdentifier(kBundleIdentifier);
    // An assertion failure in SetUp stops the test before its body runs.
    ASSERT_NE(bundle, nullptr) << "the fixture bundle is found by its identifier";
    window = std::make_shared<Window>();
    // A key window is needed by tests that dump or present from it.
    window->makeKeyAndVisible();
  }

  // The window goes first, then settings are restored. Clearing the sink last stops the lambda
  // that captures this fixture from running after the fixture is gone.
  void TearDown() override {
    window.reset();
    Environment::setBundleSearchDirectories(savedSearchDirectories);
    Bundle::resetCache();
    Driver::resetPlatform();
    Log::setSink({});
  }

  std::shared_ptr<Storyboard> screenStoryboard() {
    auto storyboard = Storyboard::named("Screen", bundle);
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_TRUE(storyboard) << storyboard.error();
    return storyboard.value();
  }

  // A scene of the fixture storyboard as its own class; a test failure (and nullptr) otherwise.
  template <class T>
  std::shared_ptr<T> instantiate(std::string_view identifier) {
    auto storyboard = screenStoryboard();
    if (!storyboard) {
      return nullptr;
    }
    auto loaded = storyboard->instantiateViewController(identifier);
    EXPECT_TRUE(loaded) << loaded.error();
    auto typed = std::dynamic_pointer_cast<T>(loaded.value());
    // The complaint is raised only when the load succeeded but the cast failed. gtest builds the
    // message only on failure, so value() is non-null when className() is called.
    EXPECT_TRUE(!loaded || typed) << "scene " << identifier << " made a "
                                  << loaded.value()->className();
    return typed;
  }

  std::shared_ptr<Bundle> bundle;
  std::shared_ptr<Window> window;
  std::vector<std::filesystem::path> savedSearchDirectories;
  std::vector<std::string> logLines;
};

}  // namespace platform::ui::testing
