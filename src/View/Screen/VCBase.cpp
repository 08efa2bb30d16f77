#include "View/Screen/VCBase.h"

#include "platform/ui/NavigationController.h"

namespace orvek {

// VCBase adds only its navigation-controller property; its view comes from the storyboard.

}  // namespace orvek
