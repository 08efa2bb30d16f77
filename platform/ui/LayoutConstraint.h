#pragma once

#include <memory>
#include <string>

namespace platform::ui {

class View;

// A layout constraint kept as data: screens change its constant and tests read it back. There is
// no solver; changing the constant asks the view that holds it to lay out again.
class LayoutConstraint {
 public:
  explicit LayoutConstraint(double constant = 0, double multiplier = 1)
      : constant_(constant), multiplier_(multiplier) {}
  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;

  // The outlet name it is bound to in the storyboard.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  double constant() const { return constant_; }
  void setConstant(double constant);
  double multiplier() const { return multiplier_; }
  void setMultiplier(double multiplier) { multiplier_ = multiplier; }
  double priority() const { return priority_; }
  void setPriority(double priority) { priority_ = priority; }
  bool isActive() const { return active_; }
  void setActive(bool active);

  // What it ties, as the storyboard names it ("width", "centerX"...), for dumps only.
  const std::string& firstAttribute() const { return firstAttribute_; }
  void setFirstAttribute(std::string attribute) { firstAttribute_ = std::move(attribute); }
  std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
  void setFirstItem(const std::weak_ptr<View>& item) { firstItem_ = item; }
  std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
  void setSecondItem(const std::weak_ptr<View>& item) { secondItem_ = item; }

  // The view that holds it (set by View::addConstraint), or nullptr.
  std::shared_ptr<View> owningView() const { return owningView_.lock(); }

  std::string describe() const;

 private:
  friend class View;

  void relayoutOwner();

  std::string name_;
  std::string identifier_;
  std::string firstAttribute_;
  double constant_;
  double multiplier_;
  double priority_ = 1000;
  bool active_ = true;
  std::weak_ptr<View> firstItem_;
  std::weak_ptr<View> secondItem_;
  std::weak_ptr<View> owningView_;
};

}  // namespace platform::ui
