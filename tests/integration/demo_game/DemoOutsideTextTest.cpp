#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/DemoOptions.h"
#include "examples/demo-game/DemoRun.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"
#include "examples/demo-game/TemporaryFolder.h"
#include "integration/client/RecordingServer.h"
#include "kit/KitReset.h"
#include "platform/foundation/URLSession.h"

namespace orvek::demo {
namespace {

using orvek::testing::Answer;
using orvek::testing::RecordingServer;

// A server's words that would start a line of the demo's own and clear the terminal.
constexpr const char* kForgedLine = "== 9. The road is complete";
const std::string kHostileMessage = std::string("Sai\n") + kForgedLine + "\x1b[2J";

constexpr const char* kOutsideTextPasswordVariable = "ORVEK_DEMO_OUTSIDE_TEXT_TEST_PASSWORD";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Text a terminal shows as it came: no escape byte, and no line that the server's words began.
void expectPrintable(const std::string& text, std::string_view what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  for (const auto& line : linesOf(text)) {
    EXPECT_NE(line.rfind(kForgedLine, 0), 0u) << "a line of the server's own: " << line;
  }
}

// The demo against a server whose play now is refused with hostile words: the road stops there,
// and neither what it printed nor its reason lets the words out raw.
TEST(DemoOutsideTextTest, AServersWordsPrintEscapedInTheToastAndTheFailure) {
  RecordingServer server;
  server.answer("sdk_config", Answer::json(platform::Dictionary{{"status", 1}}));
  server.answer("login",
                Answer::json(platform::Dictionary{{"status", 0}, {"msg", kHostileMessage}}));
  platform::URLSession::shared().resetForTesting();
  orvek::testing::resetKit();
  const TemporaryFolder scratch;
  DemoBundle::write(scratch.path() / "Bundle", "app-1", "app-key", server.baseURL());
  ASSERT_EQ(::setenv(kOutsideTextPasswordVariable, "pw", 1), 0);

  std::string reason;
  ::testing::internal::CaptureStdout();
  {
    Narrator narrator(false);
    try {
      DemoRun::run(DemoOptions::parse({"--bundle", (scratch.path() / "Bundle").string(), "--user",
                                       "tester", "--password-env", kOutsideTextPasswordVariable}),
                   narrator);
    } catch (const StepFailure& failure) {
      reason = failure.what();
    }
  }
  const std::string printed = ::testing::internal::GetCapturedStdout();

  ASSERT_NE(reason, "") << "the road should stop at the refused play now\n" << printed;
  expectPrintable(printed, "what the demo printed");
  expectPrintable(reason, "the step's reason");
  const std::string escaped = "Sai\\n== 9. The road is complete\\x1b[2J";
  EXPECT_NE(printed.find("toast: \"" + escaped + "\""), std::string::npos) << printed;
  EXPECT_NE(reason.find(escaped), std::string::npos) << reason << "\n" << printed;
}

TEST(DemoOutsideTextTest, DictionariesAndScreenTextPrintEscaped) {
  const platform::Value payload = platform::Dictionary{{"username", kHostileMessage},
                                                       {"items", platform::List{kHostileMessage}}};
  const std::string described = Narrator::describe(payload);
  expectPrintable(described, "a callback's dictionary");
  EXPECT_EQ(linesOf(described).size(), 1u) << described;

  // A screen dump keeps its own lines; each is escaped.
  const std::string dump = Narrator::outsideLines("Label text=\"\x1b[2J\"\nButton title=\"ok\"\n");
  EXPECT_EQ(dump, "Label text=\"\\x1b[2J\"\nButton title=\"ok\"\n");
}

}  // namespace
}  // namespace orvek::demo
