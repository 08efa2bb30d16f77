/*
 * Keeps a support form's inputs in step with one shared dictionary: weakly held text fields, a
 * date field and a description box. attach records the inputs and start copies the caller's
 * dictionary, stamps the form's type and fills the inputs from it. After that, writeBack, showDate
 * and showPickedDate write edits back through store. The date field is edited with a picker from
 * newDatePicker. padFields styles the fields, and underlineFields remembers each underline's
 * sub-layer so that repeated fills fit it again rather than adding another. dict_ starts as an
 * empty dictionary, so writes made before start land there and are dropped when start replaces it.
 */
#include "View/Screen/SupportForm.h"

#include <algorithm>
#include <utility>

#include "Utility/XUtility.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

// Size of the blank view put before each field's text: 10 wide and 40 high.
constexpr double kPaddingWidth = 10;
constexpr double kPaddingHeight = 40;

// The dictionary's text under `key`; "" for a missing or empty one.
std::string textOf(const platform::Dictionary& dict, const char* key) {
  const auto found = dict.find(key);
  // A missing key gives an empty string; a present value goes through XUtility::setDefaultIfNull.
  return found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second);
}

}  // namespace

void SupportForm::attach(std::initializer_list<Field> fields, const TextFieldPtr& dateField,
                         const std::shared_ptr<platform::ui::PlaceholderTextView>& description) {
  // Attaching replaces the earlier inputs rather than adding to them. Each strong pointer is kept
  // only as a weak one, so the form never keeps a field alive.
  fields_.clear();
  for (const Field& entry : fields) {
    fields_.push_back({entry.field, entry.key});
  }
  dateField_ = dateField;
  description_ = description;
}

void SupportForm::setInputDelegates(
    const std::shared_ptr<platform::ui::TextFieldDelegate>& fields,
    const std::shared_ptr<platform::ui::TextViewDelegate>& description) {
  for (const Entry& entry : fields_) {
    if (auto field = entry.field.lock()) {
      field->setDelegate(fields);
    }
  }
  auto box = description_.lock();
  // Forms without a description box, or without a text-view listener, skip this step; the text
  // fields still get their delegate.
  if (box && description) {
    box->setDelegate(description);
  }
}

std::shared_ptr<platform::ui::DatePicker> SupportForm::newDatePicker(
    platform::ui::DatePickerMode mode) {
  auto field = dateField_.lock();
  // Without a date field no picker is made, and makeDatePicker then adds no target.
  if (!field) {
    return nullptr;
  }
  auto picker = std::make_shared<platform::ui::DatePicker>();
  picker->setBackgroundColor(platform::ui::Color::whiteColor());
  picker->setDatePickerMode(mode);
  // A problem cannot have happened after the form was opened.
  picker->setMaximumDate(platform::Date::now());
  field->setInputView(picker);
  return picker;
}

void SupportForm::start(const platform::Dictionary& given) {
  // A fresh copy leaves `given` untouched. Any pointer taken earlier from dictionary() still
  // refers to the old dictionary and no longer sees the form's edits.
  dict_ = std::make_shared<platform::Dictionary>(given);
  // The type is written after the copy, so it overrides any "type" already in `given`.
  dict_->insert_or_assign(kType, kind_ == Kind::Game ? kTypeGame : kTypePurchase);
  for (const Entry& entry : fields_) {
    if (auto field = entry.field.lock()) {
      field->setText(textOf(*dict_, entry.key));
    }
  }
  if (auto description = description_.lock()) {
    description->setText(textOf(*dict_, kDescription));
  }
  auto date = dateField_.lock();
  // A date already in `given` is kept. Only an empty field gets today, and showDate also stores
  // that date under time_error.
  if (date && date->text().empty()) {
    setTodayForTextField();
  }
}

void SupportForm::setTodayForTextField() {
  showDate(platform::Date::now());
}

void SupportForm::showPickedDate(const std::shared_ptr<platform::ui::View>& picker) {
  // A sender that is not a DatePicker is ignored.
  if (auto source = std::dynamic_pointer_cast<platform::ui::DatePicker>(picker)) {
    showDate(source->date());
  }
}

void SupportForm::showDate(const platform::Date& date) {
  auto field = dateField_.lock();
  if (!field) {
    return;
  }
  // The format keeps the day only; the field's text is what gets stored. A pick of 5 March 2024 at
  // 14:30 shows and stores "05/03/2024".
  field->setText(platform::DateFormatter(kDateFormat).stringFromDate(date));
  store(kTimeError, field->text());
}

void SupportForm::writeBack(const platform::ui::TextField& field) {
  for (const Entry& entry : fields_) {
    // Fields are matched by address. A field that was never attached, or whose weak pointer has
    // expired, writes nothing.
    if (entry.field.lock().get() == &field) {
      store(entry.key, field.text());
      return;
    }
  }
}

void SupportForm::writeBack(const platform::ui::TextView& description) {
  if (description_.lock().get() == &description) {
    store(kDescription, description.text());
  }
}

void SupportForm::store(const char* key, const std::string& text) {
  // dict_ is never null: it starts as an empty dictionary, and start only replaces it with a new
  // one.
  dict_->insert_or_assign(key, text);
}

void SupportForm::styleDescription(platform::ui::PlaceholderTextView& description,
                                   const char* textColor) {
  const auto utility = XUtility::getInstance();
  description.setPlaceholderColor(utility->colorWithHexString(kPlaceholderColor));
  description.setTextColor(utility->colorWithHexString(textColor));
}

void SupportForm::padFields() const {
  for (const Entry& entry : fields_) {
    if (auto field = entry.field.lock()) {
      // Each call installs a new padding view, replacing the one from the last call.
      field->setLeftView(std::make_shared<platform::ui::View>(
          platform::ui::Rect(0, 0, kPaddingWidth, kPaddingHeight)));
      field->setLeftViewMode(platform::ui::TextFieldViewMode::Always);
    }
  }
}

void SupportForm::underlineFields() {
  // Fields gone with an older layout hold no place in the list.
  std::erase_if(underlines_, [](const Underline& line) { return line.field.expired(); });
  for (const Entry& entry : fields_) {
    auto field = entry.field.lock();
    if (!field) {
      continue;
    }
    const auto made = std::find_if(underlines_.begin(), underlines_.end(),
                                   [&](const auto& line) { return line.field.lock() == field; });
    // The recorded underline is kept only when fitUnderLine succeeds for it. A field with no
    // record, or whose fit fails, gets a new underline.
    if (made != underlines_.end() && XUtility::fitUnderLine(field, made->layer)) {
      continue;
    }
    // The count is read before the underline is added, so it is the index the new sub-layer takes
    // if it is appended. For example, a field with two sub-layers records 2.
    const std::size_t layer = field->layer().sublayers.size();
    XUtility::setUnderLineForUITextField(field);
    if (made != underlines_.end()) {
      // A field whose fit failed keeps its one record, now pointing at the new layer.
      made->layer = layer;
    } else {
      underlines_.push_back({field, layer});
    }
  }
}

}  // namespace orvek
