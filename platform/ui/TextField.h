#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform::ui {

class TextField;

// Keyboard, return key and accessory modes keep the phone platform's numbers: screens and
// storyboards name them by number.
enum class KeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
};

enum class ReturnKeyType {
  Default = 0,
  Go = 1,
  Google = 2,
  Join = 3,
  Next = 4,
  Route = 5,
  Search = 6,
  Send = 7,
  Yahoo = 8,
  Done = 9,
  EmergencyCall = 10,
  Continue = 11,
};

enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

// What a screen hears from its text fields. Every method has the platform's default answer.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(const std::shared_ptr<TextField>&) { return true; }
  virtual void textFieldDidBeginEditing(const std::shared_ptr<TextField>&) {}
  virtual bool textFieldShouldEndEditing(const std::shared_ptr<TextField>&) { return true; }
  virtual void textFieldDidEndEditing(const std::shared_ptr<TextField>&) {}
  // Asked before a person's edit replaces `range` (UTF-16 units) with `replacement`.
  virtual bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<TextField>&,
                                                      TextRange /*range*/,
                                                      const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(const std::shared_ptr<TextField>&) { return true; }
  virtual bool textFieldShouldReturn(const std::shared_ptr<TextField>&) { return true; }
};

// A one-line editable text. Editing is being the first responder: focus, type, end.
// - becomeFirstResponder asks the delegate, ends the editing of whichever field had focus (its
//   textFieldDidEndEditing fires), then fires textFieldDidBeginEditing and EditingDidBegin.
// - resignFirstResponder fires textFieldDidEndEditing and EditingDidEnd; endEditing on an
//   ancestor does the same for the one field editing inside it.
// Setting text from code asks and tells nobody; typeText and replaceText are a person's edits.
class TextField : public Control {
 public:
  explicit TextField(Rect frame = {}) : Control(frame) {}

  std::string className() const override { return "TextField"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  const std::string& text() const { return text_; }
  void setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
  }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
  }
  // Nothing means the platform's default placeholder colour.
  std::optional<Color> placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(std::optional<Color> color) {
    placeholderColor_ = color;
    setNeedsDisplay();
  }
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
  }
  Font font() const { return font_; }
  void setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
  }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
  }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
  }

  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  bool isSecureTextEntry() const { return secureTextEntry_; }
  void setSecureTextEntry(bool secure) {
    secureTextEntry_ = secure;
    setNeedsDisplay();
  }

  // The view shown instead of the keyboard (a picker or a date picker); owned by the field.
  std::shared_ptr<View> inputView() const override { return inputView_; }
  void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
  std::shared_ptr<View> inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
  // Counts the calls: nothing is redrawn, tests check that the screen asked.
  void reloadInputViews() { ++reloadInputViewsCount_; }
  int reloadInputViewsCount() const { return reloadInputViewsCount_; }

  // Owned by the field and not one of its subviews; shown according to the mode.
  std::shared_ptr<View> leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view) {
    leftView_ = std::move(view);
    setNeedsDisplay();
  }
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsDisplay();
  }
  std::shared_ptr<View> rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view) {
    rightView_ = std::move(view);
    setNeedsDisplay();
  }
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsDisplay();
  }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsDisplay();
  }
  // Whether the left view shows now, given its mode and whether the field is editing.
  bool isLeftViewShown() const;

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // A person's edits, made while editing: the delegate may refuse; EditingChanged follows.
  // Return whether the text changed.
  bool typeText(const std::string& text);
  bool replaceText(TextRange range, const std::string& replacement);
  // The backspace key: deletes the last character the player sees (a grapheme cluster); false
  // on empty text or when the delegate refuses.
  bool deleteBackward();
  // A person pressing the return key: asks textFieldShouldReturn and answers what it said
  // (EditingDidEndOnExit follows a yes). The screen decides whether editing ends.
  bool pressReturn();

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  std::string text_;
  std::string placeholder_;
  std::optional<Color> placeholderColor_;
  Color textColor_ = Color::black();
  Font font_ = Font::systemFont(17);
  TextAlignment alignment_ = TextAlignment::Natural;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  bool secureTextEntry_ = false;
  std::shared_ptr<View> inputView_;
  std::shared_ptr<View> inputAccessoryView_;
  int reloadInputViewsCount_ = 0;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> rightView_;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace platform::ui
