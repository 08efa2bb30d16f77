/*
 * Turns the demo's command-line words into a DemoOptions and supplies the help text that describes
 * them. parse reads the words from left to right. The two flags set a bool, and each of the five
 * value options takes the word after it. Any other word throws UsageError. When an option appears
 * twice, the later value overwrites the earlier one, so the last one wins.
 */
#include "examples/demo-game/DemoOptions.h"

namespace orvek::demo {

// Returns one string literal with static storage, so the caller may keep the pointer for the whole
// run and never frees it.
const char* DemoOptions::usage() {
  return "usage: orvek-demo [--bundle DIR [--user NAME] [--password-env VAR]] [--data DIR]\n"
         "                  [--screens DIR] [--verbose]\n"
         "\n"
         "  With no options the demo starts the reference account server on 127.0.0.1 with\n"
         "  one account whose password is made up at start, writes a main bundle pointing at it\n"
         "  and walks the main road.\n"
         "\n"
         "  --bundle DIR        use the main bundle in DIR; its OrvekConfig.plist \"ServerURL\"\n"
         "                      names the server (no server is started); the device's store\n"
         "                      sells the packages that server's configuration lists\n"
         "  --user NAME         the account of the password login (default demo-player)\n"
         "  --password-env VAR  the environment variable holding that account's password\n"
         "                      (default ORVEK_DEMO_PASSWORD; needed with --bundle)\n"
         "  --data DIR          keep user defaults, the secure store and the store sandbox in "
         "DIR,\n"
         "                      so that a second run logs in silently with the stored token\n"
         "  --screens DIR       draw the window at the end of every step into DIR, one PNG\n"
         "                      per step (NN-step-title.png)\n"
         "  --verbose           also print what is on screen as text and the kit's and the\n"
         "                      server's log\n";
}

DemoOptions DemoOptions::parse(const std::vector<std::string>& arguments) {
  DemoOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Help does not end parsing: the words after it are still checked, so "--help --bogus" still
    // throws.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--verbose") {
      options.verbose = true;
      continue;
    }
    // Every option that takes a value must appear both in this check and in the chain below. A
    // name added only here lands in the final else and sets passwordVariable.
    if (name != "--bundle" && name != "--data" && name != "--user" && name != "--password-env" &&
        name != "--screens") {
      throw UsageError("unknown option " + name);
    }
    // A missing or empty next word is refused. A next word that itself looks like an option is
    // taken as the value: "--data --verbose" sets data to "--verbose".
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      throw UsageError(name + " needs a value");
    }
    // The pre-increment uses up the value, so the next turn of the loop reads the word after it.
    const std::string& value = arguments[++i];
    if (name == "--bundle") {
      options.bundle = value;
    } else if (name == "--data") {
      options.data = value;
    } else if (name == "--screens") {
      options.screens = value;
    } else if (name == "--user") {
      options.user = value;
    } else {
      // Only --password-env reaches here, because the check above lets just these five names
      // through.
      options.passwordVariable = value;
    }
  }
  return options;
}

}  // namespace orvek::demo
