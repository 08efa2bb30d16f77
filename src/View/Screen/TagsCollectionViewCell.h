#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace orvek {

// One tab of the main panel's tab strip: its title, the marker of the chosen tab and the
// notification badge.
class TagsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "TagsCollectionViewCell";

  TagsCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "TagsCollectionViewCell"; }

  // Hides the marker when `hideMarker`, then shows `label` as the title.
  void setDataForCellWithLabel(const std::string& label, bool hideMarker);

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::Label> labelTags() const { return labelTags_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageChoosen() const { return imageChoosen_.lock(); }
  std::shared_ptr<platform::ui::Label> ImageNotify() const { return ImageNotify_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::Label> labelTags_;
  std::weak_ptr<platform::ui::ImageView> imageChoosen_;
  std::weak_ptr<platform::ui::Label> ImageNotify_;
};

}  // namespace orvek
