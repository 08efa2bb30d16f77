/*
 * Formats and prints the demo's narration and keeps count of the kit's requests for the waits that
 * read them. Kit and server log lines all pass through logLine. It keeps a tail of the last lines
 * and, for kit lines that begin with the client prefix, counts requests sent, requests ended per
 * command, requests with no reply, and refused replies. step() numbers each step and draws the
 * picture of the step that is ending, while screen() redraws the current step's picture. Payloads
 * are redacted and then escaped before they print. One mutex guards both the counters and console
 * output, because the server logs from its own threads.
 */
#include "examples/demo-game/Narrator.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <utility>

#include <orvek/Host.h>

#include "examples/demo-game/StepFailure.h"
#include "platform/ui/ScreenDump.h"

namespace orvek::demo {

namespace {

// Keys whose values are secrets wherever they appear: in game callbacks, replies and payloads.
constexpr std::array<std::string_view, 10> kSecretKeys = {
    "accessToken", "access_token", "token",       "password",         "sign",
    "openId",      "fb_token",     "receiptData", "long_lived_token", "appKey"};

// The comparison is exact and case-sensitive, so a key such as "userToken" or "Password" is not
// matched.
bool isSecretKey(std::string_view key) {
  for (std::string_view secret : kSecretKeys) {
    if (key == secret) {
      return true;
    }
  }
  return false;
}

// How the client logs the end of each request.
constexpr std::string_view kNoReplyMark = "\" got no reply";
constexpr std::string_view kStatusMark = " replied with status ";
constexpr std::string_view kClientPrefix = "APIHandler: ";
constexpr std::string_view kSendingMark = "sending \"";

// The command of a request line: "\"inbox\" replied with status 1" -> inbox.
std::string_view endedCommand(std::string_view line) {
  // Only the text after the client prefix is passed in, so a "sending \"inbox\"" line starts with
  // 's' and yields nothing here.
  if (line.empty() || line.front() != '"') {
    return {};
  }
  // Example: "\"inbox\" got no reply" gives closing quote at 6, so substr(1, 5) is "inbox"; a line
  // with no closing quote yields an empty command.
  const auto end = line.find('"', 1);
  return end == std::string_view::npos ? std::string_view() : line.substr(1, end - 1);
}

// The value with every text in it (keys too) escaped as outside text, at any depth.
platform::Value escaped(const platform::Value& value) {
  if (const auto* dictionary = value.dictionary()) {
    platform::Dictionary out;
    for (const auto& [key, item] : *dictionary) {
      out[platform::Log::outside(key)] = escaped(item);
    }
    return out;
  }
  if (const auto* list = value.list()) {
    platform::List out;
    for (const auto& item : *list) {
      out.push_back(escaped(item));
    }
    return out;
  }
  if (const std::string* text = value.string()) {
    return platform::Log::outside(*text);
  }
  // Numbers, booleans and nil have no text to escape and pass through unchanged.
  return value;
}

}  // namespace

Narrator::Narrator(bool verbose) : verbose_(verbose) {}

Narrator::~Narrator() {
  // The kit's sink captured `this`, so it is cleared before the narrator goes to keep the log from
  // calling into a destroyed object.
  platform::Log::setSink({});
}

void Narrator::captureKitLog() {
  platform::Log::setSink([this](std::string_view line) {
    // The client's request lines tell the story of the road; the rest is detail.
    const bool request =
        line.rfind(kClientPrefix, 0) == 0 && (line.find(kStatusMark) != std::string_view::npos ||
                                              line.find(kNoReplyMark) != std::string_view::npos);
    logLine("kit", line, request || verbose_);
  });
}

platform::Log::Sink Narrator::serverLog() {
  // The server's lines carry what its clients sent (commands, paths), unescaped.
  return
      [this](std::string_view line) { logLine("server", platform::Log::outside(line), verbose_); };
}

void Narrator::logLine(std::string_view source, std::string_view line, bool show) {
  {
    std::lock_guard lock(mutex_);
    tail_.emplace_back(std::string(source) + ": " + std::string(line));
    // Keeps at most kLogTail (40) lines, dropping the oldest first.
    if (tail_.size() > kLogTail) {
      tail_.pop_front();
    }
    if (source == "kit" && line.rfind(kClientPrefix, 0) == 0) {
      if (line.substr(kClientPrefix.size()).rfind(kSendingMark, 0) == 0) {
        ++sent_;
      }
      const bool noReply = line.find(kNoReplyMark) != std::string_view::npos;
      if (noReply) {
        ++unanswered_;
      }
      if (const auto command = endedCommand(line.substr(kClientPrefix.size()));
          noReply || line.find(kStatusMark) != std::string_view::npos) {
        ++ended_[std::string(command)];
      }
      const auto status = line.find(kStatusMark);
      // The status is compared as the whole rest of the line, so "status 1" is an acceptance and
      // "status 3" counts as a refusal with its line kept for lastRefusal().
      if (status != std::string_view::npos && line.substr(status + kStatusMark.size()) != "1") {
        ++refused_;
        lastRefusal_ = line.substr(kClientPrefix.size());
      }
    }
  }
  // Printing happens after the lock's scope closes because print() takes the same std::mutex,
  // which cannot be locked twice by one thread.
  if (show) {
    print("   . " + std::string(source) + ": " + std::string(line));
  }
}

void Narrator::print(std::string_view text) {
  // The server logs from its own threads.
  std::lock_guard lock(mutex_);
  // Flushing each line keeps the narration in order with output from other threads and shows it
  // even if the run stops on a throw.
  std::cout << text << '\n' << std::flush;
}

void Narrator::drawScreens(std::filesystem::path folder,
                           std::weak_ptr<platform::ui::Window> window) {
  std::error_code error;
  // The error_code overload turns a failure into a StepFailure that names the folder, rather than
  // a filesystem_error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw StepFailure("cannot make the screens folder " + folder.string() + ": " + error.message());
  }
  screens_ = std::move(folder);
  window_ = std::move(window);
}

void Narrator::drawStep() {
  // Draws only a step that has no picture yet, so calling this again within the same step does
  // nothing.
  if (drawn_ != step_) {
    drawPicture();
  }
}

void Narrator::drawPicture() {
  const auto window = window_.lock();
  // Step 0 means no step has begun, so there is nothing to name a picture after.
  if (!window || step_ == 0) {
    return;
  }
  // Only the first picture of a step prints its path; later screen() calls overwrite the same file
  // without printing.
  const bool first = drawn_ != step_;
  drawn_ = step_;
  const auto path = screens_ / fileName(step_, title_);
  if (const auto failure = platform::render::Renderer::renderToPng(*window, path)) {
    throw StepFailure("cannot draw the screen into " + path.string() + ": " + *failure);
  }
  if (first) {
    print("   picture: " + path.string());
  }
}

std::string Narrator::fileName(int step, std::string_view title) {
  char number[16];
  // Example: step 3 becomes "03"; steps past 99 simply grow to three digits.
  std::snprintf(number, sizeof number, "%02d", step);
  std::string name = number;
  // Lower-case ASCII words joined by '-': a name every shell and file system takes as it is.
  bool gap = true;
  for (const char c : title) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const bool capital = c >= 'A' && c <= 'Z';
    if (letter || capital) {
      if (gap) {
        name += '-';
      }
      name += capital ? static_cast<char>(c - 'A' + 'a') : c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name + ".png";
}

void Narrator::step(std::string_view title) {
  // The ending step is drawn before the counter moves on, so a step that never called screen()
  // still gets its picture under its own number and title.
  drawStep();
  ++step_;
  title_ = title;
  print("\n== " + std::to_string(step_) + ". " + std::string(title));
}

void Narrator::say(std::string_view text) {
  print("   " + std::string(text));
}

void Narrator::screen(const platform::ui::View& root) {
  // The step's picture is the window as it is now, while the step's screen shows; a later
  // moment of the same step draws over it.
  drawPicture();
  if (!verbose_) {
    return;
  }
  std::istringstream dump(outsideLines(platform::ui::ScreenDump::of(root)));
  std::string text = "   on screen:";
  for (std::string line; std::getline(dump, line);) {
    text += "\n   | " + line;
  }
  print(text);
}

void Narrator::callback(std::string_view name) {
  print("   >> game callback: " + std::string(name));
}

void Narrator::callback(std::string_view name, const platform::Value& payload) {
  print("   >> game callback: " + std::string(name) + " " + describe(payload));
}

void Narrator::toast(std::string_view text) {
  print("   toast: \"" + platform::Log::outside(text) + "\"");
}

std::size_t Narrator::unansweredRequests() const {
  std::lock_guard lock(mutex_);
  return unanswered_;
}

std::size_t Narrator::endedRequests(std::string_view command) const {
  std::lock_guard lock(mutex_);
  const auto found = ended_.find(command);
  return found == ended_.end() ? 0 : found->second;
}

std::size_t Narrator::pendingRequests() const {
  std::lock_guard lock(mutex_);
  std::size_t ended = 0;
  for (const auto& [command, count] : ended_) {
    ended += count;
  }
  // Clamps to zero instead of wrapping when more ends than sends have been counted.
  return sent_ > ended ? sent_ - ended : 0;
}

std::size_t Narrator::refusedReplies() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

std::string Narrator::lastRefusal() const {
  std::lock_guard lock(mutex_);
  return lastRefusal_;
}

std::vector<std::string> Narrator::recentLog() const {
  std::lock_guard lock(mutex_);
  return {tail_.begin(), tail_.end()};
}

platform::Value Narrator::redacted(const platform::Value& value) {
  if (const auto* dictionary = value.dictionary()) {
    platform::Dictionary out;
    for (const auto& [key, item] : *dictionary) {
      // An absent value is left as it is, so "***" marks only secret keys that actually held
      // something.
      out[key] = isSecretKey(key) && !item.isAbsent() ? platform::Value("***") : redacted(item);
    }
    return out;
  }
  if (const auto* list = value.list()) {
    platform::List out;
    for (const auto& item : *list) {
      out.push_back(redacted(item));
    }
    return out;
  }
  return value;
}

std::string Narrator::describe(const platform::Value& value) {
  if (value.isNil()) {
    return "(no dictionary)";
  }
  // Redaction runs before escaping because isSecretKey compares raw keys, and an escaped key could
  // no longer match.
  return escaped(redacted(value)).description();
}

std::string Narrator::outsideLines(std::string_view text) {
  std::string out;
  // Example: "a\nb" becomes outside("a") + "\n" + outside("b"); a trailing line break is kept, and
  // the loop then ends on the empty rest.
  while (!text.empty()) {
    const auto end = text.find('\n');
    out += platform::Log::outside(text.substr(0, end));
    if (end == std::string_view::npos) {
      break;
    }
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace orvek::demo
