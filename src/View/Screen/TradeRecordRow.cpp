#include "View/Screen/TradeRecordRow.h"

#include "platform/packs/ImageLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::Label;
using platform::ui::TextField;
using platform::ui::View;

// The id and the time are labels in one layout and text fields in the other.
bool isTextView(const std::shared_ptr<View>& view) {
  return std::dynamic_pointer_cast<Label>(view) || std::dynamic_pointer_cast<TextField>(view);
}

void setText(const std::shared_ptr<View>& view, const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<Label>(view)) {
    label->setText(text);
  } else if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
    field->setText(text);
  }
}

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string TradeRecordRow::shownTime(const std::string& time) {
  if (time.size() <= kShownTimeLength) {
    return time;
  }
  // Counted in characters: a server that writes the time with a non-ASCII letter must not get
  // half a character on screen.
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < time.size() && characters < kShownTimeLength) {
    ++end;
    while (end < time.size() && isContinuationByte(time[end])) {
      ++end;
    }
    ++characters;
  }
  return time.substr(0, end);
}

void TradeRecordRow::setDataForCell(const std::string& transitionId, const std::string& date,
                                    const std::string& tradeFrom, const std::string& value,
                                    const std::string& url,
                                    const std::shared_ptr<platform::ui::Image>& placeholder) const {
  setText(labelTransition(), transitionId);
  setText(labelDate(), shownTime(date));
  if (auto label = labelTradeFrom()) {
    label->setText(tradeFrom);
  }
  if (auto label = labelTradeValue()) {
    label->setText(value);
  }
  // Also for an empty URL: a reused row must drop the icon of the record it showed before.
  platform::ui::ImageLoader::shared().setImage(imageIcon(), url, placeholder);
}

bool TradeRecordRow::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "labelTransition" || name == "labelDate") {
    if (!isTextView(view)) {
      return false;
    }
    (name == "labelTransition" ? labelTransition_ : labelDate_) = view;
    return true;
  }
  if (name == "labelTradeFrom" || name == "labelTradeValue") {
    auto label = std::dynamic_pointer_cast<Label>(view);
    (name == "labelTradeFrom" ? labelTradeFrom_ : labelTradeValue_) = label;
    return label != nullptr;
  }
  if (name == "imageIcon") {
    imageIcon_ = std::dynamic_pointer_cast<platform::ui::ImageView>(view);
    return !imageIcon_.expired();
  }
  if (name == "label1" || name == "label2") {
    (name == "label1" ? label1_ : label2_) = view;
    return view != nullptr;
  }
  return false;
}

}  // namespace orvek
