/*
 * Formats an index path as "[section, row]", e.g. "[2, 5]".
 */
#include "platform/ui/IndexPath.h"

namespace platform::ui {

std::string IndexPath::describe() const {
  return "[" + std::to_string(section) + ", " + std::to_string(row) + "]";
}

}  // namespace platform::ui
