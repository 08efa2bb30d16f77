/*
 * Checks what instantiating a scene from the fixture's storyboard hands back. Outlets, properties
 * and delegates are wired before awakeFromNib, and viewDidLoad waits for the first view access.
 * Actions and tap recognisers reach the controller without keeping it alive, and each
 * instantiation builds fresh objects. Each LoginScreen records its lifecycle and action calls in
 * journal, which the tests compare against expected sequences. One test writes a small storyboard
 * to a temporary folder to check how subviews of a frameless root are sized, and the last asks the
 * class registry for each listed class by name.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StoryboardFixture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TouchDispatcher.h"

namespace platform::ui::testing {
namespace {

TEST_F(StoryboardTest, ASceneComesWiredAndAwakeButNotYetLoaded) {
  auto screen = instantiate<LoginScreen>("Login");
  ASSERT_NE(screen, nullptr);

  // Outlets are connected before awakeFromNib; viewDidLoad waits for the first access.
  EXPECT_EQ(screen->journal, Journal{"awake with outlets"});
  // viewIfLoaded reads the view without loading it. A non-null result here, while the journal has
  // only one entry, shows the loader installed the root view before viewDidLoad ran.
  ASSERT_NE(screen->viewIfLoaded(), nullptr) << "the loader sets the view it built";
  EXPECT_EQ(screen->viewIfLoaded()->frame(), Screen::main().bounds())
      << "a root view without a frame fills the screen";

  // This first call to view() is what runs viewDidLoad; the second call just below must not add a
  // third journal entry.
  const auto root = screen->view();
  EXPECT_EQ(screen->journal, (Journal{"awake with outlets", "didLoad"}));
  screen->view();
  EXPECT_EQ(screen->journal.size(), 2u) << "viewDidLoad runs once";

  // Each outlet is the view the data describes, inside the controller's view.
  const auto title = screen->labelTitle.lock();
  EXPECT_EQ(title->text(), "Đăng nhập");
  EXPECT_EQ(title->textAlignment(), TextAlignment::Center);
  EXPECT_EQ(title->frame(), (Rect{20, 40, 335, 30}));
  EXPECT_EQ(title->name(), "labelTitle");
  EXPECT_EQ(title->superview(), root);
  EXPECT_TRUE(screen->labelWarning.lock()->isHidden());
  EXPECT_EQ(screen->imageLogo.lock()->image()->name(), "star");
  EXPECT_EQ(screen->imageLogo.lock()->image()->size(), (Size{4, 4}))
      << "the image is the bundle's file";

  const auto user = screen->tfUser.lock();
  // The user field sits inside the card outlet rather than directly in the root, so the loader
  // keeps the nesting given by the data.
  EXPECT_EQ(user->superview(), screen->card.lock());
  EXPECT_EQ(user->keyboardType(), KeyboardType::EmailAddress);
  EXPECT_EQ(user->placeholder(), "Tài khoản");
  EXPECT_EQ(user->delegate(), std::dynamic_pointer_cast<TextFieldDelegate>(screen))
      << "the field's delegate is the owner the data names";
  EXPECT_TRUE(screen->tfPassword.lock()->isSecureTextEntry());

  const auto login = screen->btnLogin.lock();
  EXPECT_EQ(login->titleForState(ControlState::Normal), "Đăng nhập");
  EXPECT_EQ(login->backgroundImageForState(ControlState::Normal)->name(), "star");

  // widthCard is a constraint outlet, not a view; its owning view must be the card it was declared
  // on.
  const auto width = screen->widthCard.lock();
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->constant(), 300);
  EXPECT_EQ(width->firstAttribute(), "width");
  EXPECT_EQ(width->owningView(), screen->card.lock());
}

TEST_F(StoryboardTest, ButtonActionAndBackgroundTapReachTheController) {
  auto screen = instantiate<LoginScreen>("Login");
  ASSERT_NE(screen, nullptr);
  // Making the screen the window's root lets window-level taps reach its views; clearing the
  // journal drops the lifecycle entries so only the taps below are recorded.
  window->setRootViewController(screen);
  screen->journal.clear();

  // A tap on the button fires its action only, not the background's recogniser.
  EXPECT_EQ(TouchDispatcher::tapCenterOf(screen->btnLogin.lock()), screen->btnLogin.lock());
  EXPECT_EQ(screen->journal, Journal{"login from btnLogin"});

  // A tap on the bare background fires the recogniser, with the view it is on as sender.
  window->tap(Point{5, 600});
  EXPECT_EQ(screen->journal, (Journal{"login from btnLogin", "hideKeyboard on View"}));
}

TEST_F(StoryboardTest, EveryInstantiationIsAFreshControllerThatNothingKeepsAlive) {
  auto storyboard = screenStoryboard();
  ASSERT_NE(storyboard, nullptr);
  auto first = std::dynamic_pointer_cast<LoginScreen>(
      storyboard->instantiateViewController("Login").value());
  auto second = std::dynamic_pointer_cast<LoginScreen>(
      storyboard->instantiateViewController("Login").value());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two calls give two controllers, and each one owns its own view tree and button.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->journal, Journal{"awake with outlets"}) << "each one is awakened once";
  EXPECT_EQ(second->journal, Journal{"awake with outlets"});
  EXPECT_NE(first->view(), second->view());
  EXPECT_NE(first->btnLogin.lock(), second->btnLogin.lock());

  // Each button reaches its own controller.
  first->btnLogin.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  EXPECT_EQ(first->journal.back(), "login from btnLogin");
  EXPECT_EQ(second->journal.back(), "didLoad");

  // Neither the button's action nor the recogniser keeps a closed screen alive, and a button
  // that outlives its screen calls nobody.
  const auto strayButton = first->btnLogin.lock();
  const auto strayBackground = first->view();
  // With both owners reset, LiveCount shows no LoginScreen is left, so neither the target-action
  // link nor the recogniser holds its controller strongly.
  first.reset();
  second.reset();
  EXPECT_EQ(LiveCount<LoginScreen>::count, 0);
  // These run after their controller is gone; the test passes as long as they reach nobody and do
  // not crash.
  strayButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  TouchDispatcher::tapCenterOf(strayBackground);
}

TEST_F(StoryboardTest, NavigationSceneHoldsAFreshRootScene) {
  // Each instantiation of the navigation scene builds its own root LoginScreen, awakened once and
  // not shared with the other.
  auto first = instantiate<NavigationController>("Stack");
  auto second = instantiate<NavigationController>("Stack");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->viewControllers().size(), 1u);
  auto root = std::dynamic_pointer_cast<LoginScreen>(first->topViewController());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->journal, Journal{"awake with outlets"});
  EXPECT_NE(root, second->topViewController());
}

// The screen-sized root is sized before its subviews arrive: sizing it afterwards grew a subview
// that resizes with it by the whole screen once more (a full-screen table came out twice the
// screen's size).
TEST_F(StoryboardTest, SubviewsOfAFramelessRootKeepTheirMarginsOnTheScreen) {
  // Margins are computed from the live screen size so the test holds on any screen: the first
  // subview is inset 10 on each side, so a 375x667 screen gives a 355x647 frame at (10,10).
  const Rect screen = Screen::main().bounds();
  // Truncates to int so the JSON carries whole numbers.
  const auto number = [](double value) { return std::to_string(static_cast<int>(value)); };
  const std::string document =
      R"({"scenes": {"Sized": {"class": "ViewController", "view": {"class": "View", "subviews": [
           {"class": "View", "frame": [10, 10, )" +
      number(screen.size.width - 20) + ", " + number(screen.size.height - 20) + R"(],
            "properties": {"autoresizingMask": 18}},
           {"class": "View", "frame": [0, 0, 40, 20], "properties": {"autoresizingMask": 1}}
         ]}}}})";
  // The process id in the folder name keeps separate test processes from sharing the folder.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("orvek-sized-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Sized.storyboard") << document;
  auto storyboard = Storyboard::named("Sized", std::make_shared<Bundle>(folder));
  // The folder is deleted before any scene is instantiated, so this test expects Storyboard::named
  // to have read the document by the time it returns.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(storyboard) << storyboard.error();
  auto loaded = storyboard.value()->instantiateViewController("Sized");
  ASSERT_TRUE(loaded) << loaded.error();

  const auto root = loaded.value()->view();
  // The root had no frame in the data, so it takes the screen's bounds.
  EXPECT_EQ(root->frame(), screen);
  ASSERT_EQ(root->subviews().size(), 2u);
  EXPECT_EQ(root->subviews()[0]->frame(),
            (Rect{10, 10, screen.size.width - 20, screen.size.height - 20}));
  EXPECT_EQ(root->subviews()[1]->frame(), (Rect{0, 0, 40, 20})) << "a flexible margin stays put";
}

TEST_F(StoryboardTest, FieldsFromTheDataGetTheLightGreyPlaceholder) {
  auto login = instantiate<LoginScreen>("Login");
  ASSERT_NE(login, nullptr);
  // Fields built from data get lightGray even when the data names another placeholder colour.
  EXPECT_EQ(login->tfUser.lock()->placeholderColor(), Color::lightGray());
  EXPECT_EQ(login->tfPassword.lock()->placeholderColor(), Color::lightGray())
      << "as the platform's hook did, it wins over the colour in the data";
  EXPECT_EQ(Color::lightGray().describe(), "AAAAAA");

  // A text view that shows a placeholder gets it too, in a prototype cell.
  auto lists = instantiate<ListsScreen>("Lists");
  ASSERT_NE(lists, nullptr);
  lists->view();
  const auto grid = lists->grid.lock();
  grid->layoutIfNeeded();
  auto item = std::dynamic_pointer_cast<NoteCollectionCell>(grid->cellForItem({0, 0}));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->textNote.lock()->placeholderColor, Color::lightGray());

  // And a field in a nib.
  auto nib = Nib::named("NoteCell", bundle);
  ASSERT_TRUE(nib) << nib.error();
  auto cell = std::dynamic_pointer_cast<NoteTableCell>(nib->instantiate().value());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->tfNote.lock()->placeholderColor(), Color::lightGray());

  // A field made in code is left alone.
  EXPECT_EQ(TextField().placeholderColor(), std::nullopt);
}

TEST_F(StoryboardTest, TheRegistryMakesEveryPlatformClassByItsName) {
  const auto& registry = ClassRegistry::shared();
  // Each name must produce a view whose className echoes the name it was made from.
  for (const std::string name :
       {"View", "Control", "Label", "Button", "TextField", "TextView", "ImageView", "PickerView",
        "DatePicker", "SegmentedControl", "Switch", "ActivityIndicatorView", "WebView",
        "VisualEffectView", "ScrollView", "TableView", "TableViewCell", "CollectionView",
        "CollectionViewCell"}) {
    const auto view = registry.makeView(name);
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->className(), name);
  }
  for (const std::string name : {"ViewController", "NavigationController", "TabBarController"}) {
    const auto controller = registry.makeController(name);
    ASSERT_NE(controller, nullptr) << name;
    EXPECT_EQ(controller->className(), name);
  }
  // Gesture recognisers have their own factory, separate from views and controllers.
  EXPECT_NE(registry.makeGestureRecognizer("TapGestureRecognizer"), nullptr);
  EXPECT_EQ(registry.makeView("ViewController"), nullptr) << "each kind has its own names";
  EXPECT_EQ(registry.makeController("Nothing"), nullptr);
  // Two calls with the same name must yield distinct objects.
  EXPECT_NE(registry.makeView("View"), registry.makeView("View")) << "a new object every time";
}

}  // namespace
}  // namespace platform::ui::testing
