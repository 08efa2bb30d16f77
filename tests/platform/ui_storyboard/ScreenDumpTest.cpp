/*
 * Checks the text dump of a view tree. Each test builds the login scene from the fixture
 * storyboard, changes its state through the public view API, and compares the whole dump string.
 * The expected strings show the format: one line per view, indented two spaces per level of depth,
 * giving class, outlet name, frame, then flags and values. Hidden or almost transparent subtrees
 * are dropped along with all their children.
 */
#include "platform/ui/ScreenDump.h"

#include <memory>
#include <string>

#include "StoryboardFixture.h"
#include "platform/ui/PickerView.h"

namespace platform::ui::testing {
namespace {

TEST_F(StoryboardTest, DumpShowsWhatAPersonSeesInOrder) {
  auto screen = instantiate<LoginScreen>("Login");
  ASSERT_NE(screen, nullptr);
  window->setRootViewController(screen);
  const auto user = screen->tfUser.lock();
  // With a picker as the field's input view, the dump lists it under the field as a "keyboard:"
  // line once editing starts.
  user->setInputView(std::make_shared<PickerView>(Rect{0, 451, 375, 216}));
  // The field must become first responder before text is typed, and that is what puts the
  // "editing" flag on its line.
  ASSERT_TRUE(user->becomeFirstResponder());
  user->typeText("an@example.vn");
  // The expected line for this secure field shows bullets and a "secure" flag instead of the text
  // set here.
  screen->tfPassword.lock()->setText("bí mật");
  screen->btnLogin.lock()->setEnabled(false);

  EXPECT_EQ(ScreenDump::ofKeyWindow(),
            "Window (0,0,375,667)\n"
            "  View (0,0,375,667) [LoginScreen]\n"
            "    Label labelTitle (20,40,335,30) noInteraction text=\"Đăng nhập\"\n"
            "    ImageView imageLogo (150,80,75,75) noInteraction image=star\n"
            "    View card (20,170,335,180)\n"
            "      TextField tfUser (10,10,315,40) text=\"an@example.vn\" placeholder=\"Tài "
            "khoản\" editing\n"
            "        keyboard: PickerView (0,451,375,216)\n"
            "      TextField tfPassword (10,60,315,40) text=\"•••\" secure placeholder=\"Mật "
            "khẩu\"\n"
            "      Button btnLogin (10,120,315,44) disabled title=\"Đăng nhập\" background=star\n")
      << "the hidden warning label is left out; the password never shows";
}

TEST_F(StoryboardTest, DumpLeavesOutHiddenAndTransparentSubtrees) {
  auto screen = instantiate<LoginScreen>("Login");
  ASSERT_NE(screen, nullptr);
  const auto root = screen->view();
  // This alpha is low enough that the dump treats the card as invisible, so the card and both of
  // its text fields vanish.
  screen->card.lock()->setAlpha(0.005);
  screen->labelTitle.lock()->setHidden(true);
  EXPECT_EQ(ScreenDump::of(*root),
            "View (0,0,375,667) [LoginScreen]\n"
            "  ImageView imageLogo (150,80,75,75) noInteraction image=star\n");

  // A hidden root makes the whole dump empty, with not even its own line; after the application is
  // reset there is no key window, and a fixed line is printed instead.
  root->setHidden(true);
  EXPECT_EQ(ScreenDump::of(*root), "");
  Application::shared().reset();
  EXPECT_EQ(ScreenDump::ofKeyWindow(), "(no key window)\n");
}

}  // namespace
}  // namespace platform::ui::testing
