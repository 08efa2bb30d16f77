#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/TextPainter.h"

namespace platform::render {
namespace {

constexpr std::string_view kBreakPoint = "\u200B";

// A narrow text view's block: a run of a few hundred characters is longer than its line.
TextPainter::Text narrowBlock() {
  TextPainter::Text block;
  block.font = platform::ui::Font::systemFont(12);
  block.numberOfLines = 0;
  block.rect = platform::ui::Rect(0, 0, 100, 400);
  block.centredVertically = false;
  block.clipsToRect = true;
  return block;
}

// A run with no place to break is given break points between its characters, but never inside
// a character the eye sees as one (a grapheme cluster): a line broken there would tear a flag in
// two halves, or leave a syllable's jamo on two lines.
TEST(TextBreakPointsTest, BreakPointsGoBetweenClustersNeverInsideOne) {
  const struct {
    const char* what;
    std::vector<std::string> clusters;
  } cases[] = {
      {"letters", {"x"}},
      {"flags", {"\U0001F1FB\U0001F1F3"}},
      {"flags of two countries", {"\U0001F1FB\U0001F1F3", "\U0001F1EF\U0001F1F5"}},
      {"flags between letters", {"x", "\U0001F1FB\U0001F1F3", "\U0001F1FB\U0001F1F3"}},
      {"an emoji tag sequence",
       {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"}},
      {"Hangul syllables in jamo", {"\u1100\u1161\u11A8", "\u1112\u1161\u11AB"}},
      {"a joined emoji sequence", {"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
      {"an emoji with a skin tone", {"\U0001F44D\U0001F3FD"}},
      {"a letter with marks", {"e\u0301\u0323"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    std::set<std::size_t> boundaries;
    while (text.size() < 2000) {
      for (const std::string& cluster : c.clusters) {
        text += cluster;
        boundaries.insert(text.size());
      }
    }
    std::string storage;
    const std::string_view shown = TextPainter::shownText(text, narrowBlock(), 400, storage).text;

    // Where each break point went, as an offset into the text without them.
    std::string rest;
    std::vector<std::size_t> breaks;
    for (std::size_t at = 0; at < shown.size();) {
      if (shown.substr(at).starts_with(kBreakPoint)) {
        breaks.push_back(rest.size());
        at += kBreakPoint.size();
      } else {
        rest += shown[at++];
      }
    }
    EXPECT_EQ(rest, text) << "only break points went in";
    EXPECT_GT(breaks.size(), 10u);
    std::vector<std::size_t> inside;
    for (const std::size_t at : breaks) {
      if (!boundaries.contains(at)) {
        inside.push_back(at);
      }
    }
    EXPECT_EQ(inside, std::vector<std::size_t>{}) << "break points inside a cluster, at bytes";
  }
}

}  // namespace
}  // namespace platform::render
