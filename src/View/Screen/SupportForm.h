#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/DatePicker.h"

namespace platform::ui {
class PlaceholderTextView;
class TextField;
class TextFieldDelegate;
class TextView;
class TextViewDelegate;
class View;
}  // namespace platform::ui

namespace orvek {

// What the kit's four support forms share (the support screen's game and purchase forms, and the
// main panel's twins): the support form dictionary with its keys, the date field and the writing
// back of fields; their owners send them through SupportForms. Each form cell holds one and
// hands it its outlets; the cell keeps only what differs (layout, set-up moment, buttons and
// listener).
//
// The dictionary is shared (a pointer) because the support screen keeps the form's very object,
// so that what the player typed survives a rebuild of the row.
class SupportForm {
 public:
  enum class Kind { Game, Purchase };

  // Keys of the support form dictionary, as the "feedback" request reads them.
  static constexpr const char* kType = "type";
  static constexpr const char* kServer = "name_sv";
  static constexpr const char* kCharacter = "name_char";
  static constexpr const char* kTimeError = "time_error";
  static constexpr const char* kContact = "contact";
  static constexpr const char* kDescription = "desc";
  static constexpr const char* kPurchaseType = "purchase_type";
  static constexpr const char* kTransactionId = "transid";
  static constexpr const char* kTypeGame = "GAME";
  static constexpr const char* kTypePurchase = "PURCHASE";
  static constexpr const char* kDateFormat = "dd/MM/yyyy";
  static constexpr const char* kDescriptionPlaceholder =
      "Bạn vui lòng mô tả chi tiết và chính xác để được hỗ trợ tốt nhất";
  static constexpr const char* kPlaceholderColor = "AAAAAA";
  // The description's typed text reads on the ground of its form: white on the support screen's
  // dark backdrop, and on the panel's white form the dark grey of the panel's other fields.
  static constexpr const char* kScreenDescriptionColor = "FFFFFF";
  static constexpr const char* kPanelDescriptionColor = "333333";

  using Dictionary = std::shared_ptr<platform::Dictionary>;
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;

  // A text field and the key its text goes under.
  struct Field {
    TextFieldPtr field;
    const char* key;
  };

  explicit SupportForm(Kind kind) : kind_(kind) {}

  Kind kind() const { return kind_; }
  const Dictionary& dictionary() const { return dict_; }

  // The form's inputs, in the order they are filled. `dateField` is one of `fields`; the
  // description box exists on the game forms only. Held weakly, like outlets.
  void attach(std::initializer_list<Field> fields, const TextFieldPtr& dateField,
              const std::shared_ptr<platform::ui::PlaceholderTextView>& description = nullptr);

  // The form's owner hears when each input ends editing (the description only with a
  // text-view listener).
  void setInputDelegates(
      const std::shared_ptr<platform::ui::TextFieldDelegate>& fields,
      const std::shared_ptr<platform::ui::TextViewDelegate>& description = nullptr);

  // A new picker for the date field (white, nothing later than now), sending its picks to
  // `owner`'s `action`; the field is edited with it instead of a keyboard.
  template <class Owner>
  void makeDatePicker(platform::ui::DatePickerMode mode, const std::shared_ptr<Owner>& owner,
                      void (Owner::*action)(const std::shared_ptr<platform::ui::View>&)) {
    auto picker = newDatePicker(mode);
    if (picker) {
      picker->addTarget(owner, action, platform::ui::ControlEvent::ValueChanged);
    }
  }

  // Starts the form from `given` (never changed): the form's dictionary becomes a new copy with
  // the form's "type", each field shows its key's text, and an empty date field shows today.
  void start(const platform::Dictionary& given);

  // The date field shows today. The shown date is also the date the form sends, so it goes into
  // the dictionary at once rather than waiting for the field's editing to end.
  void setTodayForTextField();
  // The date field shows the picker's date (the day only, whatever time the picker offers).
  void showPickedDate(const std::shared_ptr<platform::ui::View>& picker);

  // A field (or the description box) that ended editing writes its text under its key.
  void writeBack(const platform::ui::TextField& field);
  void writeBack(const platform::ui::TextView& description);

  // The game forms' description box: the light grey placeholder, and typed text in `textColor`
  // (one of the description colours above).
  static void styleDescription(platform::ui::PlaceholderTextView& description,
                               const char* textColor);

  // Each text field gets an empty 10 x 40 view before its text, shown always.
  void padFields() const;
  // Each text field has the kit's underline, one per field: made at the first fill and fitted
  // to the field at each later one, since a reused cell is filled at every tab or form pick.
  void underlineFields();

 private:
  struct Entry {
    std::weak_ptr<platform::ui::TextField> field;
    const char* key;
  };
  // A field's underline: the position of its sub-layer among the field's.
  struct Underline {
    std::weak_ptr<platform::ui::TextField> field;
    std::size_t layer;
  };

  std::shared_ptr<platform::ui::DatePicker> newDatePicker(platform::ui::DatePickerMode mode);
  void showDate(const platform::Date& date);
  void store(const char* key, const std::string& text);

  Kind kind_;
  Dictionary dict_ = std::make_shared<platform::Dictionary>();
  std::vector<Entry> fields_;
  std::vector<Underline> underlines_;
  std::weak_ptr<platform::ui::TextField> dateField_;
  std::weak_ptr<platform::ui::PlaceholderTextView> description_;
};

}  // namespace orvek
