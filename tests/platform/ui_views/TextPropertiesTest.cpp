// Labels, text fields and text views read the storyboard's text keys by one rule; each kind is
// checked here so that the rule cannot drift for one of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
namespace {

// A text view hooking its setter, as the placeholder text view does: storyboard keys must reach
// it.
class HookedTextView : public TextView {
 public:
  void setText(std::string text) override {
    ++textsSet;
    TextView::setText(std::move(text));
  }
  int textsSet = 0;
};

template <class T>
class TextPropertiesTest : public ::testing::Test {};

using TextKinds = ::testing::Types<Label, TextField, TextView>;
TYPED_TEST_SUITE(TextPropertiesTest, TextKinds);

TYPED_TEST(TextPropertiesTest, TextColourFontAndAlignmentAreReadAlikeAndBadValuesRefused) {
  auto view = std::make_shared<TypeParam>();
  EXPECT_TRUE(view->setProperty("text", "Mật khẩu"));
  EXPECT_TRUE(view->setProperty("textColor", "E5C708"));
  EXPECT_TRUE(view->setProperty("font", "SFUFuturaBook 15"));
  EXPECT_TRUE(view->setProperty("textAlignment", 1));
  EXPECT_EQ(view->text(), "Mật khẩu");
  EXPECT_EQ(view->textColor(), Color::fromString("E5C708"));
  EXPECT_EQ(view->font(), Font::named("SFUFuturaBook", 15));
  EXPECT_EQ(view->textAlignment(), TextAlignment::Center);

  const struct {
    const char* key;
    Value value;
  } refused[] = {
      {"text", Value(3)},
      {"textColor", Value("not a colour")},
      {"textColor", Value(7)},
      {"font", Value("no size")},
      {"textAlignment", Value(5)},
      {"textAlignment", Value(-1)},
      {"textAlignment", Value("1")},
  };
  for (const auto& [key, value] : refused) {
    SCOPED_TRACE(std::string(key) + " = " + value.description());
    EXPECT_FALSE(view->setProperty(key, value));
  }
  // Nothing refused changed what was set.
  EXPECT_EQ(view->text(), "Mật khẩu");
  EXPECT_EQ(view->textColor(), Color::fromString("E5C708"));
  EXPECT_EQ(view->textAlignment(), TextAlignment::Center);
}

TEST(TextPropertiesTest, AStoryboardTextReachesAnOverridingSetter) {
  auto textView = std::make_shared<HookedTextView>();
  ASSERT_TRUE(textView->setProperty("text", "Nhập nội dung"));
  EXPECT_EQ(textView->textsSet, 1);
  EXPECT_EQ(textView->text(), "Nhập nội dung");
}

}  // namespace
}  // namespace platform::ui
