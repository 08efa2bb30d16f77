// orvek-account-server: the reference account server as a program, for the demo and for
// trying the kit by hand.

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/account-server/AccountServer.h"

namespace {

// Printed to stdout for --help and to stderr after a usage problem.
constexpr const char* kUsage =
    "usage: orvek-account-server --port N --app-id ID --app-key KEY\n"
    "                            [--host ADDRESS] [--seed-user NAME --seed-password PW]\n"
    "                            [--cert FILE --key FILE] [--max-body-bytes N]\n"
    "                            [--empty-inbox]\n"
    "  --empty-inbox  players find no message in their inbox, as on a new game's server\n";

// The parsed command line: values holds every value-taking option keyed by its flag, and the typed
// fields hold the ones converted from text, with defaults for those not given.
struct Arguments {
  std::string host = "127.0.0.1";
  int port = 0;
  std::size_t maxBodyBytes = orvek::server::AccountServerOptions::kDefaultMaxBodyBytes;
  bool emptyInbox = false;
  std::map<std::string, std::string> values;
};

// Reports the problem with the usage text on stderr and ends the process with status 2, while
// --help ends it with 0.
[[noreturn]] void usage(const std::string& problem) {
  std::cerr << "orvek-account-server: " << problem << "\n" << kUsage;
  std::exit(2);
}

Arguments parse(int argc, char** argv) {
  static const char* const kOptions[] = {"--port", "--app-id",    "--app-key",
                                         "--host", "--seed-user", "--seed-password",
                                         "--cert", "--key",       "--max-body-bytes"};
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (name == "--empty-inbox") {
      arguments.emptyInbox = true;
      continue;
    }
    // Only names in kOptions take a value, so a stray value with no flag before it is reported as
    // an unknown option.
    bool known = false;
    for (const char* option : kOptions) {
      known = known || name == option;
    }
    if (!known) {
      usage("unknown option " + name);
    }
    if (i + 1 >= argc) {
      usage(name + " needs a value");
    }
    // Consumes the next argument as this flag's value; a repeated flag keeps its last value.
    arguments.values[name] = argv[++i];
  }
  // Checked with count because operator[] would insert an empty entry, which would then replace
  // the default host with an empty string.
  if (arguments.values.count("--host") != 0) {
    arguments.host = arguments.values["--host"];
  }
  if (arguments.values.count("--port") != 0) {
    try {
      // stoi throws when the text does not start with a number, and that becomes a usage error;
      // the range check then keeps the value a valid port number.
      arguments.port = std::stoi(arguments.values["--port"]);
    } catch (const std::exception&) {
      usage("--port needs a number");
    }
    if (arguments.port < 0 || arguments.port > 65535) {
      usage("--port must be from 0 to 65535");
    }
  }
  if (arguments.values.count("--max-body-bytes") != 0) {
    const std::string& text = arguments.values["--max-body-bytes"];
    std::size_t used = 0;
    try {
      // used counts the characters parsed, so "10k" is refused because used is 2 and the text has
      // 3; stoull accepts a leading minus, which is why the check below tests for '-' directly.
      arguments.maxBodyBytes = std::stoull(text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used == 0 || used != text.size() || text.front() == '-' || arguments.maxBodyBytes == 0) {
      usage("--max-body-bytes needs a positive number");
    }
  }
  // From here operator[] inserts empty strings for absent options, and every later read depends on
  // such an option reading as empty.
  if (arguments.values["--app-id"].empty() || arguments.values["--app-key"].empty()) {
    usage("--app-id and --app-key are required");
  }
  // Comparing emptiness means both or neither must be given; one without the other is an error.
  if (arguments.values["--seed-user"].empty() != arguments.values["--seed-password"].empty()) {
    usage("--seed-user and --seed-password go together");
  }
  if (arguments.values["--cert"].empty() != arguments.values["--key"].empty()) {
    usage("--cert and --key go together");
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments = parse(argc, argv);

  orvek::server::AccountServerOptions options;
  // The one app this program serves: a request must name this id and be signed with this key.
  options.apps[arguments.values["--app-id"]] = arguments.values["--app-key"];
  if (!arguments.values["--seed-user"].empty()) {
    orvek::server::SeedAccount seed;
    seed.userName = arguments.values["--seed-user"];
    seed.password = arguments.values["--seed-password"];
    options.accounts.push_back(seed);
  }
  options.certificateFile = arguments.values["--cert"];
  options.privateKeyFile = arguments.values["--key"];
  options.maxBodyBytes = arguments.maxBodyBytes;
  if (arguments.emptyInbox) {
    // Clears the messages inbox sends to every player, so players see only messages stored for
    // their own account.
    options.messages.clear();
  }

  // Interrupts are taken by sigwait below; blocked before the server's threads start, so that
  // none of them is picked to receive one.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  orvek::server::AccountServer server(std::move(options));
  try {
    // start throws when the server cannot begin listening; the message goes to stderr and the
    // program exits with 1.
    server.start(arguments.host, arguments.port);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  std::cout << "orvek-account-server listening on " << server.baseUrl() << std::endl;

  int received = 0;
  // Blocks the main thread until SIGINT or SIGTERM is pending. Because both are blocked, they wait
  // here instead of ending the process, and the server is stopped in order.
  sigwait(&stopSignals, &received);
  server.stop();
  std::cout << "orvek-account-server stopped" << std::endl;
  return 0;
}
