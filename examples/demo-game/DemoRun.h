#pragma once

#include "examples/demo-game/DemoOptions.h"

namespace orvek::demo {

class Narrator;

// One run of the demo as the command line asked for it: the reference server started inside
// the demo, or the server that the developer's main bundle names; then the game launched over
// that bundle and the main road walked.
class DemoRun {
 public:
  // 0 once the road is complete. Throws UsageError for a command line that cannot run (the
  // --bundle road without its password), StepFailure for a step that did not end as it should,
  // and std::runtime_error when the server or the folders cannot be set up.
  static int run(const DemoOptions& options, Narrator& narrator);
};

}  // namespace orvek::demo
