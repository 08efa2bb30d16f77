/*
 * Base answers for names no subclass handles: every outlet and constraint connection fails, and
 * every action lookup comes back empty.
 */
#include "platform/ui/OutletOwner.h"

namespace platform::ui {

bool OutletOwner::connectOutlet(std::string_view, const std::shared_ptr<View>&) { return false; }

bool OutletOwner::connectConstraint(std::string_view, const std::shared_ptr<LayoutConstraint>&) {
  return false;
}

OutletOwner::Action OutletOwner::actionNamed(std::string_view) { return {}; }

}  // namespace platform::ui
