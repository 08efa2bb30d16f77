#pragma once

#include <memory>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

class TextView;

// What a screen hears from a multi-line text. Every method has the platform's default answer.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(const std::shared_ptr<TextView>&) { return true; }
  virtual void textViewDidBeginEditing(const std::shared_ptr<TextView>&) {}
  virtual bool textViewShouldEndEditing(const std::shared_ptr<TextView>&) { return true; }
  virtual void textViewDidEndEditing(const std::shared_ptr<TextView>&) {}
  virtual bool textViewShouldChangeTextInRange(const std::shared_ptr<TextView>&,
                                               TextRange /*range*/,
                                               const std::string& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChange(const std::shared_ptr<TextView>&) {}
};

// A multi-line text, editable by default. Editing follows the same first-responder rules as a
// text field. Subclasses (the placeholder pack) hook in through the protected methods, which run
// before the delegate hears of the same moment.
class TextView : public View {
 public:
  explicit TextView(Rect frame = {}) : View(frame) {}

  std::string className() const override { return "TextView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  const std::string& text() const { return text_; }
  virtual void setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
  }
  Font font() const { return font_; }
  void setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
  }
  Color textColor() const { return textColor_; }
  virtual void setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
  }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
  }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }

  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }
  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // A person's edits: the delegate may refuse; textViewDidChange follows a change.
  bool typeText(const std::string& text);
  bool replaceText(TextRange range, const std::string& replacement);
  // The backspace key, as a text field's.
  bool deleteBackward();

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 protected:
  virtual void editingDidBegin() {}
  virtual void editingDidEnd() {}
  virtual void textDidChange() {}
  // Draws `text` as this view lays its text out (the placeholder pack draws its prompt so).
  void drawText(Painter& painter, const Rect& bounds, const std::string& text,
                const Color& color) const;

 private:
  std::string text_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool editable_ = true;
  bool editing_ = false;
  std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace platform::ui
