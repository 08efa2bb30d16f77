#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {
class Image;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace orvek {

// What a trade-history record row shows, shared by the full screen's table row and the panel's
// collection item: the transaction id, the time cut to the minute, the type, the amount and the
// game icon. The cell that holds it forwards its outlet bindings here.
//
// The id and the time are text fields in the table row and labels in the panel item; both are
// taken here, so the two layouts can differ without two copies of the filling.
class TradeRecordRow {
 public:
  // "yyyy-MM-dd HH:mm": the time without its seconds.
  static constexpr std::size_t kShownTimeLength = 16;

  // The first kShownTimeLength characters of `time` (whole when shorter), never cutting a
  // character in two.
  static std::string shownTime(const std::string& time);

  // Fills the row. The icon comes through the image loader, with `placeholder` shown until it
  // arrives (and kept when it cannot be had).
  void setDataForCell(const std::string& transitionId, const std::string& date,
                      const std::string& tradeFrom, const std::string& value,
                      const std::string& url,
                      const std::shared_ptr<platform::ui::Image>& placeholder) const;

  std::shared_ptr<platform::ui::View> labelTransition() const { return labelTransition_.lock(); }
  std::shared_ptr<platform::ui::View> labelDate() const { return labelDate_.lock(); }
  std::shared_ptr<platform::ui::Label> labelTradeFrom() const { return labelTradeFrom_.lock(); }
  std::shared_ptr<platform::ui::Label> labelTradeValue() const { return labelTradeValue_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageIcon() const { return imageIcon_.lock(); }
  std::shared_ptr<platform::ui::View> label1() const { return label1_.lock(); }
  std::shared_ptr<platform::ui::View> label2() const { return label2_.lock(); }

  // False for a name the row does not have, or a view of the wrong kind.
  bool connectOutlet(std::string_view name, const std::shared_ptr<platform::ui::View>& view);

 private:
  std::weak_ptr<platform::ui::View> labelTransition_;
  std::weak_ptr<platform::ui::View> labelDate_;
  std::weak_ptr<platform::ui::Label> labelTradeFrom_;
  std::weak_ptr<platform::ui::Label> labelTradeValue_;
  std::weak_ptr<platform::ui::ImageView> imageIcon_;
  std::weak_ptr<platform::ui::View> label1_;
  std::weak_ptr<platform::ui::View> label2_;
};

}  // namespace orvek
