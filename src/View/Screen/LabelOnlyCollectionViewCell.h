#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class Label;
}

namespace orvek {

// One item of the messages tab's title list. It carries the message's title in a label that it
// keeps hidden: the item is a tap target, and the accordion beside it shows the titles.
class LabelOnlyCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "LabelOnlyCollectionViewCell";

  LabelOnlyCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "LabelOnlyCollectionViewCell"; }

  void setDataForCell(const std::string& title);

  std::shared_ptr<platform::ui::Label> labelTitle() const { return labelTitle_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::Label> labelTitle_;
};

}  // namespace orvek
