/*
 * These tests cover the focus rules TextField and TextView share. Focus lives in a single
 * View::firstResponder(), and moving it ends the previous field before the next one begins. They
 * also check the order and content of delegate calls, and text ranges counted in UTF-16 units.
 * Backspace must delete one visible character, even in secure fields and in text that is not valid
 * UTF-8. The fixture builds a screen with two child views: form holds tfUser and tfPassword, other
 * holds tfElsewhere, and all three share one RecordingDelegate that logs each call by field name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
namespace {

// Writes down every delegate call, naming the field by its name().
class RecordingDelegate : public TextFieldDelegate {
 public:
  // Returns allowBegin so a test can refuse focus after the call has been logged.
  bool textFieldShouldBeginEditing(const std::shared_ptr<TextField>& f) override {
    log.push_back("shouldBegin " + f->name());
    return allowBegin;
  }
  void textFieldDidBeginEditing(const std::shared_ptr<TextField>& f) override {
    log.push_back("didBegin " + f->name());
  }
  bool textFieldShouldEndEditing(const std::shared_ptr<TextField>& f) override {
    log.push_back("shouldEnd " + f->name());
    return allowEnd;
  }
  void textFieldDidEndEditing(const std::shared_ptr<TextField>& f) override {
    log.push_back("didEnd " + f->name());
  }
  bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<TextField>& f, TextRange r,
                                              const std::string& s) override {
    // Logged as "change <name> <location>+<length> \"<text>\"", so the expected strings show the
    // UTF-16 range asked about.
    log.push_back("change " + f->name() + " " + std::to_string(r.location) + "+" +
                  std::to_string(r.length) + " \"" + s + "\"");
    return allowChange;
  }
  bool textFieldShouldReturn(const std::shared_ptr<TextField>& f) override {
    log.push_back("return " + f->name());
    return true;
  }

  std::vector<std::string> log;
  bool allowBegin = true;
  bool allowEnd = true;
  bool allowChange = true;
};

class TextInputTest : public ::testing::Test {
 protected:
  // Form and other are siblings under screen, so endEditing on one must not reach a field inside
  // the other.
  void SetUp() override {
    screen = std::make_shared<View>(Rect(0, 0, 320, 480));
    form = std::make_shared<View>(Rect(0, 0, 320, 200));
    other = std::make_shared<View>(Rect(0, 200, 320, 200));
    screen->addSubview(form);
    screen->addSubview(other);
    user = addField(form, "tfUser");
    password = addField(form, "tfPassword");
    elsewhere = addField(other, "tfElsewhere");
  }

  // Each field gets the shared delegate and is added under the given parent; frames may overlap
  // because no test depends on layout.
  std::shared_ptr<TextField> addField(const std::shared_ptr<View>& parent, const char* name) {
    auto field = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    field->setName(name);
    field->setDelegate(delegate);
    parent->addSubview(field);
    return field;
  }

  // Fields do not own this delegate: AGoneDelegateIsNotCalled drops this pointer and the fields
  // then act as if they had none.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<View> screen, form, other;
  std::shared_ptr<TextField> user, password, elsewhere;
};

TEST_F(TextInputTest, EndEditingEndsOnlyTheFieldEditingInsideAndNothingWhenNoneIs) {
  // No field is editing, so there is nothing to end; it returns false and calls no delegate
  // method.
  EXPECT_FALSE(screen->endEditing(true));
  EXPECT_TRUE(delegate->log.empty()) << "nothing fires when no field is editing";

  ASSERT_TRUE(password->becomeFirstResponder());
  delegate->log.clear();
  // The editing field sits under form, not under other, so endEditing there leaves focus alone.
  EXPECT_FALSE(other->endEditing(true)) << "the editing field is not inside this view";
  EXPECT_TRUE(password->isFirstResponder());
  EXPECT_TRUE(delegate->log.empty());

  EXPECT_TRUE(form->endEditing(true));
  // A forced end skips shouldEnd and only reports didEnd.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didEnd tfPassword"}));
  EXPECT_FALSE(password->isEditing());
  EXPECT_EQ(View::firstResponder(), nullptr);

  // The field already ended, so a second call finds nothing editing and logs nothing.
  EXPECT_FALSE(screen->endEditing(true));
  EXPECT_EQ(delegate->log.size(), 1u) << "ending twice fires once";
}

TEST_F(TextInputTest, MovingFocusEndsThePreviousFieldFirst) {
  std::vector<std::string> actions;
  user->addAction([&](const std::shared_ptr<View>&) { actions.push_back("user end"); },
                  ControlEvent::EditingDidEnd);
  elsewhere->addAction([&](const std::shared_ptr<View>&) { actions.push_back("elsewhere begin"); },
                       ControlEvent::EditingDidBegin);

  ASSERT_TRUE(user->becomeFirstResponder());
  ASSERT_TRUE(elsewhere->becomeFirstResponder());
  // The new field is asked shouldBegin before the old one is asked shouldEnd. The old field then
  // ends completely before the new one's didBegin.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldBegin tfUser", "didBegin tfUser",
                                                     "shouldBegin tfElsewhere", "shouldEnd tfUser",
                                                     "didEnd tfUser", "didBegin tfElsewhere"}));
  // Control actions follow the same order as the delegate calls: the old field's EditingDidEnd
  // fires before the new field's EditingDidBegin.
  EXPECT_EQ(actions, (std::vector<std::string>{"user end", "elsewhere begin"}));
  EXPECT_FALSE(user->isEditing());
  EXPECT_TRUE(elsewhere->isEditing());
  EXPECT_EQ(View::firstResponder(), elsewhere);
}

TEST_F(TextInputTest, RefusalsKeepFocusWhereItWasButAForcedEndStillEnds) {
  ASSERT_TRUE(user->becomeFirstResponder());
  delegate->allowBegin = false;
  // A refused begin leaves focus on the field that had it.
  EXPECT_FALSE(password->becomeFirstResponder());
  EXPECT_TRUE(user->isFirstResponder());

  delegate->allowBegin = true;
  delegate->allowEnd = false;
  // With end refused, focus cannot move away, resigning fails and an unforced endEditing fails, so
  // user keeps editing.
  EXPECT_FALSE(password->becomeFirstResponder());
  EXPECT_FALSE(user->resignFirstResponder());
  EXPECT_FALSE(form->endEditing(false));
  EXPECT_TRUE(user->isEditing());

  delegate->log.clear();
  // Forcing the end overrides allowEnd: shouldEnd is not asked, only didEnd is logged.
  EXPECT_TRUE(form->endEditing(true));
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didEnd tfUser"}));
  EXPECT_FALSE(user->isEditing());

  user->setEnabled(false);
  EXPECT_FALSE(user->becomeFirstResponder()) << "a disabled field cannot take focus";
}

TEST_F(TextInputTest, AFieldThatLeavesTheScreenStopsEditing) {
  ASSERT_TRUE(user->becomeFirstResponder());
  delegate->log.clear();
  // Removing an ancestor takes the field off the screen, which ends its editing and clears the
  // first responder.
  form->removeFromSuperview();
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didEnd tfUser"}));
  EXPECT_EQ(View::firstResponder(), nullptr);
}

TEST_F(TextInputTest, TypingAsksTheDelegateAndReturnOnlyAsks) {
  int changes = 0;
  user->addAction([&](const std::shared_ptr<View>&) { ++changes; }, ControlEvent::EditingChanged);
  user->becomeFirstResponder();
  delegate->log.clear();

  // Typing asks the delegate with a zero-length range at the current end, then appends.
  EXPECT_TRUE(user->typeText("Tài"));
  EXPECT_TRUE(user->typeText(" khoản"));
  EXPECT_EQ(user->text(), "Tài khoản");
  // Ranges count UTF-16 units: "Tài" is three of them.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"change tfUser 0+0 \"Tài\"",
                                                     "change tfUser 3+0 \" khoản\""}));
  // Range {1,2} covers "ài" in UTF-16 units, which is replaced by "ê".
  EXPECT_TRUE(user->replaceText({1, 2}, "ê"));
  EXPECT_EQ(user->text(), "Tê khoản");
  // deleteBackward removes the last character, "n".
  EXPECT_TRUE(user->deleteBackward());
  EXPECT_EQ(user->text(), "Tê khoả");

  delegate->allowChange = false;
  EXPECT_FALSE(user->typeText("x"));
  EXPECT_EQ(user->text(), "Tê khoả");
  // Two typings, one replace and one delete each sent EditingChanged; the refused typing sent
  // nothing.
  EXPECT_EQ(changes, 4);

  delegate->log.clear();
  // Return only asks the delegate; editing continues unless the screen ends it.
  EXPECT_TRUE(user->pressReturn());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"return tfUser"}));
  EXPECT_TRUE(user->isEditing()) << "the screen decides whether return ends editing";

  user->setText("from code");
  EXPECT_EQ(delegate->log.size(), 1u) << "text set from code asks nobody";
}

TEST_F(TextInputTest, AGoneDelegateIsNotCalled) {
  // This was the delegate's only owning pointer, so the fields are left without one. The default
  // answers then let focus, typing and ending all succeed.
  delegate.reset();
  EXPECT_TRUE(user->becomeFirstResponder());
  EXPECT_TRUE(user->typeText("a"));
  EXPECT_TRUE(screen->endEditing(true));
  EXPECT_EQ(user->text(), "a");
}

TEST_F(TextInputTest, InputViewsLeftViewsAndKeyboardSettingsAreKept) {
  auto picker = std::make_shared<DatePicker>();
  user->setInputView(picker);
  // Each reload is counted even when the input view has not changed.
  user->reloadInputViews();
  user->reloadInputViews();
  EXPECT_EQ(user->inputView(), picker);
  EXPECT_EQ(user->reloadInputViewsCount(), 2);

  user->setLeftView(std::make_shared<View>(Rect(0, 0, 15, 10)));
  EXPECT_FALSE(user->isLeftViewShown());
  // The numeric property 3 maps to TextFieldViewMode::Always, as the enum checks at the end of
  // this test confirm.
  ASSERT_TRUE(user->setProperty("leftViewMode", 3));
  EXPECT_EQ(user->leftViewMode(), TextFieldViewMode::Always);
  EXPECT_TRUE(user->isLeftViewShown());
  // WhileEditing shows the left view only once the field takes focus.
  user->setLeftViewMode(TextFieldViewMode::WhileEditing);
  EXPECT_FALSE(user->isLeftViewShown());
  user->becomeFirstResponder();
  EXPECT_TRUE(user->isLeftViewShown());

  // The platform's numbers, which storyboards and screens use.
  EXPECT_EQ(static_cast<int>(KeyboardType::Default), 0);
  EXPECT_EQ(static_cast<int>(KeyboardType::PhonePad), 5);
  EXPECT_EQ(static_cast<int>(KeyboardType::EmailAddress), 7);
  EXPECT_EQ(static_cast<int>(TextFieldViewMode::Always), 3);
}

// Logs change and end calls together with the text at that moment, so the log shows which edits
// were reported.
class RecordingTextViewDelegate : public TextViewDelegate {
 public:
  void textViewDidChange(const std::shared_ptr<TextView>& v) override {
    log.push_back("change " + v->text());
  }
  void textViewDidEndEditing(const std::shared_ptr<TextView>& v) override {
    log.push_back("end " + v->text());
  }
  std::vector<std::string> log;
};

TEST_F(TextInputTest, TextViewsShareTheFocusRulesAndReportChanges) {
  auto textDelegate = std::make_shared<RecordingTextViewDelegate>();
  auto notes = std::make_shared<TextView>(Rect(0, 0, 300, 100));
  notes->setDelegate(textDelegate);
  form->addSubview(notes);

  ASSERT_TRUE(notes->becomeFirstResponder());
  notes->typeText("Lỗi");
  notes->setText("Lỗi game");  // from code: no callback
  ASSERT_TRUE(user->becomeFirstResponder());
  // Only the typed text is reported as a change. Moving focus to user ends notes, and the end
  // report sees the text set from code.
  EXPECT_EQ(textDelegate->log, (std::vector<std::string>{"change Lỗi", "end Lỗi game"}));
  EXPECT_FALSE(notes->isEditing());

  notes->setEditable(false);
  // A text view that is not editable refuses focus.
  EXPECT_FALSE(notes->becomeFirstResponder());
}

// Writes down the ranges a field's and a text view's delegate are asked to change, as
// "location+length".
class BackspaceRanges : public TextFieldDelegate, public TextViewDelegate {
 public:
  bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<TextField>&, TextRange range,
                                              const std::string&) override {
    asked.push_back(describe(range));
    return true;
  }
  bool textViewShouldChangeTextInRange(const std::shared_ptr<TextView>&, TextRange range,
                                       const std::string&) override {
    asked.push_back(describe(range));
    return true;
  }
  static std::string describe(TextRange range) {
    return std::to_string(range.location) + "+" + std::to_string(range.length);
  }
  std::vector<std::string> asked;
};

// Keeps the text a view draws, and draws nothing.
class DrawnText : public Painter {
 public:
  void fill(const Rect&, double, const Color&) override {}
  void border(const Rect&, double, double, const Color&) override {}
  void line(Point, Point, double, const Color&) override {}
  // Keeps only the last text drawn, so dotsDrawn sees the secure field's final masked string.
  void text(const Text& text) override { drawn = std::string(text.text); }
  // A zero width means no layout decision can hide or cut the drawn text.
  double textWidth(std::string_view, const Font&) override { return 0; }
  void image(const Image&, const Rect&, ContentMode) override {}
  void blur(const Rect&, std::optional<BlurEffectStyle>, double) override {}
  void view(const View&, Point) override {}
  std::string drawn;
};

// Counts the U+2022 bullets a field draws. Stepping one byte past each match is enough, since a
// match cannot start inside the bytes of the previous one.
std::size_t dotsDrawn(const TextField& field) {
  DrawnText painter;
  field.draw(painter, field.bounds());
  std::size_t dots = 0;
  for (std::size_t at = painter.drawn.find("\u2022"); at != std::string::npos;
       at = painter.drawn.find("\u2022", at + 1)) {
    ++dots;
  }
  return dots;
}

TEST_F(TextInputTest, BackspaceDeletesTheLastCharacterThePlayerSees) {
  // Each one character to a player, however many code points and UTF-16 units it takes.
  const std::vector<std::string> seen{
      "T",
      "à",
      "i",
      " ",
      "\U0001F600",                                                  // 😀
      "\U0001F44D\U0001F3FD",                                        // 👍🏽, skin-toned
      "\U0001F1FB\U0001F1F3",                                        // 🇻🇳, a flag
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",  // a joined family
      "\u2764\uFE0F",                                                // ❤️
      "\u2615",                                                      // ☕
      "e\u0301",                                                     // é, a combining acute
      "\u1EC5",                                                      // ễ, precomposed
      "e\u0323\u0302",                                               // ệ, two combining marks
      "x"};
  // All 14 characters typed at once, so each input starts from the same text.
  std::string all;
  for (const auto& character : seen) {
    all += character;
  }

  auto ranges = std::make_shared<BackspaceRanges>();
  auto plain = addField(form, "tfPlain");
  plain->setDelegate(ranges);
  auto secure = addField(form, "tfSecure");
  secure->setDelegate(ranges);
  secure->setSecureTextEntry(true);
  auto notes = std::make_shared<TextView>(Rect(0, 0, 300, 100));
  notes->setDelegate(ranges);
  form->addSubview(notes);
  // Plain field, secure field and text view go through the same presses and checks; only the
  // secure field is also checked for dots.
  struct Input {
    const char* name;
    std::function<bool()> press;
    std::function<std::string()> text;
    bool showsDots = false;
  };
  const Input inputs[] = {
      {"plain field", [&] { return plain->deleteBackward(); }, [&] { return plain->text(); }},
      {"secure field", [&] { return secure->deleteBackward(); }, [&] { return secure->text(); },
       true},
      {"text view", [&] { return notes->deleteBackward(); }, [&] { return notes->text(); }},
  };
  ASSERT_TRUE(plain->typeText(all));
  ASSERT_TRUE(secure->typeText(all));
  ASSERT_TRUE(notes->typeText(all));
  // The secure field masks per visible character, so it draws 14 dots, not one per code point or
  // byte.
  EXPECT_EQ(dotsDrawn(*secure), seen.size()) << "one dot per character";

  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    // kept runs from 13 down to 0; each press must remove seen[kept] and leave the first kept
    // characters exactly.
    for (std::size_t kept = seen.size(); kept-- > 0;) {
      SCOPED_TRACE(seen[kept]);
      std::string before;
      for (std::size_t i = 0; i < kept; ++i) {
        before += seen[i];
      }
      ranges->asked.clear();
      ASSERT_TRUE(input.press());
      ASSERT_EQ(input.text(), before) << "one press deletes one character; the text before stays";
      // The expected range starts after the kept text and spans the deleted character in UTF-16
      // units. For the joined family that is four two-unit emoji plus three joiners, 11 units.
      const TextRange deleted{AttributedString(before).length(),
                              AttributedString(seen[kept]).length()};
      EXPECT_EQ(ranges->asked, std::vector<std::string>{BackspaceRanges::describe(deleted)})
          << "the delegate is asked for the character's UTF-16 range";
      if (input.showsDots) {
        EXPECT_EQ(dotsDrawn(*secure), kept) << "one dot goes with it";
      }
    }
    ranges->asked.clear();
    // On empty text a press returns false without asking the delegate.
    EXPECT_FALSE(input.press()) << "nothing is left to delete";
    EXPECT_TRUE(ranges->asked.empty());
  }
}

// Text that is not well-formed UTF-8 (a stored name cut in the middle of a character, a server's
// reply) still empties under backspace, one press at a time, in fields and text views alike.
TEST_F(TextInputTest, BackspaceEmptiesTextWithBrokenCharacters) {
  // Each string mixes valid text with bytes that cannot form a character, so backspace must still
  // make progress at every step.
  const std::vector<std::string> broken{
      std::string("abc\xF0\x9F") + "xyz",  // a four-byte character cut short, text after it
      std::string("\xF0\x9F") + "a",
      "\xF0"
      "ABC",            // a lead byte announcing more than follows
      "x\xED\xA0\x80",  // an encoded surrogate
      "\x80\x80"
      "\U0001F600",  // stray continuation bytes before an emoji
  };
  auto notes = std::make_shared<TextView>(Rect(0, 0, 300, 100));
  form->addSubview(notes);
  struct Input {
    const char* name;
    std::function<void(const std::string&)> set;
    std::function<bool()> press;
    std::function<std::string()> text;
  };
  // The field case reuses the fixture's user, so its recording delegate is asked on each press as
  // well.
  const Input inputs[] = {
      {"field", [&](const std::string& t) { user->setText(t); },
       [&] { return user->deleteBackward(); }, [&] { return user->text(); }},
      {"text view", [&](const std::string& t) { notes->setText(t); },
       [&] { return notes->deleteBackward(); }, [&] { return notes->text(); }},
  };
  for (const Input& input : inputs) {
    for (const std::string& text : broken) {
      SCOPED_TRACE(std::string(input.name) + ": " + ::testing::PrintToString(text));
      input.set(text);
      // At most one press per byte is allowed; stopping as soon as the text is empty keeps a
      // refusing press from ending the loop early.
      for (std::size_t press = 0; press < text.size() && !input.text().empty(); ++press) {
        const std::size_t before = input.text().size();
        ASSERT_TRUE(input.press());
        // A press that returns true must shrink the text, or the loop could spin without emptying
        // it.
        ASSERT_LT(input.text().size(), before) << "a press that says it deleted deletes";
      }
      EXPECT_TRUE(input.text().empty()) << "at most a press per byte empties it";
      // Once empty, a further press reports that nothing was deleted.
      EXPECT_FALSE(input.press());
    }
  }
}

}  // namespace
}  // namespace platform::ui
