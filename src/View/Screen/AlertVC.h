#pragma once

#include <memory>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
}

namespace orvek {

// A small message screen: a rounded green-bordered card with one text. A tap anywhere on it
// closes it. Only the storyboard makes it.
class AlertVC : public platform::ui::ViewController,
                public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kCornerRadius = 15;
  static constexpr double kBorderWidth = 0.5;
  static constexpr const char* kBorderColor = "008100";

  std::string className() const override { return "AlertVC"; }

  const std::string& labelStr() const { return labelStr_; }
  void setLabelStr(std::string text) { labelStr_ = std::move(text); }
  std::shared_ptr<platform::ui::Label> labelMessage() const { return labelMessage_.lock(); }

  void viewWillAppear(bool animated) override;
  // Closes the screen: the tap anywhere on it.
  void TapOutSide();
  void closeButtonClicked(const std::shared_ptr<platform::ui::View>& sender);

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<platform::ui::Label> labelMessage_;
  std::string labelStr_;
  std::shared_ptr<platform::ui::GestureRecognizer> tapOutside_;
};

}  // namespace orvek
