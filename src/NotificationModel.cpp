/*
 * Builds inbox messages from reply dictionaries and stores each message's title, content and id.
 */
#include "NotificationModel.h"

#include <utility>

#include "Utility/StringHelper.h"

namespace orvek {

NotificationModel NotificationModel::convertToModel(const platform::Value& dict) {
  // Each key is read on its own: a message lacking "id" keeps its title and content, and two such
  // messages both get index 0.
  NotificationModel model;
  model.setModelTitle(StringHelper::setDefaultIfNull(dict["title"]));
  model.setModelContent(StringHelper::setDefaultIfNull(dict["content"]));
  model.setModelIndex(dict["id"].intValue());
  return model;
}

const std::string& NotificationModel::modelTitle() const {
  return modelTitle_;
}
void NotificationModel::setModelTitle(std::string value) {
  modelTitle_ = std::move(value);
}
const std::string& NotificationModel::modelContent() const {
  return modelContent_;
}
void NotificationModel::setModelContent(std::string value) {
  modelContent_ = std::move(value);
}
std::int32_t NotificationModel::modelIndex() const {
  return modelIndex_;
}
void NotificationModel::setModelIndex(std::int32_t value) {
  modelIndex_ = value;
}

}  // namespace orvek
