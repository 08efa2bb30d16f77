/*
 * Plain storage for one tab's title and type; both setters move the given string in unchecked.
 */
#include "MenuModel.h"

#include <utility>

namespace orvek {

const std::string& MenuModel::modelName() const {
  return modelName_;
}
void MenuModel::setModelName(std::string value) {
  modelName_ = std::move(value);
}
const std::string& MenuModel::modelType() const {
  return modelType_;
}
void MenuModel::setModelType(std::string value) {
  modelType_ = std::move(value);
}

}  // namespace orvek
