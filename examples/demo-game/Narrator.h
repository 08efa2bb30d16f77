#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

namespace platform::ui {
class View;
class Window;
}  // namespace platform::ui

namespace orvek::demo {

// Everything the demo prints: the numbered steps, what is on screen, the game callbacks with
// their dictionaries, toasts and the requests the kit sends. It also keeps the tail of the kit's
// and the server's log for the message of a failed step.
//
// Nothing secret reaches the output: dictionaries are printed with their password, token,
// signature and receipt values replaced by "***", and the screen dump shows secure fields as
// dots. The kit and the server keep secrets out of their own log lines.
//
// Text from outside (a toast's or a server's words, a dictionary's values, what a screen shows,
// the server's log) is escaped as the kit's log escapes it (platform::Log::outside): a line break
// or a terminal command in it prints as "\n" or "\x1b" and never starts a line of its own. The text
// dump of the screens prints only when verbose; pictures of them are drawn when asked for
// (drawScreens).
class Narrator {
 public:
  explicit Narrator(bool verbose);
  ~Narrator();
  Narrator(const Narrator&) = delete;
  Narrator& operator=(const Narrator&) = delete;

  // Sends the kit's log here (until the narrator goes); the server's lines come through
  // serverLog().
  void captureKitLog();
  platform::Log::Sink serverLog();

  // From now on each step leaves a picture of `window` in `folder` (created when missing),
  // named by the step's number and title: "03-the-login-screen.png". The picture is taken each
  // time the step shows its screen (screen()), the last one standing; a step that showed none is
  // drawn as it ends (when the next begins, or at drawStep()).
  void drawScreens(std::filesystem::path folder, std::weak_ptr<platform::ui::Window> window);
  // Draws the picture of the step under way now unless it has one (the last step, or the one
  // that failed); nothing when pictures were not asked for or the window is gone. Throws
  // StepFailure when the file cannot be written.
  void drawStep();

  void step(std::string_view title);
  int stepNumber() const { return step_; }
  const std::string& stepTitle() const { return title_; }
  void say(std::string_view text);
  // What is on screen, from `root` down, printed when verbose; the step's picture of the window.
  void screen(const platform::ui::View& root);
  void callback(std::string_view name);
  void callback(std::string_view name, const platform::Value& payload);
  void toast(std::string_view text);

  // How many requests the kit has seen end without a reply so far.
  std::size_t unansweredRequests() const;
  // How many requests of `command` ("inbox", "trans") have ended so far, with a reply or
  // without: what a step waits for when the reply's content is the server's business.
  std::size_t endedRequests(std::string_view command) const;
  // How many requests the kit has sent that have not ended yet.
  std::size_t pendingRequests() const;
  // How many replies so far had a status other than 1 (a refusal, an expired token), and how
  // the kit logged the latest one.
  std::size_t refusedReplies() const;
  std::string lastRefusal() const;
  // The last lines of the log, oldest first.
  std::vector<std::string> recentLog() const;

  // The value with every secret replaced by "***", at any depth.
  static platform::Value redacted(const platform::Value& value);
  // The value as one line, secrets redacted and its texts escaped.
  static std::string describe(const platform::Value& value);
  // Outside text of several lines (a screen dump), each line escaped: the text's own line breaks
  // stay, and nothing in a line can reach the terminal as a command.
  static std::string outsideLines(std::string_view text);

 private:
  static constexpr std::size_t kLogTail = 40;

  void logLine(std::string_view source, std::string_view line, bool show);
  void print(std::string_view text);
  void drawPicture();
  static std::string fileName(int step, std::string_view title);

  const bool verbose_;
  int step_ = 0;
  std::string title_;
  std::filesystem::path screens_;
  std::weak_ptr<platform::ui::Window> window_;
  // The step whose picture is drawn already, so that no step is drawn twice.
  int drawn_ = 0;
  mutable std::mutex mutex_;
  std::deque<std::string> tail_;
  std::size_t unanswered_ = 0;
  std::size_t sent_ = 0;
  std::map<std::string, std::size_t, std::less<>> ended_;
  std::size_t refused_ = 0;
  std::string lastRefusal_;
};

}  // namespace orvek::demo
