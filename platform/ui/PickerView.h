#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(const std::shared_ptr<PickerView>& picker) = 0;
  virtual int pickerViewNumberOfRowsInComponent(const std::shared_ptr<PickerView>& picker,
                                                int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> pickerViewTitleForRow(const std::shared_ptr<PickerView>&,
                                                           int /*row*/, int /*component*/) {
    return std::nullopt;
  }
  // Only a person's pick calls this; selecting from code does not.
  virtual void pickerViewDidSelectRow(const std::shared_ptr<PickerView>&, int /*row*/,
                                      int /*component*/) {}
};

// Spinning wheels of rows. The counts come from the data source when the picker loads (first
// use, reloadAllComponents, reloadComponent); the picker never asks for a row outside the counts
// it last loaded, so an emptied model is not read past its end.
class PickerView : public View {
 public:
  explicit PickerView(Rect frame = {}) : View(frame) {}

  std::string className() const override { return "PickerView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::weak_ptr<PickerViewDataSource>& dataSource);
  std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<PickerViewDelegate>& delegate) { delegate_ = delegate; }

  void reloadAllComponents();
  void reloadComponent(int component);
  int numberOfComponents();
  int numberOfRowsInComponent(int component);

  // From code: moves the wheel, tells nobody. A row outside the loaded count is ignored.
  void selectRow(int row, int component, bool animated = false);
  // -1 when the component has no rows.
  int selectedRowInComponent(int component);
  // The delegate's title for a loaded row; nothing outside the counts.
  std::optional<std::string> titleForRow(int row, int component);

  // A person settling the wheel on `row`: selects it and calls pickerViewDidSelectRow.
  // False (and no call) for a row outside the loaded count.
  bool spinToRow(int row, int component = 0);

  std::string describe() const override;

 private:
  void loadIfNeeded();
  void clampSelection(std::size_t component);
  // The delegate's title for a row of what is loaded, loading nothing (describe and draw are
  // read-only).
  std::optional<std::string> loadedTitle(int row, std::size_t component) const;

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  bool loaded_ = false;
  std::vector<int> rowCounts_;
  std::vector<int> selectedRows_;
};

}  // namespace platform::ui
