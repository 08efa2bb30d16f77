/*
 * Tests how Log escapes outside text, cuts it to a length, escapes every written line, and says a
 * line only once with writeOnce. The fixture routes lines into a vector through a sink for the
 * length of each test, and resets the sink in its destructor so no later write reaches a destroyed
 * vector. outside turns control characters, bytes that are not valid UTF-8, and invisible
 * characters that reorder or break lines into backslash escapes, and leaves other UTF-8 text as it
 * is.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Captures the lines for the length of a test.
class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogTest() override { Log::setSink({}); }

  std::vector<std::string> lines;
};

TEST_F(LogTest, OutsideTextIsEscapedSoItCannotForgeALineOrCommandTheTerminal) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "Sai mật khẩu", "Sai mật khẩu"},
      {"a forged line", "no\nAPIHandler: \"login\" replied with status 1",
       "no\\nAPIHandler: \"login\" replied with status 1"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"clear screen and bell", "\x1b[2J\a", "\\x1b[2J\\x07"},
      {"delete", "x\x7f", "x\\x7f"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"a backslash stays readable", "C:\\n", "C:\\\\n"},
      {"not UTF-8",
       "\xff\xfe"
       "ok",
       "\\xff\\xfeok"},
      {"cut sequence", "\xe1\xba", "\\xe1\\xba"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"C1 control (CSI)",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"no-break space and emoji", "\xc2\xa0\xf0\x9f\x8e\xae", "\xc2\xa0\xf0\x9f\x8e\xae"},
      // Drawn as nothing, they reorder or break what follows: "gpj.exe" read backwards.
      {"right-to-left override", "photo\xe2\x80\xaegpj.exe", "photo\\xe2\\x80\\xaegpj.exe"},
      {"left-to-right embedding", "\xe2\x80\xaax", "\\xe2\\x80\\xaax"},
      {"pop directional formatting", "\xe2\x80\xacx", "\\xe2\\x80\\xacx"},
      {"right-to-left isolate", "\xe2\x81\xa7x", "\\xe2\\x81\\xa7x"},
      {"pop directional isolate", "\xe2\x81\xa9x", "\\xe2\\x81\\xa9x"},
      {"line separator",
       "a\xe2\x80\xa8"
       "APIHandler: forged",
       "a\\xe2\\x80\\xa8APIHandler: forged"},
      {"paragraph separator",
       "a\xe2\x80\xa9"
       "b",
       "a\\xe2\\x80\\xa9b"},
      {"byte-order mark",
       "\xef\xbb\xbf"
       "admin",
       "\\xef\\xbb\\xbfadmin"},
      // Their neighbours are characters like any other.
      {"en dash and zero-width joiner",
       "a\xe2\x80\x93\xe2\x80\x8d"
       "b",
       "a\xe2\x80\x93\xe2\x80\x8d"
       "b"},
  };
  // A backslash is doubled, so an escaped newline written as backslash-n can never be mistaken for
  // a literal backslash followed by n in the input.
  for (const auto& c : cases) {
    EXPECT_EQ(Log::outside(c.text), c.expected) << c.name;
  }
}

TEST_F(LogTest, LongOutsideTextIsCutWithItsFullLengthSaid) {
  const std::string huge(3'000'000, 'x');
  const std::string shown = Log::outside(huge);
  // Longer text keeps the first kOutsideTextLimit bytes and says the full byte count; text of
  // exactly the limit comes back unchanged.
  EXPECT_EQ(shown, std::string(Log::kOutsideTextLimit, 'x') + "... (cut; 3000000 bytes in all)");
  EXPECT_EQ(Log::outside(std::string(Log::kOutsideTextLimit, 'y')),
            std::string(Log::kOutsideTextLimit, 'y'));

  // Never in the middle of a character, whichever byte the limit falls on.
  for (const std::string lead : {"", "a", "ab"}) {
    // A lead of zero, one or two bytes moves where the limit falls within the three-byte ệ, so
    // every byte position is tried; the cut may drop at most the two bytes of a partial character,
    // must keep whole characters after the lead, and must escape nothing.
    std::string vietnamese = lead;
    while (vietnamese.size() < 2 * Log::kOutsideTextLimit) {
      vietnamese += "ệ";
    }
    const std::string cut = Log::outside(vietnamese);
    const std::string kept = cut.substr(0, cut.find("..."));
    EXPECT_LE(kept.size(), Log::kOutsideTextLimit) << lead;
    EXPECT_GT(kept.size(), Log::kOutsideTextLimit - 3) << lead;
    EXPECT_EQ((kept.size() - lead.size()) % std::string("ệ").size(), 0u) << kept;
    EXPECT_EQ(kept.find("\\x"), std::string::npos) << kept;
  }
}

// A line that carries outside text without outside() still cannot hold a second line.
TEST_F(LogTest, EveryLineIsOneLine) {
  // write escapes on its own, so the raw newline and escape come out as backslash sequences while
  // valid UTF-8 stays as written.
  Log::write("URLSession: first\nAPIHandler: forged\x1b[2J");
  Log::write("Thiết bị: đã lưu");
  // A viewer that breaks lines at the Unicode separators would show two.
  Log::write(
      "URLSession: first\xe2\x80\xa8"
      "APIHandler: forged");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "URLSession: first\\nAPIHandler: forged\\x1b[2J");
  EXPECT_EQ(lines[1], "Thiết bị: đã lưu");
  EXPECT_EQ(lines[2], "URLSession: first\\xe2\\x80\\xa8APIHandler: forged");
}

TEST_F(LogTest, WriteOnceSaysALineOnceARun) {
  const std::string line = "LogTest: a refusal every use would repeat";
  for (int i = 0; i < 3; ++i) {
    // Each distinct text is logged once however often it is passed, so the two texts give two
    // lines in all.
    Log::writeOnce(line);
    Log::writeOnce(line + " (another)");
  }
  EXPECT_EQ(lines, (std::vector<std::string>{line, line + " (another)"}));
}

}  // namespace
}  // namespace platform
