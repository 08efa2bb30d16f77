#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace orvek::testing {

// Looks at a laid-out view tree as a player would: every visible text must show whole in its
// frame, and no two visible sibling controls may cover each other, except where a screen means
// it (the table in LayoutAudit.cpp). Text is measured as the renderer lays it out.
class LayoutAudit {
 public:
  // One finding, already worded for a failure message.
  struct Violation {
    std::string view;
    std::string problem;
  };

  // Every violation under `root` (its own frame included when it shows text).
  static std::vector<Violation> audit(const platform::ui::View& root);

  // "Label 'labelTitle' \"Quà tặng\"": the class, the outlet or storyboard name, and the text.
  static std::string describe(const platform::ui::View& view);
};

}  // namespace orvek::testing
