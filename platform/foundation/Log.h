#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The system log: plain lines, no levels. Never hand it a password, token, key or signature.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // How much of one outside text a line shows, in bytes of the text as it came.
  static constexpr std::size_t kOutsideTextLimit = 300;

  // Writes one line. Control characters in it are escaped as outside() does, so that no line can
  // hold a second one or reach the terminal as a command.
  static void write(std::string_view line);
  // Writes the line the first time it is given in this run only: for a refusal that every use of
  // a setting or a file would repeat.
  static void writeOnce(std::string_view line);
  // Text the kit did not write itself (a server's words, an address, a path, a name read from a
  // file) as it goes into a line: control characters, bytes that are not UTF-8, the invisible
  // characters that reorder or break a line (bidi controls, line and paragraph separators, the
  // byte-order mark) and backslashes are escaped byte by byte (\n, \x1b, \xe2\x80\xae, \\, ...),
  // and text longer than kOutsideTextLimit is cut there with its full length said. Such text can
  // then neither forge a line of the kit's own nor flood the log.
  static std::string outside(std::string_view text);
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
