#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DriverFixture.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::ui::testing {

// A screen of the driver's test storyboard. It writes what it hears into a shared journal as
// "<root view name>.<call>" (the storyboard names each scene's root view), keeps every outlet the
// storyboard hands it (weakly, as screens must) and answers every action: the action is written
// down, then the handler a test set for that selector runs.
class TestScreen : public ViewController {
 public:
  using Handler = std::function<void(TestScreen&)>;

  explicit TestScreen(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

  std::string className() const override { return "TestScreen"; }

  std::string screenName() const {
    const auto view = viewIfLoaded();
    return view && !view->name().empty() ? view->name() : className();
  }
  void note(const std::string& what) { journal_->push_back(screenName() + "." + what); }

  void on(const std::string& selector, Handler handler) {
    handlers_[selector] = std::move(handler);
  }

  template <class T = View>
  std::shared_ptr<T> outlet(std::string_view name) const {
    const auto found = outlets_.find(name);
    return found == outlets_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second.lock());
  }

  void viewDidLoad() override { note("didLoad"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                 double) override {
    note("rotate(" + std::to_string(static_cast<int>(orientation)) + ")");
  }

  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    outlets_[std::string(name)] = view;
    return true;
  }
  bool connectConstraint(std::string_view, const std::shared_ptr<LayoutConstraint>&) override {
    return true;
  }
  Action actionNamed(std::string_view selector) override {
    std::weak_ptr<ViewController> weak = weak_from_this();
    return [weak, selector = std::string(selector)](const std::shared_ptr<View>&) {
      if (const auto self = std::dynamic_pointer_cast<TestScreen>(weak.lock())) {
        self->fire(selector);
      }
    };
  }

 private:
  void fire(const std::string& selector) {
    note(selector);
    const auto found = handlers_.find(selector);
    if (found != handlers_.end()) {
      // A copy: the handler may replace itself, or close this screen.
      const Handler handler = found->second;
      handler(*this);
    }
  }

  std::shared_ptr<Journal> journal_;
  std::map<std::string, std::weak_ptr<View>, std::less<>> outlets_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

// A form: text fields that report the end of editing and the return key, an account picker
// filled from `accounts`, and a birthday field whose keyboard is a date picker made in code,
// capped at the moment the screen loaded and writing its pick as "dd/MM/yyyy" in the device's
// time zone.
class FormScreen : public TestScreen,
                   public TextFieldDelegate,
                   public PickerViewDataSource,
                   public PickerViewDelegate {
 public:
  using TestScreen::TestScreen;

  std::string className() const override { return "FormScreen"; }

  void viewDidLoad() override {
    TestScreen::viewDidLoad();
    if (const auto field = outlet<TextField>("tfBirthday")) {
      auto picker = std::make_shared<DatePicker>();
      picker->setName("birthdayPicker");
      picker->setDatePickerMode(DatePickerMode::Date);
      picker->setMaximumDate(Date::now());
      picker->setBackgroundColor(Color::whiteColor());
      std::weak_ptr<ViewController> weak = weak_from_this();
      picker->addAction(
          [weak](const std::shared_ptr<View>& sender) {
            const auto self = std::dynamic_pointer_cast<FormScreen>(weak.lock());
            const auto picked = std::dynamic_pointer_cast<DatePicker>(sender);
            if (self && picked) {
              self->outlet<TextField>("tfBirthday")
                  ->setText(DateFormatter("dd/MM/yyyy").stringFromDate(picked->date()));
            }
          },
          ControlEvent::ValueChanged);
      birthdayPicker = picker;
      field->setInputView(picker);
    }
  }

  void viewWillAppear(bool animated) override {
    TestScreen::viewWillAppear(animated);
    // As the account screen does: show the last account, from code, which tells nobody.
    if (const auto picker = outlet<PickerView>("accountPicker")) {
      picker->reloadAllComponents();
      picker->selectRow(static_cast<int>(accounts.size()) - 1, 0);
    }
  }

  void textFieldDidEndEditing(const std::shared_ptr<TextField>& field) override {
    note("didEndEditing(" + field->name() + ")");
  }
  bool textFieldShouldReturn(const std::shared_ptr<TextField>& field) override {
    note("shouldReturn(" + field->name() + ")");
    return true;
  }

  int numberOfComponentsInPickerView(const std::shared_ptr<PickerView>&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(const std::shared_ptr<PickerView>&, int) override {
    return static_cast<int>(accounts.size());
  }
  std::optional<std::string> pickerViewTitleForRow(const std::shared_ptr<PickerView>&, int row,
                                                   int) override {
    return accounts.at(static_cast<std::size_t>(row));
  }
  void pickerViewDidSelectRow(const std::shared_ptr<PickerView>&, int row, int) override {
    note("didSelectRow(" + std::to_string(row) + ")");
    outlet<TextField>("tfAccount")->setText(accounts.at(static_cast<std::size_t>(row)));
  }

  std::vector<std::string> accounts{"an", "binh", "chi"};
  std::weak_ptr<DatePicker> birthdayPicker;
};

// A table row from the storyboard's prototype: its outlets bind to itself.
class RowCell : public TableViewCell {
 public:
  std::string className() const override { return "RowCell"; }

  bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view) override {
    if (name == "labelName") {
      labelName = std::dynamic_pointer_cast<Label>(view);
      return labelName != nullptr;
    }
    if (name == "btnAction") {
      btnAction = std::dynamic_pointer_cast<Button>(view);
      return btnAction != nullptr;
    }
    return false;
  }
  Action actionNamed(std::string_view selector) override {
    if (selector != "onBuy:") {
      return {};
    }
    return [this](const std::shared_ptr<View>&) { ++buys; };
  }
  void awakeFromNib() override { ++awakenings; }

  // Outlets point into the cell's own tree, which the cell owns.
  std::shared_ptr<Label> labelName;
  std::shared_ptr<Button> btnAction;
  int awakenings = 0;
  int buys = 0;
};

// One object feeding a table of players and a strip of tabs: every callback names its list.
class ListScreen : public TestScreen,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public CollectionViewDataSource,
                   public CollectionViewDelegate {
 public:
  explicit ListScreen(std::shared_ptr<Journal> journal) : TestScreen(std::move(journal)) {
    for (int i = 0; i < 40; ++i) {
      players.push_back("player " + std::to_string(i));
    }
    for (int i = 0; i < 12; ++i) {
      tabs.push_back("tab " + std::to_string(i));
    }
  }

  std::string className() const override { return "ListScreen"; }

  int numberOfRows(TableView&, int) override { return static_cast<int>(players.size()); }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& indexPath) override {
    auto cell = std::dynamic_pointer_cast<RowCell>(table.dequeueReusableCell("row", indexPath));
    // at(): reading past the model's end throws and fails the test.
    cell->labelName->setText(players.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
  }
  void didSelectRow(TableView& table, const IndexPath& indexPath) override {
    note("didSelectRow(" + table.name() + ", " + std::to_string(indexPath.row) + ")");
  }

  int numberOfItems(CollectionView&, int) override { return static_cast<int>(tabs.size()); }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collection,
                                                  const IndexPath& indexPath) override {
    auto cell = collection.dequeueReusableCell("tab", indexPath);
    const auto label = std::dynamic_pointer_cast<Label>(cell->contentView()->subviews().back());
    label->setText(tabs.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
  }
  void didSelectItem(CollectionView& collection, const IndexPath& indexPath) override {
    note("didSelectItem(" + collection.name() + ", " + std::to_string(indexPath.item()) + ")");
  }

  std::vector<std::string> players;
  std::vector<std::string> tabs;
};

// The driver's scenes, loaded from fixtures/Driver.storyboard with the screens above registered.
class SceneTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    auto& registry = ClassRegistry::shared();
    registry.registerController("TestScreen",
                                [j = sharedJournal] { return std::make_shared<TestScreen>(j); });
    registry.registerController("FormScreen",
                                [j = sharedJournal] { return std::make_shared<FormScreen>(j); });
    registry.registerController("ListScreen",
                                [j = sharedJournal] { return std::make_shared<ListScreen>(j); });
    registry.registerView<RowCell>("RowCell");
    const auto bundle =
        std::make_shared<Bundle>(std::filesystem::path(__FILE__).parent_path() / "fixtures");
    auto loaded = Storyboard::named("Driver", bundle);
    ASSERT_TRUE(loaded) << loaded.error();
    storyboard = loaded.value();
  }

  void TearDown() override {
    storyboard.reset();
    DriverTest::TearDown();
  }

  // A fresh controller of the scene, as the kit's screens are made.
  template <class T = TestScreen>
  std::shared_ptr<T> open(std::string_view identifier) {
    auto made = storyboard->instantiateViewController(identifier);
    EXPECT_TRUE(made) << made.error();
    return std::dynamic_pointer_cast<T>(made.value());
  }

  // The calls written since the last take().
  Journal take() { return std::exchange(*sharedJournal, {}); }

  std::shared_ptr<Journal> sharedJournal = std::make_shared<Journal>();
  std::shared_ptr<Storyboard> storyboard;
};

}  // namespace platform::ui::testing
