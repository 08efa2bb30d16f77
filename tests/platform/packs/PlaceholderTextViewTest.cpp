/*
 * Checks PlaceholderTextView, a text view that shows a prompt in its own colour while its text is
 * empty, and the keys a storyboard can set on it. The first test walks through typing, erasing,
 * setting and clearing the text and the prompt. The second sets keys through setProperty, which
 * returns false and keeps the old value for a wrong value type, an unreadable colour or an unknown
 * key.
 */
#include <memory>
#include <string>

#include "PacksFixture.h"
#include "platform/packs/PlaceholderTextView.h"

namespace platform::ui::testing {
namespace {

using PlaceholderTextViewTest = PacksTest;

TEST_F(PlaceholderTextViewTest, ThePromptShowsInItsColourWhileTheTextIsEmpty) {
  auto view = std::make_shared<PlaceholderTextView>(Rect(0, 0, 200, 80));
  const std::string prompt = "Bạn vui lòng mô tả chi tiết và chính xác để được hỗ trợ tốt nhất";
  view->setPlaceholder(prompt);
  EXPECT_EQ(view->placeholderColor(), Color::lightGray()) << "light grey unless set";
  // The colour is parsed from a hex string and dereferenced, so the test relies on the parse
  // succeeding.
  view->setPlaceholderColor(*Color::fromString("AAAAAA"));
  view->setTextColor(Color::whiteColor());
  window->addSubview(view);

  EXPECT_TRUE(view->isShowingPlaceholder());
  EXPECT_EQ(view->displayedText(), prompt);
  EXPECT_EQ(view->displayedTextColor(), *Color::fromString("AAAAAA"));
  // describe() includes the prompt only while it is shown; the same check after typing expects no
  // placeholder entry.
  EXPECT_NE(view->describe().find("placeholder=\"" + prompt + "\""), std::string::npos);

  ASSERT_TRUE(view->becomeFirstResponder());
  EXPECT_TRUE(view->isShowingPlaceholder()) << "focus alone does not hide it";
  view->typeText("Mất đồ");
  EXPECT_FALSE(view->isShowingPlaceholder());
  EXPECT_EQ(view->displayedText(), "Mất đồ");
  EXPECT_EQ(view->displayedTextColor(), Color::whiteColor());
  EXPECT_EQ(view->describe().find("placeholder="), std::string::npos);

  // Replacing the range {0, 6} with nothing erases the typed text, and the prompt comes back.
  view->replaceText({0, 6}, "");
  EXPECT_TRUE(view->isShowingPlaceholder()) << "back when the text is erased";
  view->setText("from the form");
  EXPECT_FALSE(view->isShowingPlaceholder());
  view->setText("");
  EXPECT_TRUE(view->isShowingPlaceholder());

  // With an empty prompt, the placeholder does not count as showing even though the text is empty.
  view->setPlaceholder("");
  EXPECT_FALSE(view->isShowingPlaceholder()) << "no prompt, nothing to show";
}

TEST_F(PlaceholderTextViewTest, StoryboardKeys) {
  PlaceholderTextView view;
  EXPECT_EQ(view.className(), "PlaceholderTextView");
  EXPECT_TRUE(view.setProperty("placeholder", Value("Mô tả")));
  EXPECT_TRUE(view.setProperty("placeholderColor", Value("F7E920")));
  EXPECT_TRUE(view.setProperty("textColor", Value("white")));
  EXPECT_EQ(view.placeholder(), "Mô tả");
  EXPECT_EQ(view.placeholderColor(), *Color::fromString("F7E920"));
  EXPECT_EQ(view.textColor(), Color::whiteColor());

  EXPECT_FALSE(view.setProperty("placeholder", Value(3)));
  EXPECT_FALSE(view.setProperty("placeholderColor", Value("not a colour")));
  EXPECT_FALSE(view.setProperty("noSuchKey", Value("x")));
  EXPECT_EQ(view.placeholder(), "Mô tả");
}

}  // namespace
}  // namespace platform::ui::testing
