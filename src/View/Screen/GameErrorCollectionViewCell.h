#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/GameErrorCollectionViewCellDelegate.h"
#include "View/Screen/SupportForm.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
class Button;
class PlaceholderTextView;
class SegmentedControl;
}  // namespace platform::ui

namespace orvek {

// The main panel's game-problem form, the twin of the support screen's: the same dictionary,
// date and send, set up afresh every time the panel fills it, with a segmented control in place
// of the tabs and underlined fields.
class GameErrorCollectionViewCell : public platform::ui::CollectionViewCell,
                                    public platform::ui::TextFieldDelegate,
                                    public platform::ui::TextViewDelegate {
 public:
  static constexpr const char* kBorderColor = "F7E920";
  static constexpr double kBorderRadius = 5;

  std::string className() const override { return "GameErrorCollectionViewCell"; }

  // Sets the form up and starts it from a copy of `dict` (see SupportForm::start).
  void setDataForCell(const platform::Dictionary& dict);
  void setTodayForTextField() { form_.setTodayForTextField(); }
  const std::shared_ptr<platform::Dictionary>& dict() const { return form_.dictionary(); }

  // --- Actions -------------------------------------------------------------------------------
  void onDatePickerValueDateChanged(const std::shared_ptr<platform::ui::View>& sender);
  void segmentClicked(const std::shared_ptr<platform::ui::View>& sender);
  void sendBtnClicked(const std::shared_ptr<platform::ui::View>& sender);

  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;
  void textViewDidEndEditing(const std::shared_ptr<platform::ui::TextView>& textView) override;

  std::shared_ptr<GameErrorCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the panel owns the collection that owns this cell.
  void setDelegate(std::weak_ptr<GameErrorCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;
  std::shared_ptr<platform::ui::SegmentedControl> segment() const { return segment_.lock(); }
  TextFieldPtr tfUsername() const { return tfUsername_.lock(); }
  TextFieldPtr tfServer() const { return tfServer_.lock(); }
  TextFieldPtr tfTimeError() const { return tfTimeError_.lock(); }
  TextFieldPtr tfEmailOrPhone() const { return tfEmailOrPhone_.lock(); }
  std::shared_ptr<platform::ui::PlaceholderTextView> tvGameError() const {
    return tvGameError_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonOk() const { return buttonOk_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<GameErrorCollectionViewCell> self();

  SupportForm form_{SupportForm::Kind::Game};
  std::weak_ptr<GameErrorCollectionViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::SegmentedControl> segment_;
  std::weak_ptr<platform::ui::TextField> tfUsername_;
  std::weak_ptr<platform::ui::TextField> tfServer_;
  std::weak_ptr<platform::ui::TextField> tfTimeError_;
  std::weak_ptr<platform::ui::TextField> tfEmailOrPhone_;
  std::weak_ptr<platform::ui::PlaceholderTextView> tvGameError_;
  std::weak_ptr<platform::ui::Button> buttonOk_;
};

}  // namespace orvek
