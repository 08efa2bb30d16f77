/*
 * For each kind of register answer, checks only the log lines written while that request ran. A
 * refusal logs the command, status and quoted message. An accepted answer logs its status without
 * the message. A non-JSON reply logs its status, size and that no reply came. Newlines and control
 * characters are escaped, very long messages are cut, and the posted password never appears.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "integration/client/RecordingServer.h"
#include "integration/client/RoadFixture.h"
#include "platform/foundation/Log.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Log;

using RequestLogTest = RoadFixture;

// A developer reading the log learns why a command failed (the server's words, or why no answer
// came), and never what the player typed.
TEST_F(RequestLogTest, ARefusalLogsTheServersMessageAndAMissingReplyItsReason) {
  const struct {
    const char* name;
    Answer answer;
    // Fragments that must appear in the joined lines. A trailing "\n" marks the end of a line,
    // because lines are joined with "\n" below.
    std::vector<std::string> expected;
    // Fragments that must not appear anywhere in this case's lines.
    std::vector<std::string> absent;
  } cases[] = {
      {"refused",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Tên đăng nhập đã tồn tại"}}),
       {"\"register\" replied with status 0: \"Tên đăng nhập đã tồn tại\""},
       {}},
      {"token expired",
       Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {"replied with status -1: \"Hết phiên\""},
       {}},
      {"refused without a message",
       Answer::json(Dictionary{{"status", 0}}),
       {"\"register\" replied with status 0\n"},
       {}},
      {"accepted",
       Answer::json(Dictionary{{"status", 1}, {"msg", "Xong"}}),
       {"replied with status 1\n"},
       {"Xong"}},
      // The server's words cannot pass for a line of the kit's own, reach the terminal as
      // commands, or flood the log.
      {"a message forging a line",
       Answer::json(Dictionary{
           {"status", 0}, {"msg", "Sai\nAPIHandler: \"login\" replied with status 1\x1b[2J\a"}}),
       {"replied with status 0: \"Sai\\nAPIHandler: \"login\" replied with status "
        "1\\x1b[2J\\x07\""},
       {"\nAPIHandler: \"login\"", "\x1b", "\a"}},
      {"a 3 MB message",
       Answer::json(Dictionary{{"status", 0}, {"msg", std::string(3'000'000, 'x')}}),
       {"... (cut; 3000000 bytes in all)\""},
       {std::string(Log::kOutsideTextLimit + 1, 'x')}},
      {"an error page",
       Answer::text("<html>Bad Gateway</html>", 502),
       {"(status 502, 24 bytes) is not JSON", "\"register\" got no reply"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().answer("register", c.answer);
    // The log keeps every case's lines, so only lines after this index belong to this case.
    const std::size_t seen = log_->lines().size();
    postAndWait(Request_Register, Dictionary{{"loginType", 0},
                                             {"loginName", "newbie"},
                                             {"password", "MAT-KHAU-BI-MAT"},
                                             {"email", "a@b.vn"}});
    std::string all;
    const auto lines = log_->lines();
    for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(seen); line != lines.end();
         ++line) {
      // Every line stays under twice Log::kOutsideTextLimit, which the 3 MB case can only meet by
      // being cut.
      EXPECT_LT(line->size(), 2 * Log::kOutsideTextLimit) << line->substr(0, 100);
      all += *line + "\n";
    }
    for (const auto& fragment : c.expected) {
      EXPECT_NE(all.find(fragment), std::string::npos) << fragment << " in\n" << all;
    }
    for (const auto& fragment : c.absent) {
      EXPECT_EQ(all.find(fragment), std::string::npos) << fragment << " in\n" << all;
    }
    // Each case also checks that neither the posted password nor "s3cret-key" shows up in any
    // line.
    for (const char* secret : {"MAT-KHAU-BI-MAT", "s3cret-key"}) {
      EXPECT_EQ(all.find(secret), std::string::npos) << all;
    }
  }
}

}  // namespace
}  // namespace orvek::testing
