#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The system log: plain lines, no levels. Never hand it a password, token, key or signature.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  static void write(std::string_view line);
  // Replaces where lines go (tests capture them); an empty sink restores standard error.
  static void setSink(Sink sink);
};

// Start-up configuration errors. The default handler logs the message and aborts in every build;
// tests install one that throws so they can check the exact message.
class Assertion {
 public:
  using Handler = std::function<void(const std::string& message)>;

  // Calls the handler when the condition is false. Nothing after a failed check may run: a
  // handler that returns is followed by an abort.
  static void check(bool condition, const std::string& message);
  [[noreturn]] static void fail(const std::string& message);
  static void setHandler(Handler handler);
};

}  // namespace platform
