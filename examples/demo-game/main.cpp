// orvek-demo: a game that links the kit, run headless. It walks the kit's main road against the
// reference account server and prints each step and every game callback; it draws each step's
// screen into a PNG with --screens and prints it as text with --verbose.
// Exit status: 0 when the road is complete, 1 when a step failed, 2 for a wrong command line.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "examples/demo-game/DemoOptions.h"
#include "examples/demo-game/DemoRun.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"

using orvek::demo::DemoOptions;
using orvek::demo::Narrator;
using orvek::demo::UsageError;

int main(int argc, char** argv) {
  DemoOptions options;
  try {
    options = DemoOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "orvek-demo: " << error.what() << "\n" << DemoOptions::usage();
    return 2;
  }
  if (options.help) {
    std::cout << DemoOptions::usage();
    return 0;
  }

  Narrator narrator(options.verbose);
  try {
    return orvek::demo::DemoRun::run(options, narrator);
  } catch (const UsageError& error) {
    std::cerr << "orvek-demo: " << error.what() << "\n" << DemoOptions::usage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "\norvek-demo: FAILED";
    if (narrator.stepNumber() > 0) {
      std::cerr << " at step " << narrator.stepNumber() << " (" << narrator.stepTitle() << ")";
    }
    // A step's reason escapes the outside text it quotes itself; any other error's text (a path,
    // a library's words) is outside text as a whole.
    const bool stepFailed = dynamic_cast<const orvek::demo::StepFailure*>(&error) != nullptr;
    std::cerr << ": "
              << (stepFailed ? std::string(error.what()) : Narrator::outsideLines(error.what()))
              << "\n";
    const auto log = narrator.recentLog();
    if (!log.empty()) {
      std::cerr << "last log lines:\n";
      for (const auto& line : log) {
        std::cerr << "  " << line << "\n";
      }
    }
    return 1;
  }
}
