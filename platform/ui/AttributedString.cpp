/*
 * Stores text as UTF-8 with attribute runs, but counts every range and index in UTF-16 code units.
 * length, lastCodePoint and substring all go through one code-point walker, so they agree on how
 * each sequence counts. clamp cuts added runs to the text, and the runs are appended in order.
 * Lookups scan every run, so the last run covering an index wins.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace platform::ui {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  // Lead bytes from 0xF0 up announce four bytes, from 0xE0 three and from 0xC0 two; ASCII and
  // continuation bytes count alone.
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

// Walks the text by code point: calls `visit(byteOffset, utf16Units)` for each.
template <class Visit>
void forEachCodePoint(const std::string& text, Visit visit) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    // The length is cut to the bytes left, so a sequence broken off at the end never reads past
    // the text. For example, "a😀b" yields offsets 0, 1 and 5 with 1, 2 and 1 units, a length of 4.
    const std::size_t bytes =
        std::min(sequenceLength(static_cast<unsigned char>(text[offset])), text.size() - offset);
    // Code points beyond the basic plane take a surrogate pair on the phone.
    if (!visit(offset, bytes == 4 ? std::size_t{2} : std::size_t{1})) {
      return;
    }
    offset += bytes;
  }
}

}  // namespace

AttributedString::AttributedString(std::string text, std::optional<Color> foregroundColor,
                                   std::optional<Font> font)
    : text_(std::move(text)) {
  // Without either attribute no run is made; with one, the run spans the whole text, and for empty
  // text that run is {0,0}, which no index falls inside.
  if (foregroundColor || font) {
    runs_.push_back({TextRange{0, length()}, foregroundColor, font});
  }
}

std::size_t AttributedString::length() const {
  std::size_t units = 0;
  forEachCodePoint(text_, [&](std::size_t, std::size_t u) {
    units += u;
    return true;
  });
  return units;
}

std::optional<TextRange> AttributedString::lastCodePoint() const {
  std::optional<TextRange> last;
  std::size_t units = 0;
  forEachCodePoint(text_, [&](std::size_t, std::size_t u) {
    last = TextRange{units, u};
    units += u;
    return true;
  });
  return last;
}

TextRange AttributedString::clamp(TextRange range) const {
  const std::size_t total = length();
  // Written as a subtraction so that location plus length cannot overflow. With 5 units, {3,4}
  // becomes {3,2} and {7,1} becomes {5,0}.
  if (range.location > total || range.length > total - range.location) {
    Log::write("AttributedString: range past the end of the text, cut to the text");
    range.location = std::min(range.location, total);
    range.length = std::min(range.length, total - range.location);
  }
  return range;
}

void AttributedString::addForegroundColor(const Color& color, TextRange range) {
  runs_.push_back({clamp(range), color, std::nullopt});
}

void AttributedString::addFont(const Font& font, TextRange range) {
  runs_.push_back({clamp(range), std::nullopt, font});
}

std::optional<Color> AttributedString::foregroundColorAt(std::size_t index) const {
  std::optional<Color> found;
  // A later match overwrites an earlier one; runs added by addFont carry no colour and are passed
  // over.
  for (const auto& run : runs_) {
    if (run.foregroundColor && index >= run.range.location &&
        index < run.range.location + run.range.length) {
      found = run.foregroundColor;
    }
  }
  return found;
}

std::optional<Font> AttributedString::fontAt(std::size_t index) const {
  std::optional<Font> found;
  for (const auto& run : runs_) {
    if (run.font && index >= run.range.location && index < run.range.location + run.range.length) {
      found = run.font;
    }
  }
  return found;
}

std::string AttributedString::substring(TextRange range) const {
  range = clamp(range);
  std::size_t units = 0;
  std::size_t begin = text_.size();
  std::size_t end = text_.size();
  forEachCodePoint(text_, [&](std::size_t offset, std::size_t u) {
    // The start is taken only where a code point begins exactly there; on "a😀b", {1,2} starts at
    // byte 1 and stops at byte 5, giving the emoji.
    if (units == range.location && begin == text_.size()) {
      begin = offset;
    }
    if (units >= range.location + range.length) {
      end = offset;
      return false;
    }
    units += u;
    return true;
  });
  // A range that reaches the end leaves end at the byte size; an empty range, or one whose start
  // is never met, yields an empty string.
  return begin >= end ? std::string() : text_.substr(begin, end - begin);
}

std::string AttributedString::describe() const {
  std::string line = text_;
  for (const auto& run : runs_) {
    line += " [" + std::to_string(run.range.location) + "," + std::to_string(run.range.length);
    if (run.foregroundColor) {
      line += " " + run.foregroundColor->describe();
    }
    if (run.font) {
      line += " " + run.font->describe();
    }
    line += "]";
  }
  return line;
}

}  // namespace platform::ui
