#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class ImageView;
}

namespace orvek {

// One package of the main panel's store grid: the package's picture.
class IAPItemCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "IAPItemCollectionViewCell";
  // The application's own picture, shown until the package's picture arrives.
  static constexpr const char* kPlaceholderImage = "placeholder.png";

  IAPItemCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "IAPItemCollectionViewCell"; }

  // Loads the picture at `url` without holding up the main thread.
  void setPicture(const std::string& url);

  std::shared_ptr<platform::ui::ImageView> cellImage() const { return cellImage_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::ImageView> cellImage_;
};

}  // namespace orvek
